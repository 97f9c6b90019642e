// The asset manifest: its expansion, its agreement with the names the game's
// sources ask for, and the built placeholder assets it describes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/languages.h"
#include "screens/asset_manifest.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/particles/emitter.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;

namespace {

// Checks the asset manifest from three sides: the expanded list of names, the names that string
// literals in the game's sources ask for, and the built files under JOYFUL_TEST_ASSETS. For the
// sources, literals are lifted out of each file, kept if they end in an asset extension, turned
// into patterns and matched against the manifest's names. For the built files, assetBytes reads
// the data and the engine's own loaders judge it. Tests that need a directory with chosen contents
// make one with freshDirectory and remove it when done.
bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction after it is unsigned: "mp3" against ".mp3"
    // would give 3 - 4 and wrap to a huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reports no failure of its own. Callers judge the bytes, by testing for emptiness or by what the
// engine's loader says of them.
std::vector<unsigned char> assetBytes(const std::string& name) {
    std::vector<unsigned char> bytes;
    engine::readWholeFile(std::string(JOYFUL_TEST_ASSETS) + "/" + name, bytes);
    return bytes;
}

// A name the sources ask for, as a pattern over whole names: printf number
// conversions match any number, other conversions any text.
std::regex patternOf(const std::string& literal) {
    // Worked example: "Sparkle_%d.mp3" becomes Sparkle_[0-9]+\.mp3, which matches Sparkle_4.mp3
    // but not Sparkle73.mp3, since the underscore is still required.
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i) {
        char ch = literal[i];
        if (ch == '%' && i + 1 < literal.size()) {
            // Digits between the '%' and its letter are stepped over, so "%02d" is read as a
            // number conversion just like "%d".
            size_t j = i + 1;
            while (j < literal.size() && std::isdigit(static_cast<unsigned char>(literal[j]))) ++j;
            // A literal that ends before the conversion letter counts as a text conversion, the
            // looser of the two patterns.
            char conv = j < literal.size() ? literal[j] : 's';
            out += (conv == 'd' || conv == 'i' || conv == 'u') ? "[0-9]+" : ".+";
            // Leaves i on the conversion letter; the loop's own ++i then moves past it.
            i = j;
            continue;
        }
        // Characters with a meaning in a regex are escaped. Left bare, the dot in "Panel.png"
        // would match any character.
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos) out += '\\';
        out += ch;
    }
    return std::regex(out);
}

struct Literal {
    std::string text;
    // Path relative to the source directory, used in the failure message.
    std::string where;
};

// The string literals of a C++ source, comments skipped.
std::vector<std::string> stringLiterals(const std::string& src) {
    // A scanner with one branch per construct. Comments and character literals have to be
    // recognised too, because a quote inside them would otherwise open a string and throw off all
    // that follows.
    std::vector<std::string> out;
    size_t i = 0, n = src.size();
    while (i < n) {
        if (src.compare(i, 2, "//") == 0) {
            // Stops on the newline itself, which the last branch steps over.
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src[i] == '\'') {
            // Skips a character literal, passing over whatever follows a backslash, so '\'' does
            // not end at its middle quote and '"' opens no string.
            for (++i; i < n && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
            ++i;
        } else if (src[i] == '"') {
            std::string text;
            for (++i; i < n && src[i] != '"'; ++i) {
                // An escape is copied with its backslash and the next character is taken
                // unexamined, so \" doesn't end the literal. The text therefore stays as spelled
                // in the source.
                if (src[i] == '\\' && i + 1 < n) text += src[i++];
                text += src[i];
            }
            ++i;
            out.push_back(text);
        } else {
            ++i;
        }
    }
    return out;
}

// String literals naming pictures, property lists or sounds in the game's
// source folders.
std::vector<Literal> assetLiterals() {
    static const char* folders[] = {"app", "screens", "styling", "ceremony", "rituals", "bridge"};
    std::vector<Literal> found;
    for (const char* folder : folders) {
        fs::path root = fs::path(JOYFUL_SOURCE_DIR) / folder;
        // A folder that doesn't exist is passed over, which is why the coverage test checks
        // separately that the scan found something.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
            // The manifest is the thing under test; names written there are not requests and would
            // only be compared with themselves.
            if (p.filename() == "asset_manifest.cpp") continue;
            std::ifstream in(p);
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& s : stringLiterals(text.str())) {
                // The whole literal must end in the extension. This also guarantees that front()
                // on the next line has a character to read.
                if (!(endsWith(s, ".png") || endsWith(s, ".plist") || endsWith(s, ".mp3"))) continue;
                if (s.front() == '.') continue;  // a bare extension names no file
                found.push_back({s, p.lexically_relative(JOYFUL_SOURCE_DIR).string()});
            }
        }
    }
    return found;
}

