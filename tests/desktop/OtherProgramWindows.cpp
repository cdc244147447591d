#include "tests/desktop/OtherProgramWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

// The X test extension's one call that the tests need (libXtst; its header is not installed).
extern "C" int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress, unsigned long delay);

namespace desktoptest {
namespace {
Display* x(void* display) {
    return static_cast<Display*>(display);
}

// The other program may destroy a window between the listing of the root's children and a question
// about one of them: Xlib's own handler would end the test for that, so a vanished window is only
// passed over (the call about it answers 0). Other errors go to the handler that was installed before.
XErrorHandler earlierHandler = nullptr;

int passOverVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return earlierHandler != nullptr ? earlierHandler(display, error) : 0;
}

std::string titleOf(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return {};
    std::string title(name);
    XFree(name);
    return title;
}
}  // namespace

OtherProgramWindows::OtherProgramWindows() : display(XOpenDisplay(nullptr)) {
    earlierHandler = XSetErrorHandler(passOverVanishedWindows);
}

OtherProgramWindows::~OtherProgramWindows() {
    if (display != nullptr) XCloseDisplay(x(display));
    XSetErrorHandler(earlierHandler);
}

unsigned long OtherProgramWindows::find(const std::string& title) {
    if (display == nullptr) return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x(display), DefaultRootWindow(x(display)), &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x(display), children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
        if (titleOf(x(display), children[i]) == title) found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool OtherProgramWindows::shows(const std::string& title) {
    return find(title) != 0;
}

bool OtherProgramWindows::close(const std::string& title) {
    const Window window = find(title);
    if (window == 0) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x(display), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x(display), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x(display), window, False, NoEventMask, &event);
    XSync(x(display), False);
    return true;
}

bool OtherProgramWindows::pressKeys(const std::string& title, std::initializer_list<unsigned long> keys) {
    const Window window = find(title);
    if (window == 0) return false;
    XSetInputFocus(x(display), window, RevertToPointerRoot, CurrentTime);
    XSync(x(display), False);
    for (const unsigned long key : keys) {
        // A person's pace: the program sees each key after the one before has taken effect.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const unsigned int code = XKeysymToKeycode(x(display), key);
        XTestFakeKeyEvent(x(display), code, True, CurrentTime);
        XTestFakeKeyEvent(x(display), code, False, CurrentTime);
        XSync(x(display), False);
    }
    return true;
}

}  // namespace desktoptest
