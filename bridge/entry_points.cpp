/*
 * Carries out what the host reports to the game. Some entry points write a value to the director's
 * store and flush it, others go to BridgeClass, the texture cache or the installed GameAnswers.
 * callEntryPoint() reaches the same functions by id, converting a double to the argument type each
 * one declares.
 */
#include "bridge/entry_points.h"

#include <climits>
#include <cmath>

#include "bridge/bridge_class.h"
#include "bridge/game_answers.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"

using engine::director;

namespace bridge {

namespace {
// Not owned here; null until the game installs its answers, so users test it before each call.
GameAnswers* gAnswers = nullptr;
}

void setGameAnswers(GameAnswers* answers) { gAnswers = answers; }

GameAnswers* gameAnswers() { return gAnswers; }

}  // namespace bridge

namespace entry {

void callSetAppType(int appType) {
    if (bridge::GameAnswers* game = bridge::gameAnswers()) game->setAppType(appType);
}

void callScaleMyView(float ratio) {
    director().store().setFloatForKey(kAdScaleRatioKey, ratio);
    director().store().flush();
}

void callCheckFullScreenAdStatus() {
    director().store().setBoolForKey(kFullScreenAdStatusKey, true);
    director().store().flush();
}

void callCheckRewardedVideoAdStatus() {
    director().store().setBoolForKey(kRewardedVideoAdStatusKey, true);
    director().store().flush();
}

void callSetRewardedVideoClosed(bool closed) {
    if (closed) BridgeClass::setRewardedVideoClosed();
}

void callSetRewardedVideoCompleted(bool completed) {
    if (completed) BridgeClass::setRewardedVideoCompleted();
}

void callBackOnKeyBack() {
    if (bridge::GameAnswers* game = bridge::gameAnswers()) game->backOnKeyBack();
}

void callOnLowMemory() { engine::TextureCache::instance().releaseForLowMemory(); }

}  // namespace entry

namespace {

// The range checks come before the cast because converting NaN or an out-of-range double to int is
// undefined. 2.9 gives 2, and 1e12 gives INT_MAX.
int toInt(double number) {
    if (std::isnan(number)) return 0;
    if (number <= INT_MIN) return INT_MIN;
    if (number >= INT_MAX) return INT_MAX;
    return static_cast<int>(number);
}

// The function pointer's type picks the overload, so the conversion follows the entry point's
// declaration without a lookup of its EntryArgument.
void callWithNumber(void (*function)(), double) { function(); }
void callWithNumber(void (*function)(int), double number) { function(toInt(number)); }
void callWithNumber(void (*function)(float), double number) { function(static_cast<float>(number)); }
void callWithNumber(void (*function)(bool), double number) { function(number != 0); }

}  // namespace

void callEntryPoint(EntryPointId id, double argument) {
    switch (id) {
#define JOYFUL_ENTRY_POINT_CALL(id, function, does, when) \
    case EntryPointId::id:                                \
        callWithNumber(entry::function, argument);        \
        return;
        // Expands to one case per row, so a new row is dispatched without an edit here.
        JOYFUL_ENTRY_POINTS(JOYFUL_ENTRY_POINT_CALL)
#undef JOYFUL_ENTRY_POINT_CALL
    }
}