std::string freshDirectory(const std::string& tag) {
    // The tag keeps the tests of one run apart and the process id keeps simultaneous runs apart.
    // Leftovers under the same name are cleared first; the caller removes the directory
    // afterwards.
    fs::path dir = fs::temp_directory_path() / ("joyful-assets-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace

TEST(AssetManifest, ExpandsEachPatternOverItsRange) {
    const std::vector<std::string> names = AllAssetNames();
    // The set drops duplicates, so comparing its size with the vector's below reveals a name
    // listed twice.
    const std::set<std::string> all(names.begin(), names.end());
    // Mostly the edges of ranges: hair 1 and 10 are listed while 0 and 11 are not. The last row is
    // an unexpanded pattern, which must not appear itself.
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"Panel.png", true},           {"MV_Hair1.png", true},          {"MV_Hair10.png", true},
        {"MV_Hair11.png", false},      {"MV_Hair0.png", false},         {"MDV_Panel3_UI0.png", true},
        {"MDV_Panel1_UI0.png", false}, {"MV_panelItem_11_10.png", true}, {"Sparkle_1.mp3", false},
        {"Sparkle_4.mp3", true},       {"Sparkle73.mp3", true},         {"PhotoShoot_Bkg5.png", true},
        {"PhotoShoot_Bkg6.png", false}, {"wed_finish.plist", true},     {"Sparkle_%d.mp3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(all.count(c.name) == 1, c.listed) << c.name;
    EXPECT_EQ(all.size(), names.size()) << "a name is listed twice";
    for (const std::string& name : names) {
        EXPECT_EQ(name.find('%'), std::string::npos) << name;
        // Pictures, particle files, sounds, and the list of the pictures with words.
        EXPECT_TRUE(endsWith(name, ".png") || endsWith(name, ".plist") || endsWith(name, ".mp3") ||
                    name == kWordedPicturesList)
            << name;
    }
}

TEST(AssetManifest, CoversEveryAssetNameTheSourcesAskFor) {
    const std::vector<std::string> names = AllAssetNames();
    // The shared picture is written by the game, never read as an asset.
    const std::set<std::string> writtenByTheGame = {"imageNameToSave.png"};
    const std::vector<Literal> literals = assetLiterals();
    // The scan itself works: the frame's home button is named in the sources.
    EXPECT_TRUE(std::any_of(literals.begin(), literals.end(), [](const Literal& l) { return l.text == "setting_Menu.png"; }));
    for (const Literal& lit : literals) {
        if (writtenByTheGame.count(lit.text)) continue;
        const std::regex pattern = patternOf(lit.text);
        // The source's literal is the pattern and the manifest's names are the texts. One match is
        // enough, so this shows that a pattern has some asset, not that each number it could
        // produce has one.
        bool covered = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return std::regex_match(n, pattern); });
        EXPECT_TRUE(covered) << "\"" << lit.text << "\" in " << lit.where << " is not in the asset manifest";
    }
}

TEST(AssetManifest, BuiltAssetsAreAllPresentAndReadable) {
    const std::vector<std::string> missing = MissingAssets(JOYFUL_TEST_ASSETS);
    std::string list;
    // Joins the names so that one failure message shows everything missing.
    for (const std::string& name : missing) list += " " + name;
    EXPECT_TRUE(missing.empty()) << "missing:" << list;
}

TEST(AssetManifest, AnEmptyDirectoryMissesEveryName) {
    const std::string dir = freshDirectory("empty");
    // Compares two vectors, so the order must agree too. With no list of worded pictures in the
    // directory, nothing is reported beyond the manifest's names.
    EXPECT_EQ(MissingAssets(dir), AllAssetNames());
    fs::remove_all(dir);
}

