// The three front ends of the same frame loop. The window one shows the game
// in an SDL window (mouse as touch, Escape as back, focus loss as
// background); the headless one has no window and no sound device, advances
// the virtual clock by exactly one frame per call and draws in software only
// when a picture is asked for; the web one (browser builds) draws into the
// page's canvas, driven by the browser's animation frames.
//
// Threads: main thread only, except shownPart(), framedViewport() and
// windowToDesign(), which are arithmetic (shownPart() calls the `frame` it is
// given) and may be called from any thread. A front end is made, driven frame
// by frame and destroyed on the thread that runs the frames, the one SDL's
// video and events belong to (the page's is the browser's only thread). The
// window front end opens the sound device, whose mixing runs on SDL's audio
// thread, and starts the texture cache's decoding worker; neither runs game
// code.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/platform/viewport.h"

namespace engine {

// Which part of a design of the given size (design points) a window or a
// page shows: a game whose screens leave a band of the design empty (kept
// for a phone's banner advertisement) frames only its content. None: the
// whole design.
using DesignFrame = std::function<Rect(Size design)>;

// The part of `design` a front end with `frame` shows (the whole design for
// none, or for an empty rectangle). This, framedViewport() and
// windowToDesign() may be called from any thread.
Rect shownPart(const DesignFrame& frame, Size design);
// Its viewport in a window of `window` pixels: for a fixed orientation the
// largest centred rectangle of the shown part of that orientation's design
// (known before the game sets its design); Auto: the whole window.
PixelRect framedViewport(Orientation orientation, Size window, const DesignFrame& frame);

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual bool headless() const = 0;
    // Window size in pixels.
    virtual Size windowSize() const = 0;
    // The part of the window that shows the game, in window pixels; the
    // rest are bars that take no touches.
    virtual PixelRect viewport() const { return viewportFor(Orientation::Auto, windowSize()); }
    // The rectangle of the design the viewport shows (design points): the
    // whole design unless the front end frames only the game's content.
    virtual Rect shownArea() const;
    // One frame: platform events, director step, drawing (not headless,
    // where only a shot draws).
    virtual void frame() = 0;
    // False once the director ended or the window was closed.
    virtual bool running() const = 0;
    // Draws the current frame in software and saves it as PNG; false when
    // no picture was written (a failed write is logged by the canvas).
    virtual bool saveShot(const std::string& path) = 0;
    // Fullscreen on or off, as F11 switches it in the window; nothing where
    // there is no window.
    virtual void switchFullscreen() {}
};

// Installs the view factory, the audio backend and the clock for the log.
// The view's frame is the viewport, so with a fixed orientation the game
// gets that orientation's design whatever the window's shape. With a
// `frame` its pictures show only that part of the design (as a window
// without a banner shows it).
// With `bleed` its pictures show the scene's backdrop past the viewport to
// the window's edges, as a window and the page do (else black bars).
std::unique_ptr<FrontEnd> makeHeadlessFrontEnd(Size windowPixels, Orientation orientation = Orientation::Auto,
                                               DesignFrame frame = nullptr, bool bleed = false);

// Why a window front end could not be made.
enum class WindowFailure { None, NoDisplay };

// Null when the video system cannot start (no display reachable): `failure`
// then says so and the reason is in `detail`. The window opens when the
// game asks the director for its view. A window size of 0 × 0 opens the
// largest window of the design's ratio that fits the display's usable area.
// Without a sound device the game runs silent and `noSound` is set.
struct WindowSettings {
    Size pixels{0, 0};
    Orientation orientation = Orientation::Auto;
    std::string title = "Saffron Joyful Day";
    std::string iconFile;  // PNG; empty or unreadable: the system's default icon
    DesignFrame frame;     // the part of the design the window shows; none: all of it
};
struct WindowStart {
    std::unique_ptr<FrontEnd> frontEnd;
    WindowFailure failure = WindowFailure::None;
    bool noSound = false;
    std::string detail;  // what SDL said
};
WindowStart startWindowFrontEnd(const WindowSettings& settings);
// The same with the reasons printed on standard error (tests, tools).
std::unique_ptr<FrontEnd> makeWindowFrontEnd(Size windowPixels, Orientation orientation = Orientation::Auto);

// The browser front end (web builds only): the game draws into the page's
// canvas of `canvasPixels`, the page's mouse and touch are the touch, a hidden
// page is the background. `fast` runs the virtual clock as fast as it can, as
// headless does, drawing only now and then so the page shows progress.
// `software` draws with SDL's software renderer (the headless pictures'
// renderer, pixel for pixel) instead of WebGL.
// With a `frame` the canvas shows only that part of the design. The game's
// picture is the largest centred rectangle of that part of `orientation`'s
// design in the canvas (framedViewport; Auto: the whole canvas), and the
// scene's backdrop goes on beside it to the canvas's edges.
std::unique_ptr<FrontEnd> makeWebFrontEnd(Size canvasPixels, bool fast, bool software = false,
                                          DesignFrame frame = nullptr, Orientation orientation = Orientation::Auto);
// Drives a web front end from the browser's animation frames: before every
// frame `beforeFrame` runs (false stops the loop), then the frame; `stopped`
// runs once when the loop stops (the game or the script ended). Returns at
// once; the browser calls back.
void runBrowserLoop(FrontEnd& frontEnd, std::function<bool()> beforeFrame, std::function<void()> stopped);
// The page gave the canvas another size in pixels (a turned phone, a
// resized window, another pixel ratio): the next frame is drawn at it.
void setBrowserCanvas(FrontEnd& frontEnd, Size canvasPixels);
// Leaves fast mode: from now on the virtual clock follows the wall clock.
void setBrowserLoopRealTime(FrontEnd& frontEnd);
// The page went to the background (hidden, frozen or left: true) or came
// back; the application hears of each change once.
void setBrowserBackground(FrontEnd& frontEnd, bool background);

// Converts a window pixel position (origin top-left) to design points,
// the design stretched over the whole window.
Vec2 windowToDesign(Vec2 pixel, Size window, Size design);

}  // namespace engine
