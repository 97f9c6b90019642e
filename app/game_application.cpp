#include "app/game_application.h"

#include "app/game_state.h"
#include "app/grown_up_gate.h"
#include "app/host_answers.h"
#include "app/kept_settings.h"
#include "app/routes.h"
#include "engine/app/director.h"

using engine::director;

// The host may call in as soon as the application exists (on Android
// before the launch), so the game's answers are installed here.
GameApplication::GameApplication() { InstallHostAnswers(); }

GameApplication::~GameApplication() {
    // The audio engine goes with the application object.
    director().audio().reset();
}

engine::GLContextAttrs GameApplication::glContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    return attrs;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& dir = director();
    engine::View* view = dir.getView();
    if (!view) {
        view = dir.createView("saffronjoyfulday");
        dir.setView(view);
    }

    isIphone5 = true;
    // The engine draws no statistics over the game and only ever in 2D, so
    // there is neither an overlay to turn off nor a projection to choose.
    dir.setAnimationInterval(1.0 / 60);

    // Only a strictly wider window is landscape; the design is stretched to
    // the whole window (exact fit).
    const engine::Size frame = view ? view->frameSize() : engine::Size{1024, 768};
    if (frame.width > frame.height) {
        dir.setDesignResolution(1024, 768);
    } else {
        dir.setDesignResolution(768, 1024);
    }

    // Shared with the host, which may overwrite it; the game never reads it.
    dir.store().setFloatForKey("AdScaleRatio", 1.0f);
    dir.store().flush();

    // The sound switch and the page of the level screen as the player left
    // them; with the sound off the music starts inaudible.
    RestoreKeptSettings();
    // A launch starts with no gate up and none asked before.
    DropGrownUpGate();
    if (Music != 1) {
        dir.audio().setBackgroundMusicVolume(kSilentVolume);
        dir.audio().setEffectsVolume(kSilentVolume);
    }
    dir.audio().playBackgroundMusic("music.mp3", true);

    // The engine decodes the next scene's pictures while a screen is up.
    PrepareScenePictures();
    dir.runWithScene(FirstScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director& dir = director();
    dir.pause();
    dir.audio().pauseBackgroundMusic();
    dir.audio().pauseAllEffects();
    dir.audio().setBackgroundMusicVolume(kSilentVolume);
    dir.audio().setEffectsVolume(kSilentVolume);
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director& dir = director();
    dir.resume();
    dir.audio().resumeBackgroundMusic();
    dir.audio().resumeAllEffects();
    if (Music == 1) {
        dir.audio().setBackgroundMusicVolume(1.0f);
        dir.audio().setEffectsVolume(1.0f);
    }
}
