#include "desktop/desktop_host.h"

#include "bridge/bridge_class.h"
#include "bridge/entry_points.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/platform/front_end.h"

namespace desktop {

namespace {
constexpr const char* kTitle = "Saffron Joyful Day";
}  // namespace

DesktopHost::DesktopHost(engine::FrontEnd* ui, double interstitialDelay, double videoDelay)
    : ui_(ui), replies_(interstitialDelay, videoDelay) {}

bool DesktopHost::call(HostMethodId method) {
    engine::eventLog().event(bridge::hostCallEvent(method));
    handle(method, nullptr);
    return true;
}

bool DesktopHost::callWithString(HostMethodId method, const std::string& argument) {
    engine::eventLog().event(bridge::hostCallEvent(method, &argument));
    handle(method, &argument);
    return true;
}

bool DesktopHost::windowed() const { return ui_ && !ui_->headless(); }

void DesktopHost::say(const std::string& text) {
    if (!windowed()) return;
    // Shown from the frame hook, outside the game's own handlers.
    replies_.after(0, [this, text] { ui_->message(kTitle, text); });
}

void DesktopHost::handle(HostMethodId method, const std::string* argument) {
    switch (method) {
    case HostMethodId::RequestNewInterstitial:
        replies_.interstitialRequested();
        return;
    case HostMethodId::RequestNewRewardedVideo:
        replies_.rewardedVideoRequested();
        return;
    case HostMethodId::ShowRewardedVideo:
        replies_.rewardedVideoShown();
        return;
    case HostMethodId::ExitGamePopup:
    case HostMethodId::ExitGameAdPopup:
        // Headless nobody answers; a script confirms with `host callBackOnKeyBack`.
        if (windowed()) {
            replies_.after(0, [this] {
                if (ui_->confirm(kTitle, "Do you want to leave the game?")) entry::callBackOnKeyBack();
            });
        }
        return;
    case HostMethodId::OpenShare:
        say("Would share the picture " + engine::FileSystem::instance().writableDirectory() + kSharedPictureName +
            ".");
        return;
    case HostMethodId::MoreApps:
        say("Would open the store page with more apps.");
        return;
    case HostMethodId::RateUs:
        say("Would open the game's store page to rate it.");
        return;
    case HostMethodId::SaveToGallary:
        say("Would save " + (argument ? *argument : std::string()) + " to the gallery.");
        return;
    case HostMethodId::RequestBannerAd:
    case HostMethodId::ShowBannerAd:
    case HostMethodId::HideBannerAd:
    case HostMethodId::ShowFullScreenAd:
        // Banners and showing interstitials are only logged.
        return;
    }
}

}  // namespace desktop
