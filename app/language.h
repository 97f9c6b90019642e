// The language the game shows: chosen at launch from the QA driver's
// --language (or the page's lang=), else the grown-up's kept choice, else
// the first of the system's preferred languages the game has, else English;
// changed on the title and kept in the store. Showing a language makes the
// engine read the pictures with words in that language's version and logs
// "language CODE".
//
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

// float: the chosen language's place in kLanguages (app/languages.h). Absent
// or any other value: none chosen, the system's language is shown.
constexpr const char* kLanguageKey = "Language";

// The place in kLanguages of a language code or a locale as systems write
// them ("hi", "hi_IN", "hi-IN", "hi_IN.UTF-8@x", any case); -1 when the game
// does not have it (or it is not a locale at all).
int FindLanguage(const std::string& locale);

// Before the launch: what the launch chooses from. `option` is --language's
// code ("" when not given: the kept choice or the system's then), `system`
// the system's preferred locales, most preferred first.
void RequestLanguage(const std::string& option, const std::vector<std::string>& system);

// At launch (with the other kept settings): chooses as above and shows it.
void StartLanguage();

// The language shown: its place in kLanguages and its code.
int CurrentLanguage();
const char* CurrentLanguageCode();

// Shows the language at that place (logged even when it is the one shown);
// false, and nothing changes, for a place the table does not have.
bool ShowLanguage(int index);

// The names of kWordedPicturesList's bytes, one a line (blank lines and
// carriage returns left out).
std::vector<std::string> WordedPictureNames(const std::vector<unsigned char>& bytes);

// Keeps the language shown as the grown-up's choice (written and flushed
// only when it changes).
void KeepLanguage();
