// The generator's non-picture outputs: particle property lists, sounds and
// the reviewers' contact sheets.
#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace gen {

// Writes the particle property lists; their textures must already be in
// `dir`, embedded-only ones in `workDir`.
bool writeParticleFiles(const std::string& dir, const std::string& workDir, std::string& error);

// Synthesises every sound at its loudness into `workDir` as WAV and encodes it with `lame`
// into `dir` as MP3.
bool writeSounds(const std::string& dir, const std::string& workDir, const std::string& lame, std::string& error);

// Contact sheets: thumbnails with names, a few sheets per group.
class ContactSheet {
public:
    void add(const std::string& group, const std::string& name, SDL_Surface* picture);
    bool write(const std::string& dir, std::string& error);
    ~ContactSheet();

private:
    struct Entry {
        std::string group, name;
        SDL_Surface* thumb;
        int width, height;
    };
    std::vector<Entry> entries_;
};

// Layout previews of every scene, composed from the picture files in
// `assetsDir`, written to `dir`.
bool writePreviews(const std::string& assetsDir, const std::string& dir, std::string& error);

// PNG file bytes, written with the same encoder as the picture files.
bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace gen
