#include "desktop/desktop_host.h"

#include <algorithm>
#include <iterator>

#include "bridge/bridge_class.h"
#include "bridge/entry_points.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/platform/front_end.h"

namespace desktop {

namespace {
constexpr const char* kTitle = "Saffron Joyful Day";
// Replies due within this much of a frame's time run in that frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

DesktopHost::DesktopHost(engine::FrontEnd* ui, double interstitialDelay, double videoDelay)
    : ui_(ui), interstitialDelay_(interstitialDelay), videoDelay_(videoDelay) {}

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
    after(0, [this, text] { ui_->message(kTitle, text); });
}

void DesktopHost::after(double delay, std::function<void()> run) {
    if (delay < 0) return;
    replies_.push_back({engine::director().clockTime() + delay, std::move(run)});
}

void DesktopHost::handle(HostMethodId method, const std::string* argument) {
    switch (method) {
    case HostMethodId::RequestNewInterstitial:
        after(interstitialDelay_, [] { entry::callCheckFullScreenAdStatus(); });
        return;
    case HostMethodId::RequestNewRewardedVideo:
        after(videoDelay_, [] { entry::callCheckRewardedVideoAdStatus(); });
        return;
    case HostMethodId::ShowRewardedVideo:
        // The video is "watched" to the end and closed.
        after(videoDelay_, [] {
            entry::callSetRewardedVideoClosed(true);
            entry::callSetRewardedVideoCompleted(true);
        });
        return;
    case HostMethodId::ExitGamePopup:
    case HostMethodId::ExitGameAdPopup:
        // Headless nobody answers; a script confirms with `host callBackOnKeyBack`.
        if (windowed()) {
            after(0, [this] {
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

void DesktopHost::tick(double clock) {
    // A reply may call into the game, which may ask the host again: take the
    // due replies out first, then run them.
    std::vector<Reply> due;
    auto it = std::stable_partition(replies_.begin(), replies_.end(),
                                    [clock](const Reply& r) { return r.due > clock + kTimeEpsilon; });
    std::move(it, replies_.end(), std::back_inserter(due));
    replies_.erase(it, replies_.end());
    for (Reply& reply : due) reply.run();
}

}  // namespace desktop