TEST(AssetManifest, EveryPictureWithWordsIsThereInEveryLanguage) {
    const std::string dir = freshDirectory("languages");
    fs::create_directories(dir + "/lang/hi");
    // The temporary stream closes at the end of the statement, so the list is complete on disk
    // before MissingAssets looks. Its second entry is deliberately a name the manifest lacks.
    std::ofstream(dir + "/" + kWordedPicturesList) << "LevelText1.png\nNot a picture of the game.png\n";
    // A real built picture is copied, so that the Hindi entry can count as present while the other
    // languages have none.
    const std::vector<unsigned char> good = assetBytes("lang/hi/LevelText1.png");
    ASSERT_FALSE(good.empty());
    std::ofstream(dir + "/lang/hi/LevelText1.png", std::ios::binary).write(reinterpret_cast<const char*>(good.data()),
                                                                            static_cast<std::streamsize>(good.size()));
    const std::vector<std::string> missing = MissingAssets(dir);
    const auto lists = [&](const std::string& name) {
        return std::find(missing.begin(), missing.end(), name) != missing.end();
    };
    EXPECT_FALSE(lists(kWordedPicturesList));
    EXPECT_FALSE(lists("lang/hi/LevelText1.png"));
    for (const char* code : {"bn", "mr", "te", "ta"}) EXPECT_TRUE(lists(std::string("lang/") + code + "/LevelText1.png")) << code;
    // An entry unknown to the manifest is reported under the list's own name, followed by a colon
    // and the entry.
    EXPECT_TRUE(lists(std::string(kWordedPicturesList) + ": Not a picture of the game.png"));
    fs::remove_all(dir);
}

TEST(AssetManifest, ParticleFilesNameTexturesThatLoad) {
    bool embeddedSeen = false;
    const std::vector<std::string> names = AllAssetNames();
    for (const std::string& name : names) {
        if (!endsWith(name, ".plist")) continue;
        engine::EmitterConfig config;
        std::string error, warning;
        ASSERT_TRUE(engine::loadEmitterConfig(assetBytes(name), config, error, warning)) << name << ": " << error;
        EXPECT_TRUE(warning.empty()) << name << ": " << warning;
        EXPECT_GT(config.maxParticles, 0) << name;
        int width = 0, height = 0;
        // A texture comes either as picture data inside the particle file or as the name of a
        // separate picture. The second kind must be listed in the manifest and also be a readable
        // PNG.
        if (!config.textureImageData.empty()) {
            embeddedSeen = true;
            EXPECT_TRUE(engine::pngDimensions(config.textureImageData, width, height)) << name;
            // The engine prefers a file beside the list; none may shadow the embedded picture.
            EXPECT_FALSE(fs::exists(fs::path(JOYFUL_TEST_ASSETS) / config.textureFileName)) << name;
        } else {
            EXPECT_NE(std::find(names.begin(), names.end(), config.textureFileName), names.end())
                << name << " names " << config.textureFileName;
            EXPECT_TRUE(engine::pngDimensions(assetBytes(config.textureFileName), width, height)) << name;
        }
    }
    // Makes sure the inline branch above ran at least once; otherwise its checks could pass
    // without testing anything.
    EXPECT_TRUE(embeddedSeen) << "no effect carries its texture inline";
}

TEST(AssetManifest, EffectsFallTheWayTheScenesPlaceThem) {
    // Effects the game mirrors (scale y -1) must emit and accelerate upwards in
    // their own space to come down the screen; the others must fall as they are.
    const struct {
        const char* file;
        bool mirrored;
    } falling[] = {{"PhaseCompleteParticle.plist", true}, {"flowerFall_Main.plist", true},
                   {"FlowerFolling5.plist", false},       {"wed_finish.plist", false},
                   {"pinkPouring.plist", false},          {"milkpour.plist", false},
                   {"GS2WatPar.plist", false}};
    for (const auto& f : falling) {
        engine::EmitterConfig config;
        std::string error, warning;
        ASSERT_TRUE(engine::loadEmitterConfig(assetBytes(f.file), config, error, warning)) << f.file;
        // The sign that turns "falls on screen" into "greater than zero". A mirrored effect needs
        // positive gravity.y, an unmirrored one negative, and multiplying by this covers both.
        const float down = f.mirrored ? 1.0f : -1.0f;
        EXPECT_GT(config.gravity.y * down, 0) << f.file;
        // The vertical part of the emission direction, from degrees: 90 gives 1 and 270 gives -1.
        // Zero is accepted below, so an effect may start out sideways and let gravity pull it
        // down.
        const float dirY = std::sin(config.angle * 3.14159265f / 180);
        EXPECT_GE(dirY * down, 0) << f.file;
    }
    // Smoke rises.
    for (const char* smoke : {"GS2Smoke.plist", "GS2Smoke1.plist"}) {
        engine::EmitterConfig config;
        std::string error, warning;
        ASSERT_TRUE(engine::loadEmitterConfig(assetBytes(smoke), config, error, warning)) << smoke;
        // The product is what counts: a negative speed along a downward angle also moves the smoke
        // up.
        EXPECT_GT(std::sin(config.angle * 3.14159265f / 180) * config.speed, 0) << smoke;
        EXPECT_EQ(config.duration, -1) << smoke << " must keep emitting once started";
    }
}

