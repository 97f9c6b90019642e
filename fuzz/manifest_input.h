// Asset folders from anywhere, through the asset manifest's check (what
// --check-assets prints): one file of the table holds the input (the first
// byte picks a picture, a particle list or a sound, and which one), the rest
// are absent. Every absent name is reported, the planted one at most, and
// an empty file always.
// Shared by the fuzz target and the tests that replay its inputs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/asset_manifest.h"
#include "fuzz/fuzz_check.h"

namespace fuzzing::manifest {

inline bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The table's names of one kind: 0 pictures, 1 particle lists, 2 sounds.
inline const std::vector<std::string>& namesOfKind(int kind) {
    static const std::vector<std::vector<std::string>> kinds = [] {
        std::vector<std::vector<std::string>> out(3);
        for (const std::string& name : AllAssetNames()) {
            if (endsWith(name, ".png")) out[0].push_back(name);
            else if (endsWith(name, ".plist")) out[1].push_back(name);
            else if (endsWith(name, ".mp3")) out[2].push_back(name);
        }
        return out;
    }();
    return kinds[size_t(kind)];
}

// `directory` (ending with '/') is emptied and used as the assets folder.
inline void checkInput(const uint8_t* data, size_t size, const std::string& directory) {
    if (size == 0) return;
    const std::vector<std::string>& names = namesOfKind(data[0] % 3);
    FUZZ_REQUIRE(!names.empty());
    const std::string name = names[(data[0] / 3) % names.size()];

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string path = directory + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(f != nullptr);
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    const std::vector<std::string> all = AllAssetNames();
    const std::vector<std::string> missing = MissingAssets(directory);
    const bool plantedMissing = std::find(missing.begin(), missing.end(), name) != missing.end();
    FUZZ_REQUIRE(missing.size() == all.size() - (plantedMissing ? 0 : 1));
    if (size == 1) FUZZ_REQUIRE(plantedMissing);
    // In table order, each name once.
    size_t at = 0;
    for (const std::string& m : missing) {
        while (at < all.size() && all[at] != m) ++at;
        FUZZ_REQUIRE(at < all.size());
        ++at;
    }
}

}  // namespace fuzzing::manifest
