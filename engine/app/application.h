// The game's entry into the engine: one Application object whose hooks the
// front end calls (surface attributes, launch, background, foreground).
//
// Threads: main thread only. The front ends call the hooks on the thread that
// runs the frames; a host on another thread reaches the game through the
// director's runOnMainThread, never through these.
#pragma once

namespace engine {

// Bits per channel, depth and stencil bits and multisampling samples of the
// GL drawing surface.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Asked by the window and page front ends before they make the window;
    // SDL makes its GL context with it (engine/platform/gl_surface.h).
    virtual GLContextAttrs glContextAttrs() { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Opens a web address; the desktop logs it (empty addresses open nothing).
    virtual bool openURL(const char* url);
};

}  // namespace engine
