// The host the game talks to on the desktop. It stands in for the Android
// host activity: every call is logged, advertisement requests are answered
// after configurable delays through the same entry points the real host
// calls (bridge/host_replies.h), and in the window the exit dialog and the
// share and store buttons show real dialogs.
#pragma once

#include <cstddef>
#include <string>

#include "bridge/host_calls.h"
#include "bridge/host_replies.h"

namespace engine {
class FrontEnd;
}

namespace desktop {

class DesktopHost : public bridge::HostCalls {
public:
    // Delays in seconds of driver time; a negative delay never answers.
    // `ui` shows the dialogs; with a headless front end none is shown.
    DesktopHost(engine::FrontEnd* ui, double interstitialDelay, double videoDelay);

    bool call(HostMethodId method) override;
    bool callWithString(HostMethodId method, const std::string& argument) override;

    // Runs the replies that are due at driver time `clock` (called once per
    // frame on the main thread, from the director's frame hook).
    void tick(double clock) override { replies_.tick(clock); }
    std::size_t pendingReplies() const { return replies_.pending(); }

private:
    void handle(HostMethodId method, const std::string* argument);
    bool windowed() const;
    void say(const std::string& text);

    engine::FrontEnd* ui_;
    bridge::HostReplies replies_;
};

}  // namespace desktop
