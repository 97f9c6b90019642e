// The host the game talks to on the desktop. It stands in for the Android
// host activity: every call is logged, advertisement requests are answered
// after configurable delays through the same entry points the real host
// calls, and in the window the exit dialog and the share and store buttons
// show real dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bridge/host_calls.h"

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
    void tick(double clock);
    size_t pendingReplies() const { return replies_.size(); }

private:
    struct Reply {
        double due;
        std::function<void()> run;
    };
    void handle(HostMethodId method, const std::string* argument);
    // Runs `run` once `delay` seconds have passed (never for a negative one).
    void after(double delay, std::function<void()> run);
    bool windowed() const;
    void say(const std::string& text);

    engine::FrontEnd* ui_;
    double interstitialDelay_;
    double videoDelay_;
    std::vector<Reply> replies_;
};

}  // namespace desktop