TEST(AssetManifest, SoundsAreMp3OfUsefulLengths) {
    for (const std::string& name : AllAssetNames()) {
        if (!endsWith(name, ".mp3")) continue;
        const std::vector<unsigned char> bytes = assetBytes(name);
        const double length = engine::mp3Duration(bytes.data(), bytes.size());
        if (name == "music.mp3") {
            EXPECT_GE(length, 8.0);
            EXPECT_LE(length, 16.5);
        } else {
            // The lower bound also rejects a sound whose length comes out as 0.
            EXPECT_GT(length, 0.05) << name;
            EXPECT_LE(length, 3.0) << name;
        }
    }
}

TEST(AssetManifest, LayersSharingAPlaceShareACanvas) {
    // Pictures the game stacks at one position (or swaps on one node) are cut
    // from one canvas, so their sizes agree.
    const std::vector<std::vector<const char*>> groups = {
        {"D_Back.png", "D_Front.png"},
        {"GV3_KunduBack.png", "GV3_KunduFront.png"},
        {"WV_Havanback.png", "WV_Havanfront.png"},
        {"HMK_MainHaldiBowl.png", "HMK_MainHaldiBowlUpper.png"},
        {"HMK_PanelJarBack.png", "HMK_PanelJarFront.png"},
        {"HMK_MilkBottle1.png", "HMK_MilkBottle2.png", "HMK_MilkBottle3.png", "HMK_Milk.png"},
        {"HMK_Mixture1.png", "HMK_Mixture2.png", "HMK_Mixture3.png", "HMK_Mixture4.png"},
        {"WV_Havan_1.png", "WV_Havan_2.png", "WV_Havan_3.png", "WV_Havan_4.png"},
        {"HMK_spoon.png", "HMK_spoon2.png"},
        {"MD_Face1.png", "MD_Face2.png"},
        {"WV_Girl_1.png", "WV_Girl_2.png"},
        {"GP_LadyKalash1.png", "GP_LadyKalash2.png"},
        {"GP_AartiPopup1.png", "GP_AartiPopup3.png"},
        {"MDV_Panel3_UI0.png", "MDV_Panel3_UI1.png", "MDV_Panel3_UI10.png"},
        {"MV_Hair1.png", "MV_Hair5.png", "MV_Hair10.png"},
        {"DV_Dress1.png", "DV_Dress10.png"},
        {"Sound-On.png", "Sound-OFF.png"},
        {"H_SpongePanel.png", "H_haldiremover.png"},
    };
    for (const auto& group : groups) {
        // The first picture sets the size for its group; if each of the others equals it, they all
        // equal one another.
        int w0 = 0, h0 = 0;
        ASSERT_TRUE(engine::pngDimensions(assetBytes(group[0]), w0, h0)) << group[0];
        for (const char* name : group) {
            int w = 0, h = 0;
            ASSERT_TRUE(engine::pngDimensions(assetBytes(name), w, h)) << name;
            EXPECT_EQ(w, w0) << name << " vs " << group[0];
            EXPECT_EQ(h, h0) << name << " vs " << group[0];
        }
    }
    // Backgrounds are centred on the screen in both orientations, so they
    // cover 1024 x 768 and 768 x 1024 alike.
    for (const std::string& name : AllAssetNames()) {
        // Backgrounds are recognised by name. The three full names fit none of the patterns,
        // "Levelbg.png" for want of an underscore, and both "_bg" and "_Bg" are needed because
        // find is case-sensitive.
        bool background = name == "makeup bg.png" || name == "LoadingScreen.png" || name == "Levelbg.png" ||
                          name.find("_bg.png") != std::string::npos || name.find("_Bg.png") != std::string::npos ||
                          name.find("_background.png") != std::string::npos || name.find("PhotoShoot_Bkg") == 0;
        if (!background) continue;
        int w = 0, h = 0;
        ASSERT_TRUE(engine::pngDimensions(assetBytes(name), w, h)) << name;
        // Landscape needs 1024 across and portrait needs 1024 down, so the larger figure applies
        // to both sides.
        EXPECT_GE(w, 1024) << name;
        EXPECT_GE(h, 1024) << name;
    }
}
