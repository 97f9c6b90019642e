// joyful_assetgen: draws every placeholder picture, writes the particle
// property lists and synthesises the sounds into one assets directory, and
// draws contact sheets for reviewers. Same inputs give byte-identical files.
//
//   joyful_assetgen --out DIR --font FILE --bold-font FILE --catalogs DIR
//                   --noto-dir DIR [--sheet DIR] [--work DIR] [--lame PROGRAM]
//                   [--no-sounds] [--only TEXT]
//
// --work holds intermediate files (WAV sounds, embedded-only pictures, the
// labels' report labels.tsv); it defaults to DIR.work beside the output.
// --catalogs holds each language's compiled translations (CODE.mo),
// --noto-dir the languages' fonts. A picture with words is drawn once per
// language: English into DIR, every other language into DIR/lang/CODE/,
// and DIR/lang/pictures.txt names them.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/languages.h"
#include "art.h"
#include "canvas.h"
#include "outputs.h"
#include "registry.h"
#include "words.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: joyful_assetgen --out DIR --font FILE --bold-font FILE --catalogs DIR --noto-dir DIR\n"
                 "                       [--sheet DIR] [--work DIR] [--lame PROGRAM] [--no-sounds] [--only TEXT]\n");
    return 2;
}

bool makeDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sheetDir, work, lame = "lame", font, boldFont, only, catalogs, notoDir;
    bool sounds = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--out") ok = value(out);
        else if (arg == "--sheet") ok = value(sheetDir);
        else if (arg == "--work") ok = value(work);
        else if (arg == "--lame") ok = value(lame);
        else if (arg == "--font") ok = value(font);
        else if (arg == "--bold-font") ok = value(boldFont);
        else if (arg == "--only") ok = value(only);
        else if (arg == "--catalogs") ok = value(catalogs);
        else if (arg == "--noto-dir") ok = value(notoDir);
        else if (arg == "--no-sounds") sounds = false;
        else ok = false;
        if (!ok) return usage();
    }
    if (out.empty() || font.empty() || boldFont.empty() || catalogs.empty() || notoDir.empty()) return usage();
    if (work.empty()) work = out + ".work";
    bool made = makeDir(out) && makeDir(work) && (sheetDir.empty() || makeDir(sheetDir));
    for (int i = 1; i < kLanguageCount; ++i) made = made && makeDir(out + "/" + kLanguageFolder + kLanguages[i].code);
    if (!made) {
        std::fprintf(stderr, "joyful_assetgen: cannot create the output directories\n");
        return 1;
    }
    if (!sheetDir.empty()) {
        // Sheets from an earlier run may no longer exist under the same numbers.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(sheetDir, ec))
            if (entry.path().extension() == ".png") std::filesystem::remove(entry.path(), ec);
    }
    if (!gen::initFonts(font, boldFont)) {
        std::fprintf(stderr, "joyful_assetgen: cannot open the fonts %s, %s\n", font.c_str(), boldFont.c_str());
        return 1;
    }
    std::string languageError;
    if (!gen::loadLanguages(catalogs, notoDir, {font, boldFont, "Latn"}, languageError)) {
        std::fprintf(stderr, "joyful_assetgen: %s\n", languageError.c_str());
        return 1;
    }

    gen::addInterfacePictures();
    gen::addScreenPictures();
    gen::addBridePictures();
    gen::addGroomPictures();
    gen::addStylingPictures();
    gen::addCeremonyPictures();
    gen::addRitualPictures();
    gen::addParticleTextures();
    gen::addHintPictures();
    gen::addAlbumPictures();

    gen::ContactSheet sheet;
    std::vector<std::string> worded;
    int written = 0;
    for (const gen::Picture& pic : gen::pictures()) {
        if (!only.empty() && pic.name.find(only) == std::string::npos) continue;
        // The game's copy has no number badges; the contact sheet gets a
        // second drawing with them where the picture has any.
        const auto draw = [&pic](bool sheetCopy) {
            gen::setSheetCopy(sheetCopy);
            gen::setReportPicture(sheetCopy ? "" : pic.name);
            gen::Canvas canvas(pic.width, pic.height);
            if (pic.sceneFrame)
                canvas.setTransform(gen::Xf::translate(pic.width / 2.0f - pic.centreX, pic.height / 2.0f - pic.centreY));
            pic.draw(canvas);
            return canvas.toSurface();
        };
        const auto save = [](SDL_Surface* surface, const std::string& path, const std::string& name) {
            if (gen::savePng(surface, path)) return true;
            std::fprintf(stderr, "joyful_assetgen: cannot write %s: %s\n", name.c_str(), SDL_GetError());
            SDL_FreeSurface(surface);
            return false;
        };
        gen::setLanguage(0);
        gen::resetWorded();
        SDL_Surface* surface = draw(false);
        const bool numbered = gen::badgeAsked();
        const bool hasWords = gen::worded();
        if (!save(surface, (pic.embeddedOnly ? work : out) + "/" + pic.name, pic.name)) return 1;
        if (pic.embeddedOnly) {
            // A file of that name beside the property list would be taken instead.
            std::error_code ec;
            std::filesystem::remove(out + "/" + pic.name, ec);
        }
        if (!sheetDir.empty()) {
            if (numbered) {
                SDL_Surface* withBadges = draw(true);
                sheet.add(pic.group, pic.name, withBadges);
                SDL_FreeSurface(withBadges);
            } else {
                sheet.add(pic.group, pic.name, surface);
            }
        }
        gen::setSheetCopy(false);
        SDL_FreeSurface(surface);
        ++written;
        if (!hasWords || pic.embeddedOnly) continue;
        // The same picture with its words in every other language.
        worded.push_back(pic.name);
        for (int i = 1; i < kLanguageCount; ++i) {
            gen::setLanguage(i);
            SDL_Surface* translated = draw(false);
            const std::string name = std::string(kLanguageFolder) + kLanguages[i].code + "/" + pic.name;
            if (!save(translated, out + "/" + name, name)) return 1;
            if (!sheetDir.empty()) sheet.add(std::string("words in ") + kLanguages[i].code, pic.name, translated);
            SDL_FreeSurface(translated);
            ++written;
        }
        gen::setLanguage(0);
    }
    gen::setSheetCopy(false);

    std::string error;
    if (only.empty()) {
        std::ofstream list(out + "/" + kWordedPicturesList, std::ios::binary);
        for (const std::string& name : worded) list << name << '\n';
        if (!list) {
            std::fprintf(stderr, "joyful_assetgen: cannot write %s\n", kWordedPicturesList);
            return 1;
        }
        if (!gen::writeLabelReport(work + "/labels.tsv", error)) {
            std::fprintf(stderr, "joyful_assetgen: %s\n", error.c_str());
            return 1;
        }
        if (!gen::writeParticleFiles(out, work, error)) {
            std::fprintf(stderr, "joyful_assetgen: %s\n", error.c_str());
            return 1;
        }
        if (sounds && !gen::writeSounds(out, work, lame, error)) {
            std::fprintf(stderr, "joyful_assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!sheetDir.empty() && only.empty() && !gen::writePreviews(out, sheetDir, error)) {
        std::fprintf(stderr, "joyful_assetgen: %s\n", error.c_str());
        return 1;
    }
    if (!sheetDir.empty() && !sheet.write(sheetDir, error)) {
        std::fprintf(stderr, "joyful_assetgen: %s\n", error.c_str());
        return 1;
    }
    gen::closeFonts();
    std::printf("joyful_assetgen: %d pictures in %s\n", written, out.c_str());
    return 0;
}
