// The one object through which the engine hands control to the game: the
// surface attributes, the launch sequence, and pausing and resuming the game
// and its audio around the background.
#pragma once

#include "engine/app/application.h"

class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    engine::GLContextAttrs glContextAttrs() override;
};

// The volume both channels are held at while the game is silent: the
// smallest positive normal float (2^-126), not 0.
constexpr float kSilentVolume = 1.17549435e-38f;
