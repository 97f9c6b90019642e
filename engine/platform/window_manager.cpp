#include "engine/platform/window_manager.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(JOYFUL_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(JOYFUL_X11)
namespace {

// A window manager that follows the desktop's conventions names its own
// check window in the root window's _NET_SUPPORTING_WM_CHECK, and that
// window names itself again; a manager that has gone leaves a stale name.
bool caughtError = false;
int catchError(Display*, XErrorEvent*) {
    caughtError = true;
    return 0;
}

// The check window the property of `window` names, or 0.
::Window checkWindowOf(Display* display, ::Window window, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return named;
}

bool x11ManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;  // no client ever named it
    const ::Window named = checkWindowOf(display, DefaultRootWindow(display), check);
    if (named == 0) return false;
    // A stale name refers to a window that is gone: the error is caught,
    // not fatal.
    XSync(display, False);
    caughtError = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(catchError);
    const ::Window again = checkWindowOf(display, named, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !caughtError && again == named;
}

}  // namespace
#endif

bool windowManagerRuns(SDL_Window* window) {
    if (!window) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(JOYFUL_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) return x11ManagerRuns(info.info.x11.display);
#endif
    return true;
}

}  // namespace engine
