/*
 * Expands a table of file names and checks a folder against it. AllAssetNames turns the table into
 * a flat list without duplicates; MissingAssets reads each listed file whole and hands its bytes
 * to a check chosen by the extension. PNG files are walked chunk by chunk here, while particle
 * files and sounds go to the engine's own parsers. Absent and damaged files land in the same
 * result, so an empty result means that each listed file was read and accepted.
 */
#include "app/asset_manifest.h"

#include <zlib.h>

#include <cstdio>
#include <set>

#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/particles/emitter.h"
#include "engine/render/texture.h"

namespace {

// One entry of the table. A plain name has first = last = 0; a name with one
// "%d" stands for the names formatted with every number from first to last.
struct AssetName {
    const char* pattern;
    int first;
    int last;
};

// The table: the files every screen shares, then each scene's own.
const std::vector<AssetName> kAssets = {
    // Shared frame: top bar, panels, arrows.
    {"setting_Menu.png", 0, 0},
    {"video ads.png", 0, 0},
    {"Setting_Camera.png", 0, 0},
    {"setting_next.png", 0, 0},
    {"Panel.png", 0, 0},
    {"Panel_Next.png", 0, 0},
    {"side panel.png", 0, 0},
    {"Makeup_panel.png", 0, 0},

    // Sounds.
    {"music.mp3", 0, 0},
    {"TapItem.mp3", 0, 0},
    {"TapButton.mp3", 0, 0},
    {"Sparkle_%d.mp3", 2, 4},
    {"Sparkle73.mp3", 0, 0},
    {"ViewDone.mp3", 0, 0},
    {"TitleTap.mp3", 0, 0},
    {"camera.mp3", 0, 0},
    {"GS_Water.mp3", 0, 0},
    {"color paint.mp3", 0, 0},
    {"flour pour.mp3", 0, 0},
    {"wax liquid rub.mp3", 0, 0},
    {"applying_mask.mp3", 0, 0},
    {"towel RUB.mp3", 0, 0},

    // Particle effects and the texture files they name ("PhaseCompleteParticle.plist"
    // carries its picture inside, so no file of that name is needed).
    {"ToolCompleteParticle.plist", 0, 0},
    {"ToolCompletion.plist", 0, 0},
    {"PhaseCompleteParticle.plist", 0, 0},
    {"FlowerFolling5.plist", 0, 0},
    {"flowerFall_Main.plist", 0, 0},
    {"pinkPouring.plist", 0, 0},
    {"milkpour.plist", 0, 0},
    {"GS2Smoke.plist", 0, 0},
    {"GS2Smoke1.plist", 0, 0},
    {"GS2WatPar.plist", 0, 0},
    {"wed_finish.plist", 0, 0},
    {"Particle_Sparkle.png", 0, 0},
    {"Particle_Star.png", 0, 0},
    {"Particle_Flower.png", 0, 0},
    {"Particle_Petal.png", 0, 0},
    {"Particle_Blob.png", 0, 0},
    {"Particle_Smoke.png", 0, 0},
    {"Particle_Water.png", 0, 0},
    {"Particle_Glitter.png", 0, 0},

    // Loading screens.
    {"LoadingScreen.png", 0, 0},
    {"LoadingText.png", 0, 0},
    {"LoadingTextDot.png", 0, 0},

    // Title screen.
    {"MS_background.png", 0, 0},
    {"MS_Title1.png", 0, 0},
    {"MS_play-button.png", 0, 0},
    {"MS_rays.png", 0, 0},
    {"more apps.png", 0, 0},
    {"share.png", 0, 0},
    {"Sound-On.png", 0, 0},
    {"Sound-OFF.png", 0, 0},

    // Level screen.
    {"Levelbg.png", 0, 0},
    {"Level%d.png", 1, 10},
    {"LevelText%d.png", 1, 10},
    {"LevelNext.png", 0, 0},
    {"home.png", 0, 0},

    // The bride: body, face and the twelve selectable layers.
    {"SV_Character1.png", 0, 0},
    {"SV_Character5.png", 0, 0},
    {"MV_EyeWhitePart.png", 0, 0},
    {"MV_Hair%d.png", 1, 10},
    {"MV_Bindi%d.png", 1, 10},
    {"MV_Tikka%d.png", 1, 10},
    {"MV_Nosering%d.png", 1, 10},
    {"MV_Earing%d.png", 1, 10},
    {"MV_Necklace%d.png", 1, 10},
    {"MV_EyeballUsed%d.png", 1, 10},
    {"MV_EyeLash%d.png", 1, 10},
    {"MV_EyeShadow%d.png", 1, 10},
    {"MV_Blush%d.png", 1, 10},
    {"MV_Lips%d.png", 1, 10},
    {"DV_Dress%d.png", 1, 10},

    // Bride makeup.
    {"makeup bg.png", 0, 0},
    {"MV_panel_tools_%d.png", 1, 11},
    {"MV_panelItem_1_%d.png", 1, 10},
    {"MV_panelItem_2_%d.png", 1, 10},
    {"MV_panelItem_3_%d.png", 1, 10},
    {"MV_panelItem_4_%d.png", 1, 10},
    {"MV_panelItem_5_%d.png", 1, 10},
    {"MV_panelItem_6_%d.png", 1, 10},
    {"MV_panelItem_7_%d.png", 1, 10},
    {"MV_panelItem_8_%d.png", 1, 10},
    {"MV_panelItem_9_%d.png", 1, 10},
    {"MV_panelItem_10_%d.png", 1, 10},
    {"MV_panelItem_11_%d.png", 1, 10},

    // Bride dress-up.
    {"DV_Bg.png", 0, 0},
    {"DV_Panel_item_2.png", 0, 0},
    {"DV_panelItem_2_%d.png", 1, 10},

    // Groom dress-up.
    {"MD_Bg.png", 0, 0},
    {"MD_Face1.png", 0, 0},
    {"MD_Face2.png", 0, 0},
    {"MDV_Panel_item_%d.png", 1, 3},
    {"MDV_Panel1_Thumb%d.png", 1, 10},
    {"MDV_Panel2_Thumb%d.png", 1, 10},
    {"MDV_Panel3_Thumb%d.png", 1, 10},
    {"MDV_Panel1_UI%d.png", 1, 10},
    {"MDV_Panel2_UI%d.png", 1, 10},
    {"MDV_Panel3_UI%d.png", 0, 10},

    // Photo shoot.
    {"PhotoShoot_Bkg%d.png", 1, 5},
    {"Photoshoot Next.png", 0, 0},

    // Haldi paste making.
    {"H_bg.png", 0, 0},
    {"HMK_PanelJarBack.png", 0, 0},
    {"HMK_PanelJarFront.png", 0, 0},
    {"HMK_PanelItem%d.png", 1, 4},
    {"HMK_table.png", 0, 0},
    {"HMK_MainHaldiBowl.png", 0, 0},
    {"HMK_MainHaldiBowlUpper.png", 0, 0},
    {"HMK_Haldi1.png", 0, 0},
    {"HMK_Haldi2.png", 0, 0},
    {"HMK_Mixture%d.png", 1, 4},
    {"HMK_MilkBottle%d.png", 1, 3},
    {"HMK_Milk.png", 0, 0},
    {"HMK_spoon.png", 0, 0},
    {"HMK_spoon2.png", 0, 0},

    // Haldi application.
    {"H_PanelLeaf.png", 0, 0},
    {"H_SpongePanel.png", 0, 0},
    {"H_girl.png", 0, 0},
    {"H_haldi.png", 0, 0},
    {"H_lefe.png", 0, 0},
    {"H_haldiremover.png", 0, 0},
    {"brush.png", 0, 0},

    // Mandap decoration.
    {"MND_bg.png", 0, 0},
    {"MND_Patti.png", 0, 0},
    {"MND_BackKalash.png", 0, 0},
    {"MND_FrontKalash.png", 0, 0},
    {"MND_PanelTool%d.png", 1, 6},
    {"MND_Panel1_UI%d.png", 1, 10},
    {"MND_Panel2_UI%d.png", 1, 10},
    {"MND_Panel3_UI%d.png", 1, 10},
    {"MND_Panel4_UI%d.png", 1, 10},
    {"MND_Panel5_UI%d.png", 1, 10},
    {"MND_Panel6_UI%d.png", 1, 10},

    // Doli decoration.
    {"D_Bg.png", 0, 0},
    {"D_Back.png", 0, 0},
    {"D_Front.png", 0, 0},
    {"D_PanelTool%d.png", 1, 4},
    {"D_Panel1_UI%d.png", 1, 10},
    {"D_Panel2_UI%d.png", 1, 10},
    {"D_Panel3_UI%d.png", 1, 10},
    {"D_Panel4_UI%d.png", 1, 10},

    // Ganesh sthapana, stage 1.
    {"G_bg.png", 0, 0},
    {"G_character.png", 0, 0},
    {"GV1_PanelItem%d.png", 1, 7},
    {"GV1_UseItem%d.png", 1, 7},

    // Ganesh sthapana, stage 2.
    {"GV2_character.png", 0, 0},
    {"GV2_Rangoli.png", 0, 0},
    {"GV2_Kanku.png", 0, 0},
    {"GV2_Chokha.png", 0, 0},
    {"GV2_PanelItem%d.png", 1, 10},
    {"GV2_UseItem%d.png", 1, 10},
    {"Drop.png", 0, 0},

    // Ganesh sthapana, stage 3.
    {"GV3_KunduBack.png", 0, 0},
    {"GV3_KunduFront.png", 0, 0},
    {"GV3_PanelItem%d.png", 1, 4},
    {"GV3_UseItem%d.png", 1, 4},
    {"GV3_Kanku.png", 0, 0},
    {"GV3_Chokha.png", 0, 0},
    {"GV3_Bowl1.png", 0, 0},
    {"GV3_Bowl2.png", 0, 0},

    // Wedding ceremony.
    {"WV_Bg.png", 0, 0},
    {"WV_Use_%d_Item_1.png", 1, 6},
    {"WV_Divo.png", 0, 0},
    {"WV_Havanback.png", 0, 0},
    {"WV_Havan_%d.png", 1, 4},
    {"WV_Havanfront.png", 0, 0},
    {"WV_kalash.png", 0, 0},
    {"WV_Thal.png", 0, 0},
    {"WV_PanelTool_%d.png", 1, 6},

    // Griha pravesh.
    {"GP_bg.png", 0, 0},
    {"WV_Boy_1.png", 0, 0},
    {"WV_Girl_%d.png", 1, 2},
    {"GP_panel.png", 0, 0},
    {"GP_PanelItem%d.png", 1, 2},
    {"GP_AartiPopup%d.png", 1, 3},
    {"GP_LadyKalash%d.png", 1, 2},
};

bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    // The size test must come first, because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix. For "a.png" and ".png" the comparison starts at 5 - 4 = 1. Case
    // counts, so ".PNG" does not match.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads four bytes, most significant first, as PNG stores its numbers: 0, 0, 0, 13 gives 13. The
// caller must make sure that four bytes are there. Each byte is widened before its shift, since
// shifting a plain int by 24 could run into the sign bit.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A whole PNG: a sane header, then chunks with matching checksums up to an
// IEND chunk that ends the file; a truncated or altered file fails.
bool wholePng(const std::vector<unsigned char>& bytes) {
    int width = 0, height = 0;
    if (!engine::pngDimensions(bytes, width, height) || width <= 0 || height <= 0) return false;
    // The PNG signature fills the first 8 bytes, so the first chunk starts here.
    size_t at = 8;
    // A chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the checksum,
    // with the data between the last two. This condition also keeps the subtraction below from
    // wrapping.
    while (at + 12 <= bytes.size()) {
        uint32_t length = bigEndian(&bytes[at]);
        // The length comes from the file and may be any 32-bit value, so it is compared with the
        // room left before it is used as an offset. In a file of 57 bytes with the chunk at 33, 12
        // data bytes fit (57 - 33 - 12) and 13 fail.
        if (length > bytes.size() - at - 12) return false;
        const unsigned char* type = &bytes[at + 4];
        // The checksum covers the type and the data but not the length field, hence length + 4
        // bytes starting at the type.
        uLong crc = crc32(0L, type, static_cast<uInt>(length + 4));
        if (crc != bigEndian(&bytes[at + 8 + length])) return false;
        // A header chunk at 8 with 13 data bytes has its checksum at 8 + 8 + 13 = 29, and the next
        // chunk starts at 8 + 12 + 13 = 33.
        at += 12 + length;
        // type still points at the chunk just checked, while at is already past it. Bytes left
        // over after IEND therefore make the file fail.
        if (type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D') return at == bytes.size();
    }
    // The bytes ran out before an IEND chunk, as in a file cut off exactly between two chunks.
    return false;
}

// True when the bytes hold what the engine's loader for that kind of file
// accepts: a whole PNG, a particle description, a sequence of MP3 frames.
bool readable(const std::string& name, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return false;
    if (endsWith(name, ".png")) return wholePng(bytes);
    if (endsWith(name, ".plist")) {
        engine::EmitterConfig config;
        // Both texts are dropped; only the loader's verdict counts here.
        std::string error, warning;
        return engine::loadEmitterConfig(bytes, config, error, warning);
    }
    // A duration of zero means that no playable length was found, and the file is reported like an
    // absent one.
    if (endsWith(name, ".mp3")) return engine::mp3Duration(bytes.data(), bytes.size()) > 0;
    // Any other extension only has to be non-empty. The table now holds just .png, .plist and .mp3
    // names, so a new kind of file needs its own test above to be checked further.
    return true;
}

}  // namespace

std::vector<std::string> AllAssetNames() {
    std::vector<std::string> names;
    // The set answers whether a name was already listed, and the vector keeps the table's order,
    // so a repeated name stays at its first place.
    std::set<std::string> seen;
    for (const AssetName& entry : kAssets) {
        // Both numbers must be 0 for a plain name, so 0 to 10 still expands, into eleven names. A
        // pattern meant for the number 0 alone has to be written out, or its "%d" would stay in
        // the name.
        if (entry.first == 0 && entry.last == 0) {
            if (seen.insert(entry.pattern).second) names.emplace_back(entry.pattern);
            continue;
        }
        // Both ends are included: "Sparkle_%d.mp3" with 2 and 4 gives the names for 2, 3 and 4.
        for (int n = entry.first; n <= entry.last; ++n) {
            char buffer[256];
            // The pattern itself is the format string and gets one int, so a ranged entry must
            // hold exactly one "%d" and no other conversion. A name longer than 255 characters
            // would be cut.
            std::snprintf(buffer, sizeof buffer, entry.pattern, n);
            if (seen.insert(buffer).second) names.emplace_back(buffer);
        }
    }
    return names;
}

std::vector<std::string> MissingAssets(const std::string& assetsDir) {
    std::string dir = assetsDir;
    // "assets" becomes "assets/", while an empty folder stays empty: a slash added there would
    // turn the names into paths from the root.
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    std::vector<std::string> missing;
    std::vector<unsigned char> bytes;
    for (const std::string& name : AllAssetNames()) {
        // The order of the two tests matters: the buffer is shared between files, and after a
        // failed read its contents must not be judged as this file's.
        if (!engine::readWholeFile(dir + name, bytes) || !readable(name, bytes)) missing.push_back(name);
    }
    return missing;
}
