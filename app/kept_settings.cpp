/*
 * Carries the sound switch, the last activity and the one-switch mode between the running game and
 * the key-value store. Keeping compares with the store first and flushes after a write. Routes
 * must be set before restoring, or the stored level counts as none.
 */
#include "app/kept_settings.h"

#include <cmath>

#include "app/focus.h"
#include "app/game_state.h"
#include "app/language.h"
#include "app/routes.h"
#include "engine/app/director.h"
#include "engine/store/key_value_store.h"

using engine::director;

namespace {

// The stored level, or 0 when there is none worth opening.
int StoredLevel() {
    const float stored = director().store().getFloatForKey(kLastPlayedLevelKey, 0.0f);
    // The negated test also turns away NaN, which fails every ordered comparison. The upper bound
    // keeps the cast in range, and 3.5 fails the floor test.
    if (!(stored >= 1.0f) || stored != std::floor(stored) || stored > 1000.0f) return 0;
    const int level = static_cast<int>(stored);
    return RoutesToActivity(level) ? level : 0;
}

}  // namespace

void RestoreKeptSettings() {
    Music = director().store().getBoolForKey(kSoundOnKey, true) ? 1 : 0;
    if (const int level = StoredLevel()) whichLevel = level;
    Focus().Reset();
    Focus().SetOneSwitch(director().store().getBoolForKey(kOneSwitchKey, false));
    StartLanguage();
}

void KeepOneSwitch(bool on) {
    Focus().SetOneSwitch(on);
    engine::KeyValueStore& store = director().store();
    // A missing key counts as a change, so a first choice is written whatever its value.
    if (store.values().count(kOneSwitchKey) && store.getBoolForKey(kOneSwitchKey) == on) return;
    store.setBoolForKey(kOneSwitchKey, on);
    store.flush();
}

void KeepSoundSwitch() {
    engine::KeyValueStore& store = director().store();
    const bool on = Music == 1;
    if (store.values().count(kSoundOnKey) && store.getBoolForKey(kSoundOnKey) == on) return;
    store.setBoolForKey(kSoundOnKey, on);
    store.flush();
}

void KeepLastPlayedLevel() {
    // The title's level 0 is no activity, so being there leaves the kept level alone.
    if (!RoutesToActivity(whichLevel) || StoredLevel() == whichLevel) return;
    engine::KeyValueStore& store = director().store();
    store.setFloatForKey(kLastPlayedLevelKey, static_cast<float>(whichLevel));
    store.flush();
}
