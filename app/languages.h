// The languages the game shows its words in, as plain rows the asset
// generator reads too (it draws every picture with words once per
// language, in the language's script and font).
//
// A picture with words has one version per language: the English one under
// its own name in the assets folder, every other one under the same name in
// lang/CODE/ (lang/hi/LevelText1.png). The generator lists those names in
// lang/pictures.txt; the game reads the list and asks for the pictures by
// their names as always, and the engine reads the version of the language
// shown (engine::FileSystem::setVariant).
#pragma once

#include <cstdio>
#include <string>

struct Language {
    const char* code;    // ISO 639-1: what --language, the page's lang= and the event log say
    const char* name;    // the language's own name, in its own script (the title's row of names)
    const char* script;  // ISO 15924 tag the words are shaped as
    const char* font;    // stem of its Noto font files ("" for English: the pictures' Latin font)
};

// English first: the language of every picture's own name and of the game
// when nothing else fits. A kept choice is its place in this table, so a new
// language only ever goes at the end.
inline constexpr Language kLanguages[] = {
    {"en", "English", "Latn", ""},
    {"hi", "\u0939\u093f\u0928\u094d\u0926\u0940", "Deva", "NotoSansDevanagari"},                  // हिन्दी
    {"bn", "\u09ac\u09be\u0982\u09b2\u09be", "Beng", "NotoSansBengali"},                             // বাংলা
    {"mr", "\u092e\u0930\u093e\u0920\u0940", "Deva", "NotoSansDevanagari"},                          // मराठी
    {"te", "\u0c24\u0c46\u0c32\u0c41\u0c17\u0c41", "Telu", "NotoSansTelugu"},                        // తెలుగు
    {"ta", "\u0ba4\u0bae\u0bbf\u0bb4\u0bcd", "Taml", "NotoSansTamil"},                               // தமிழ்
};
inline constexpr int kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

// Where the versions of the pictures with words are: kLanguageFolder + code + "/".
inline constexpr const char* kLanguageFolder = "lang/";
// The names of the pictures with words, one a line.
inline constexpr const char* kWordedPicturesList = "lang/pictures.txt";

// The title's language button and the row it opens: one picture per
// language with its name ("Language_hi.png"), the same in every language.
inline constexpr const char* kLanguageButtonPicture = "Language.png";
inline constexpr const char* kLanguageRowPicture = "Language_row.png";
inline constexpr const char* kLanguageNamePattern = "Language_%s.png";
// The name's picture of a language code: "Language_hi.png" for "hi".
inline std::string LanguageNamePicture(const char* code) {
    char name[64];
    std::snprintf(name, sizeof name, kLanguageNamePattern, code);
    return name;
}
