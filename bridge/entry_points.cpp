#include "bridge/entry_points.h"

#include <climits>
#include <cmath>

#include "app/game_state.h"
#include "bridge/bridge_class.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "screens/loading_screen.h"

using engine::director;

namespace entry {

void callSetAppType(int appType) {
    if (appType == 1) isAmazonApp = true;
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
    if (keyBackPopupAction == -1) {
        director().end(0);
    } else if (keyBackPopupAction == 0) {
        director().replaceScene(LoadingScreen::createScene(0, false), 1.0f);
    } else {
        director().replaceScene(LoadingScreen::createScene(20, true), 1.0f);
    }
}

void callOnLowMemory() { engine::TextureCache::instance().releaseForLowMemory(); }

}  // namespace entry

namespace {

int toInt(double number) {
    if (std::isnan(number)) return 0;
    if (number <= INT_MIN) return INT_MIN;
    if (number >= INT_MAX) return INT_MAX;
    return static_cast<int>(number);
}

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
        JOYFUL_ENTRY_POINTS(JOYFUL_ENTRY_POINT_CALL)
#undef JOYFUL_ENTRY_POINT_CALL
    }
}
