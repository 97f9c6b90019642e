/*
 * Picks one row of the language table and points the engine's file system at that row's pictures.
 * The launch leaves its wishes in file-level variables, which the start then weighs against the
 * store. Whatever the source, the choice goes through one function that checks the index, switches
 * the pictures and logs the code. Keeping the choice is a separate step, so a language merely
 * shown is not stored.
 */
#include "app/language.h"

#include <cctype>
#include <cmath>
#include <set>

#include "app/languages.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/store/key_value_store.h"

using engine::director;

namespace {

std::string requestedOption;
std::vector<std::string> systemLocales;
int shown = 0;

// The names of the pictures with words, read once from each assets folder.
const std::set<std::string>& WordedPictures() {
    static std::set<std::string> names;
    static std::string readFrom;
    static bool read = false;
    const std::string& folder = engine::FileSystem::instance().assetsDirectory();
    // The flag is needed beside the folder name, because an empty folder name would match the
    // initial value before anything was read.
    if (read && readFrom == folder) return names;
    // Marked before the read, so a missing list is logged once per folder and not tried again at
    // each language change.
    read = true;
    readFrom = folder;
    names.clear();
    std::vector<unsigned char> bytes;
    if (!engine::FileSystem::instance().readAsset(kWordedPicturesList, bytes)) {
        engine::eventLog().missing(kWordedPicturesList);
        return names;
    }
    for (std::string& name : WordedPictureNames(bytes)) names.insert(std::move(name));
    return names;
}

// The kept choice, or -1 when none is kept (or it names no language).
int KeptLanguage() {
    const engine::KeyValueStore& store = director().store();
    if (!store.values().count(kLanguageKey)) return -1;
    const float kept = store.getFloatForKey(kLanguageKey, -1.0f);
    // The value must be a whole index below the table's size, checked as a float before the cast;
    // NaN fails the negated test.
    if (!(kept >= 0.0f) || kept != std::floor(kept) || kept >= static_cast<float>(kLanguageCount)) return -1;
    return static_cast<int>(kept);
}

}  // namespace

std::vector<std::string> WordedPictureNames(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> names;
    std::string line;
    for (unsigned char c : bytes) {
        // Both characters end a line and empty lines are dropped, so "\r\n" yields one name, not
        // two.
        if (c == '\n' || c == '\r') {
            if (!line.empty()) names.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // The last name may have no line break after it.
    if (!line.empty()) names.push_back(line);
    return names;
}

int FindLanguage(const std::string& locale) {
    // The language is the letters before the first '_', '-', '.' or '@'.
    std::string code;
    for (char c : locale) {
        // "hi_IN.UTF-8" stops at the underscore with "hi", while "h1" meets a digit first and
        // gives -1.
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        if (!std::isalpha(static_cast<unsigned char>(c))) return -1;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return i;
    return -1;
}

void RequestLanguage(const std::string& option, const std::vector<std::string>& system) {
    requestedOption = option;
    systemLocales = system;
}

void StartLanguage() {
    int chosen = requestedOption.empty() ? -1 : FindLanguage(requestedOption);
    // An explicit option the table lacks skips the kept choice and the system's locales too, and
    // ends at English, index 0.
    if (chosen < 0 && requestedOption.empty()) chosen = KeptLanguage();
    if (chosen < 0 && requestedOption.empty())
        for (const std::string& locale : systemLocales)
            if ((chosen = FindLanguage(locale)) >= 0) break;
    ShowLanguage(chosen < 0 ? 0 : chosen);
}

int CurrentLanguage() { return shown; }

const char* CurrentLanguageCode() { return kLanguages[shown].code; }

bool ShowLanguage(int index) {
    if (index < 0 || index >= kLanguageCount) return false;
    shown = index;
    engine::FileSystem& files = engine::FileSystem::instance();
    // Read in English too: the list is one of the launch's files (the
    // page's first pack holds what the launch reads).
    const std::set<std::string>& worded = WordedPictures();
    // English pictures lie under their own names, so index 0 clears the variant; "hi" reads the
    // listed names from "lang/hi/".
    if (index == 0) files.setVariant("", {});
    else files.setVariant(std::string(kLanguageFolder) + kLanguages[index].code + "/", worded);
    engine::eventLog().event(std::string("language ") + kLanguages[index].code);
    return true;
}

void KeepLanguage() {
    // With nothing valid kept this compares -1, so choosing English for the first time is still
    // written as 0.
    if (KeptLanguage() == shown) return;
    engine::KeyValueStore& store = director().store();
    store.setFloatForKey(kLanguageKey, static_cast<float>(shown));
    store.flush();
}
