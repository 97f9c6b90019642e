#include "bridge/entry_points.h"

#include "app/game_state.h"
#include "app/routes.h"
#include "bridge/bridge_class.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"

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
        director().replaceScene(LoadingScene(kTitleLevel, false), 1.0f);
    } else {
        director().replaceScene(LoadingScene(kLevelScreenLevel, true), 1.0f);
    }
}

void callOnLowMemory() { engine::TextureCache::instance().releaseForLowMemory(); }

}  // namespace entry
