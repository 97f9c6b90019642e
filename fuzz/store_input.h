// Key-value store files from anywhere: text that reads as preferences keeps
// every value through a write and a read, and a second write changes
// nothing; the file itself either opens with the same values (and survives
// a flush and a reopen) or is moved aside, leaving an empty store.
// Shared by the fuzz target and the tests that replay its inputs.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_check.h"

namespace fuzzing::store {

using Values = std::map<std::string, engine::KeyValueStore::Value>;

inline bool sameValue(const engine::KeyValueStore::Value& a, const engine::KeyValueStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (std::holds_alternative<bool>(a)) return std::get<bool>(a) == std::get<bool>(b);
    float x = std::get<float>(a), y = std::get<float>(b);
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
}

inline bool sameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !sameValue(i->second, j->second)) return false;
    return true;
}

inline std::string readText(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

inline bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// `directory` (ending with '/') is emptied and used for the store's file.
inline void checkInput(const uint8_t* data, size_t size, const std::string& directory) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    Values values;
    std::vector<std::string> others;
    const bool readable = engine::parsePreferences(text, values, &others);
    std::string written;
    if (readable) {
        written = engine::serializePreferences(values, &others);
        Values again;
        std::vector<std::string> againOthers;
        FUZZ_REQUIRE(engine::parsePreferences(written, again, &againOthers));
        FUZZ_REQUIRE(sameValues(values, again));
        FUZZ_REQUIRE(engine::serializePreferences(again, &againOthers) == written);
        // Written back, a file stays of the order of what was read: at worst
        // every character becomes an entity ("&quot;"), plus the fixed frame.
        FUZZ_REQUIRE(written.size() <= 6 * text.size() + 128);
    }

    const std::string path = directory + engine::KeyValueStore::kFileName;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        std::filesystem::remove(entry.path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(f != nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);

    engine::KeyValueStore store;
    store.open(path);
    if (readable) {
        FUZZ_REQUIRE(sameValues(store.values(), values));
        FUZZ_REQUIRE(readText(path) == text);
        FUZZ_REQUIRE(store.flush());
        FUZZ_REQUIRE(readText(path) == written);
        FUZZ_REQUIRE(std::filesystem::file_size(path, ec) == written.size());
        engine::KeyValueStore reopened;
        reopened.open(path);
        FUZZ_REQUIRE(sameValues(reopened.values(), values));
    } else {
        FUZZ_REQUIRE(store.values().empty());
        FUZZ_REQUIRE(!exists(path));
        FUZZ_REQUIRE(readText(path + ".corrupt") == text);
    }
}

}  // namespace fuzzing::store
