// What the game keeps between runs in the key-value store, beside the host's
// keys: the sound switch and the activity played last, so a player finds the
// sound as they left it and the level screen on that activity's page, and
// whether the game is played with one switch (app/focus.h), which a grown-up
// sets once (the desktop's --one-switch, or the host writing the key). All
// are read once at launch. Each is written (and flushed) only when it
// changes, so a run that changes neither writes nothing; entries of the
// host and of other keys stay as they are.
#pragma once

// bool: the sound switch (`Music`) is on. Absent: on, as a fresh game starts.
constexpr const char* kSoundOnKey = "SoundOn";
// float: the level number of the activity played last (a whole number from
// 1 to the number of activities). Absent or any other value: none, and the
// level screen opens on its first page.
constexpr const char* kLastPlayedLevelKey = "LastPlayedLevel";
// bool: the game is played with one switch. Absent: no.
constexpr const char* kOneSwitchKey = "OneSwitch";

// At launch, before the first scene: `Music`, `whichLevel` and the one
// switch from the store (the focus ring starts hidden), and the language
// shown (app/language.h: the kept choice is one of them).
void RestoreKeptSettings();
// Keeps the one switch on or off, and plays so from now on.
void KeepOneSwitch(bool on);
// Keeps the sound switch as `Music` holds it now.
void KeepSoundSwitch();
// Keeps `whichLevel` as the activity played last.
void KeepLastPlayedLevel();
