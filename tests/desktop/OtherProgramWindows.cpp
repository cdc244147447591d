#include "tests/desktop/OtherProgramWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <utility>

// The X test extension's calls that the tests need (libXtst; its header is not installed).
extern "C" int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress, unsigned long delay);
extern "C" int XTestFakeMotionEvent(Display* display, int screen, int x, int y, unsigned long delay);
extern "C" int XTestFakeButtonEvent(Display* display, unsigned int button, Bool isPress, unsigned long delay);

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

std::vector<std::pair<unsigned long, std::string>> OtherProgramWindows::shownWindows() {
    std::vector<std::pair<unsigned long, std::string>> shown;
    if (display == nullptr) return shown;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x(display), DefaultRootWindow(x(display)), &root, &parent, &children, &count) == 0) return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x(display), children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
        std::string title = titleOf(x(display), children[i]);
        if (!title.empty()) shown.emplace_back(children[i], std::move(title));
    }
    if (children != nullptr) XFree(children);
    return shown;
}

unsigned long OtherProgramWindows::find(const std::string& title) {
    for (const auto& [window, shownTitle] : shownWindows()) {
        if (shownTitle == title) return window;
    }
    return 0;
}

std::vector<std::string> OtherProgramWindows::shownTitles() {
    std::vector<std::string> titles;
    for (auto& shown : shownWindows()) titles.push_back(std::move(shown.second));
    return titles;
}

bool OtherProgramWindows::shows(const std::string& title) {
    return find(title) != 0;
}

OtherProgramWindows::Placement OtherProgramWindows::placement(const std::string& title) {
    const Window window = find(title);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(x(display), window, &attributes) == 0) return {};
    Placement placed{0, 0, attributes.width, attributes.height};
    Window child = 0;
    XTranslateCoordinates(x(display), window, DefaultRootWindow(x(display)), 0, 0, &placed.x, &placed.y, &child);
    return placed;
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

bool OtherProgramWindows::pressKeys(const std::string& title, const std::vector<unsigned long>& keys) {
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

bool OtherProgramWindows::clickFromBottomRight(const std::string& title, int left, int up) {
    const Window window = find(title);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(x(display), window, &attributes) == 0) return false;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x(display), window, DefaultRootWindow(x(display)), attributes.width - left,
                          attributes.height - up, &rootX, &rootY, &child);
    XTestFakeMotionEvent(x(display), -1, rootX, rootY, CurrentTime);
    XSync(x(display), False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XTestFakeButtonEvent(x(display), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(display), 1, False, CurrentTime);
    XSync(x(display), False);
    return true;
}

}  // namespace desktoptest
