#include "bridge/bridge_class.h"

#include "bridge/host_calls.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/render_canvas.h"
#include "engine/scene/node.h"

using engine::director;

namespace {

// A host call; without a host, or when the host cannot answer the method,
// the call is a no-op.
void CallHost(HostMethodId id) {
    if (bridge::HostCalls* host = bridge::hostCalls()) host->call(id);
}

void CallHostWithString(HostMethodId id, const std::string& argument) {
    if (bridge::HostCalls* host = bridge::hostCalls()) host->callWithString(id, argument);
}

void StoreFlag(const char* key, bool value) {
    // Flushed at once, so a cleared flag is written out before the host call that follows it in
    // the request functions.
    director().store().setBoolForKey(key, value);
    director().store().flush();
}

// A flag that was never stored reads as false, the same as one that was cleared.
bool ReadFlag(const char* key) { return director().store().getBoolForKey(key, false); }

}  // namespace

void BridgeClass::requestBannerAd() { CallHost(HostMethodId::RequestBannerAd); }

void BridgeClass::showBannerAd() { CallHost(HostMethodId::ShowBannerAd); }

void BridgeClass::hideBannerAd() { CallHost(HostMethodId::HideBannerAd); }

void BridgeClass::requestFullScreenAd() {
    StoreFlag(kFullScreenAdStatusKey, false);
    CallHost(HostMethodId::RequestNewInterstitial);
}

void BridgeClass::showFullScreenAd() { CallHost(HostMethodId::ShowFullScreenAd); }

bool BridgeClass::checkFullScreenAdStatus() { return ReadFlag(kFullScreenAdStatusKey); }

void BridgeClass::requestRewardedVideo() {
    // Cleared before the call, not after: a host that reported success during the call would
    // otherwise have its true overwritten.
    StoreFlag(kRewardedVideoAdStatusKey, false);
    CallHost(HostMethodId::RequestNewRewardedVideo);
}

void BridgeClass::showRewardedVideo() {
    // Two separate flags, so the caller can tell a video that was merely closed from one that was
    // completed.
    StoreFlag(kVideoClosedKey, false);
    StoreFlag(kVideoCompletedKey, false);
    CallHost(HostMethodId::ShowRewardedVideo);
}

bool BridgeClass::checkRewardedVideoAdStatus() { return ReadFlag(kRewardedVideoAdStatusKey); }

void BridgeClass::setRewardedVideoClosed() { StoreFlag(kVideoClosedKey, true); }

void BridgeClass::setRewardedVideoCompleted() { StoreFlag(kVideoCompletedKey, true); }

bool BridgeClass::checkRewardedVideoClosed() { return ReadFlag(kVideoClosedKey); }

bool BridgeClass::checkRewardedVideoCompleted() { return ReadFlag(kVideoCompletedKey); }

void BridgeClass::shareImage() {
    const engine::Size design = director().getDesignSize();
    const int width = static_cast<int>(design.width);
    const int height = static_cast<int>(design.height);
    engine::RenderCanvas canvas(width, height);

    // The picture shows the whole screen unfitted vertically; the scene's
    // own scale comes back afterwards.
    engine::Scene* scene = director().getRunningScene();
    const float savedScaleY = scene ? scene->getScaleY() : 1.0f;
    if (scene) scene->setScaleY(1.0f);
    canvas.begin();
    if (scene) canvas.visit(scene);
    canvas.end();
    if (scene) scene->setScaleY(savedScaleY);

    const std::string path = engine::FileSystem::instance().writableDirectory() + kSharedPictureName;
    // A picture that was not written (the canvas logs why) is not handed to
    // the host: it would share an old picture or none. The host hears that
    // the share failed instead, so the player is not left without an answer.
    std::string why;
    if (!canvas.saveToFile(path, &why)) {
        if (bridge::HostCalls* host = bridge::hostCalls()) host->sharedPictureNotWritten(why);
        return;
    }
    engine::eventLog().eventf("log %s", path.c_str());
    CallHost(HostMethodId::OpenShare);
}

void BridgeClass::saveToGallary(std::string path) { CallHostWithString(HostMethodId::SaveToGallary, path); }

void BridgeClass::moreApps() { CallHost(HostMethodId::MoreApps); }

void BridgeClass::rateUs() { CallHost(HostMethodId::RateUs); }

void BridgeClass::privacyPolicy() {
    const char* url = JOYFUL_PRIVACY_URL;
    // An empty address makes this a no-op, as does a missing Application.
    if (url[0] == '\0') return;
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(url);
}

void BridgeClass::exitGamePopup() { CallHost(HostMethodId::ExitGamePopup); }

void BridgeClass::exitGameAdPopup() { CallHost(HostMethodId::ExitGameAdPopup); }
