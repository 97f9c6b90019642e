#include "screens/asset_manifest.h"

#include <zlib.h>

#include <cstdio>
#include <set>

#include "app/grown_up_gate_pictures.h"
#include "app/language.h"
#include "app/languages.h"
#include "bridge/host_dialogs.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/particles/emitter.h"
#include "engine/render/texture.h"
#include "screens/scene_table.h"
#include "styling/appearance.h"

namespace {

// The files every screen shares, before the places' own.
constexpr FileRange kSharedFiles[] = {
    // Shared frame: top bar, panels, arrows.
    {"setting_Menu.png"},
    {"video ads.png"},
    {"Setting_Camera.png"},
    {"setting_next.png"},
    {"Panel.png"},
    {"Panel_Next.png"},
    {"side panel.png"},
    {"Makeup_panel.png"},
    // The idle hint's hand, the tick on a used tool and the focus ring.
    {"HintHand.png"},
    {"HintTick.png"},
    // The grown-ups' gate.
    {gatepictures::kBoard},
    {gatepictures::kQuestion},
    {gatepictures::kNumberPattern, gatepictures::kFirstNumber, gatepictures::kLastNumber},
    {gatepictures::kButton},
    {gatepictures::kDigitPattern, 0, 9},
    {gatepictures::kClose},
    {"FocusRingCorner.png"},
    {"FocusRingEdge.png"},

    // Sounds.
    {"music.mp3"},
    {"TapItem.mp3"},
    {"TapButton.mp3"},
    {"Sparkle_%d.mp3", 2, 4},
    {"Sparkle73.mp3"},
    {"ViewDone.mp3"},
    {"TitleTap.mp3"},
    {"camera.mp3"},
    {"GS_Water.mp3"},
    {"color paint.mp3"},
    {"flour pour.mp3"},
    {"wax liquid rub.mp3"},
    {"applying_mask.mp3"},
    {"towel RUB.mp3"},

    // Particle effects and the texture files they name ("PhaseCompleteParticle.plist"
    // carries its picture inside, so no file of that name is needed).
    {"ToolCompleteParticle.plist"},
    {"ToolCompletion.plist"},
    {"PhaseCompleteParticle.plist"},
    {"FlowerFolling5.plist"},
    {"flowerFall_Main.plist"},
    {"pinkPouring.plist"},
    {"milkpour.plist"},
    {"GS2Smoke.plist"},
    {"GS2Smoke1.plist"},
    {"GS2WatPar.plist"},
    {"wed_finish.plist"},
    {"Particle_Sparkle.png"},
    {"Particle_Star.png"},
    {"Particle_Flower.png"},
    {"Particle_Petal.png"},
    {"Particle_Blob.png"},
    {"Particle_Smoke.png"},
    {"Particle_Water.png"},
    {"Particle_Glitter.png"},

    // Loading screens.
    {"LoadingScreen.png"},
    {"LoadingText.png"},
    {"LoadingTextDot.png"},
};

// The bride's body, face and eye whites, and every item of her twelve
// categories.
void addBrideFiles(std::vector<std::string>& out) {
    for (const char* part : {"SV_Character1.png", "SV_Character5.png", "MV_EyeWhitePart.png"}) out.emplace_back(part);
    for (int number = 1; number <= kBrideCategoryCount; ++number) {
        const FileRange items[] = {{BrideImagePattern(static_cast<BrideCategory>(number)), 1, kItemsPerCategory}};
        ExpandFileRanges(items, out);
    }
}

bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A whole PNG: a sane header, then chunks with matching checksums up to an
// IEND chunk that ends the file; a truncated or altered file fails.
bool wholePng(const std::vector<unsigned char>& bytes) {
    int width = 0, height = 0;
    if (!engine::pngDimensions(bytes, width, height) || width <= 0 || height <= 0) return false;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        uint32_t length = bigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) return false;
        const unsigned char* type = &bytes[at + 4];
        uLong crc = crc32(0L, type, static_cast<uInt>(length + 4));
        if (crc != bigEndian(&bytes[at + 8 + length])) return false;
        at += 12 + length;
        if (type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D') return at == bytes.size();
    }
    return false;
}

// True when the bytes hold what the engine's loader for that kind of file
// accepts: a whole PNG, a particle description, a sequence of MP3 frames.
bool readable(const std::string& name, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return false;
    if (endsWith(name, ".png")) return wholePng(bytes);
    if (endsWith(name, ".plist")) {
        engine::EmitterConfig config;
        std::string error, warning;
        return engine::loadEmitterConfig(bytes, config, error, warning);
    }
    if (endsWith(name, ".mp3")) return engine::mp3Duration(bytes.data(), bytes.size()) > 0;
    return true;
}

}  // namespace

std::vector<std::string> AllAssetNames() {
    std::vector<std::string> listed;
    ExpandFileRanges(kSharedFiles, listed);
    // The list of the pictures with words (their versions in the other
    // languages stand beside them, see MissingAssets), and the title's
    // language button with its row of every language's own name.
    listed.emplace_back(kWordedPicturesList);
    listed.emplace_back(kLanguageButtonPicture);
    listed.emplace_back(kLanguageRowPicture);
    for (const Language& language : kLanguages) listed.push_back(LanguageNamePicture(language.code));
    bool brideListed = false;
    for (const PlaceFacts& place : kPlaces) {
        if (!brideListed && ShowsTheBride(place.figures)) {
            addBrideFiles(listed);
            brideListed = true;
        }
        ExpandFileRanges(place.files, listed);
    }
    // The desktop host's dialogs, last: no scene shows them (the page's
    // packs thus keep them in the last one, fetched in the background).
    listed.emplace_back(hostdialog::kBoard);
    for (const hostdialog::Button& button : hostdialog::kButtons) listed.emplace_back(button.file);
    for (const hostdialog::Message& message : hostdialog::kMessages) listed.emplace_back(message.file);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (std::string& name : listed)
        if (seen.insert(name).second) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> MissingAssets(const std::string& assetsDir) {
    std::string dir = assetsDir;
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    std::vector<std::string> missing;
    std::vector<unsigned char> bytes;
    const std::vector<std::string> names = AllAssetNames();
    for (const std::string& name : names) {
        if (!engine::readWholeFile(dir + name, bytes) || !readable(name, bytes)) missing.push_back(name);
    }
    // Every picture with words in every other language; the list names
    // only pictures of the manifest.
    if (!engine::readWholeFile(dir + kWordedPicturesList, bytes)) return missing;
    const std::set<std::string> known(names.begin(), names.end());
    for (const std::string& name : WordedPictureNames(bytes)) {
        if (!known.count(name)) {
            missing.push_back(std::string(kWordedPicturesList) + ": " + name);
            continue;
        }
        for (int i = 1; i < kLanguageCount; ++i) {
            const std::string version = std::string(kLanguageFolder) + kLanguages[i].code + "/" + name;
            if (!engine::readWholeFile(dir + version, bytes) || !readable(version, bytes)) missing.push_back(version);
        }
    }
    return missing;
}
