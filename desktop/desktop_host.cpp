#include "desktop/desktop_host.h"

#include <ctime>

#include "bridge/bridge_class.h"
#include "bridge/entry_points.h"
#include "desktop/picture_saver.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/platform/front_end.h"

namespace desktop {

DesktopHost::DesktopHost(engine::FrontEnd* ui, double interstitialDelay, double videoDelay,
                         PicturesFolder picturesFolder)
    : ui_(ui), replies_(interstitialDelay, videoDelay), picturesFolder_(std::move(picturesFolder)) {
    // Filling in the default here lets savePicture call the function unchecked; an empty
    // std::function would throw.
    if (!picturesFolder_) picturesFolder_ = [] { return PlayersPicturesFolder(); };
}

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

// A null front end counts as headless. Each use of ui_ in a queued lambda is queued only after
// this check has passed.
bool DesktopHost::windowed() const { return ui_ && !ui_->headless(); }

// The message is captured by value, because the lambda runs after this call has returned.
void DesktopHost::say(const hostdialog::Message& message) {
    // Shown from the host's frame task, outside the game's own handlers.
    replies_.after(0, [this, message] { dialog_.show(ui_->shownArea(), message, {hostdialog::kOk}, nullptr); });
}

void DesktopHost::savePicture(const std::string& source) {
    const SavedPicture saved = SavePictureCopy(source, picturesFolder_(), std::time(nullptr));
    if (saved.ok()) {
        engine::eventLog().event("log picture saved as " + saved.path);
        dialog_.show(ui_->shownArea(), hostdialog::kSaved, {hostdialog::kOk}, nullptr);
        return;
    }
    engine::eventLog().event("log picture not saved: " + saved.why);
    sayNotSaved(saved.why);
}

void DesktopHost::sayNotSaved(const std::string& why) {
    dialog_.show(ui_->shownArea(), SaysDiskFull(why) ? hostdialog::kNoRoom : hostdialog::kNotSaved, {hostdialog::kOk},
                 nullptr);
}

void DesktopHost::sharedPictureNotWritten(const std::string& why) {
    // From the host's frame task, as the other dialogs: the game is inside its
    // share button's handler now.
    if (windowed()) replies_.after(0, [this, why] { sayNotSaved(why); });
}

void DesktopHost::handle(HostMethodId method, const std::string* argument) {
    // The advertisement network is faked as the table says; what the desktop
    // shows of each call is below.
    replies_.answer(method);
    switch (method) {
    case HostMethodId::RequestNewInterstitial:
    case HostMethodId::RequestNewRewardedVideo:
    case HostMethodId::ShowRewardedVideo:
        // Nothing is shown: the faked advertisement only reports back.
        return;
    case HostMethodId::ExitGamePopup:
    case HostMethodId::ExitGameAdPopup:
        // Headless nobody answers; a script confirms with `host callBackOnKeyBack`.
        if (windowed()) {
            replies_.after(0, [this] {
                dialog_.show(ui_->shownArea(), hostdialog::kLeave, {hostdialog::kYes, hostdialog::kNo},
                             [](int button) {
                                 if (button == 0) entry::callBackOnKeyBack();
                             });
            });
        }
        return;
    case HostMethodId::OpenShare:
        // The game has just written the screen's picture at its fixed name.
        if (windowed()) {
            replies_.after(0, [this] {
                savePicture(engine::FileSystem::instance().writableDirectory() + kSharedPictureName);
            });
        }
        return;
    case HostMethodId::SaveToGallary:
        if (windowed() && argument) replies_.after(0, [this, source = *argument] { savePicture(source); });
        return;
    case HostMethodId::MoreApps:
        if (windowed()) say(hostdialog::kMoreApps);
        return;
    case HostMethodId::RateUs:
        if (windowed()) say(hostdialog::kRate);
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
