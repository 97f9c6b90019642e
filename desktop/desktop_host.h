// The host the game talks to on the desktop. It stands in for the Android
// host activity: every call is logged, advertisement requests are answered
// after configurable delays through the same entry points the real host
// calls (bridge/host_replies.h), and in the window the exit confirmation,
// the share, more apps and rating are dialogs of the game's own drawn over
// the running game (desktop/host_dialog.h). Share saves the picture into
// the player's pictures folder (desktop/picture_saver.h). Headless nothing
// is shown or saved: the log holds the call.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "bridge/host_calls.h"
#include "bridge/host_replies.h"
#include "desktop/host_dialog.h"

namespace engine {
class FrontEnd;
}

namespace desktop {

class DesktopHost : public bridge::HostCalls {
public:
    // Where shared pictures go (the player's pictures folder, asked anew for
    // every picture; empty: nowhere).
    using PicturesFolder = std::function<std::string()>;

    // Delays in seconds of driver time; a negative delay never answers.
    // `ui` shows the dialogs; with a headless front end none is shown.
    DesktopHost(engine::FrontEnd* ui, double interstitialDelay, double videoDelay,
                PicturesFolder picturesFolder = nullptr);

    bool call(HostMethodId method) override;
    bool callWithString(HostMethodId method, const std::string& argument) override;

    // Runs the replies that are due at driver time `clock` (called once per
    // frame on the main thread, from the host's frame task).
    void tick(double clock) override { replies_.tick(clock); }
    std::size_t pendingReplies() const { return replies_.pending(); }

    // The dialog shown over the game (tests answer it as a player would).
    const HostDialog& dialog() const { return dialog_; }
    // While a dialog is up the game shows no idle hint.
    bool showsDialog() const override { return dialog_.shown(); }
    // The game's picture could not be written: in the window the player is
    // told the share failed (the log already says why).
    void sharedPictureNotWritten(const std::string& why) override;

private:
    void handle(HostMethodId method, const std::string* argument);
    bool windowed() const;
    // Shows a message with one button, from the host's frame task.
    void say(const hostdialog::Message& message);
    // Saves the picture file `source` into the pictures folder and says so.
    void savePicture(const std::string& source);
    // Tells the player a share failed: a full disk, or anything else.
    void sayNotSaved(const std::string& why);

    engine::FrontEnd* ui_;
    bridge::HostReplies replies_;
    PicturesFolder picturesFolder_;
    HostDialog dialog_;
};

}  // namespace desktop
