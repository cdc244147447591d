#include "tests/desktop/OtherProgramWindows.h"

// Before X's headers, whose macros (None, Bool) would rename what the test framework declares.
#include "tests/app/ProgramRunSupport.h"

#include <wx/image.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace desktoptest {
namespace {
Display* x(void* display) {
    return static_cast<Display*>(display);
}

// The other program may hide or destroy a window between the listing of the root's children and a
// request about one of them (the server then drops what watched its drawing, and a hidden window has no
// picture to read): Xlib's own handler would end the test for that, so on the tests' own connections a
// window gone is only passed over (the call about it answers 0). Other errors, and those of the
// toolkit's connection in the same process, go to the handler that was installed before.
XErrorHandler earlierHandler = nullptr;
std::vector<Display*> ownConnections;
int damageErrors = -1;

int passOverVanishedWindows(Display* display, XErrorEvent* error) {
    const bool own = std::find(ownConnections.begin(), ownConnections.end(), display) != ownConnections.end();
    const bool gone = error->error_code == BadWindow || error->error_code == BadMatch ||
                      (damageErrors >= 0 && error->error_code == damageErrors + BadDamage);
    if (own && gone) return 0;
    return earlierHandler != nullptr ? earlierHandler(display, error) : 0;
}

bool viewable(Display* display, Window window, XWindowAttributes& attributes) {
    return window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The part of the screen where the window lies: left, top, width and height in the window's own
// coordinates and on the screen (x, y).
struct VisiblePart {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

VisiblePart visiblePart(Display* display, Window window, const XWindowAttributes& attributes) {
    VisiblePart part;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &part.x, &part.y, &child);
    part.left = std::max(0, -part.x);
    part.top = std::max(0, -part.y);
    part.width = std::min(attributes.width, DisplayWidth(display, DefaultScreen(display)) - part.x) - part.left;
    part.height = std::min(attributes.height, DisplayHeight(display, DefaultScreen(display)) - part.y) - part.top;
    part.x += part.left;
    part.y += part.top;
    return part;
}

// Whether the window holds more than a background: three colours at least, where the part of it on
// the screen shows (a window only the server drew has one colour; the screen's pattern beside it, two).
// With `asOnTheScreen`, also whether the screen shows it as the window holds it: the server may keep a
// window's drawing apart and put it on the screen when it is next idle.
bool holdsADrawing(Display* display, Window window, const XWindowAttributes& attributes, bool asOnTheScreen) {
    const VisiblePart part = visiblePart(display, window, attributes);
    if (part.width <= 0 || part.height <= 0) return false;
    const auto width = static_cast<unsigned int>(part.width);
    const auto height = static_cast<unsigned int>(part.height);
    XImage* held = XGetImage(display, window, part.left, part.top, width, height, AllPlanes, ZPixmap);
    XImage* shown = asOnTheScreen ? XGetImage(display, DefaultRootWindow(display), part.x, part.y, width, height,
                                              AllPlanes, ZPixmap)
                                  : nullptr;
    bool same = held != nullptr && (shown != nullptr || !asOnTheScreen);
    std::set<unsigned long> colours;
    constexpr unsigned long kColour = 0xFFFFFF;  // a window's picture may carry an alpha channel too
    for (int y = 0; same && y < part.height && (asOnTheScreen || colours.size() < 3); ++y) {
        for (int x = 0; same && x < part.width && (asOnTheScreen || colours.size() < 3); ++x) {
            const unsigned long colour = XGetPixel(held, x, y) & kColour;
            if (asOnTheScreen) same = (XGetPixel(shown, x, y) & kColour) == colour;
            if (colours.size() < 3) colours.insert(colour);
        }
    }
    if (held != nullptr) XDestroyImage(held);
    if (shown != nullptr) XDestroyImage(shown);
    return same && colours.size() >= 3;
}

// The root's children, bottom to top.
std::vector<Window> topLevelWindows(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return {};
    std::vector<Window> windows(children, children + count);
    if (children != nullptr) XFree(children);
    return windows;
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
    if (ownConnections.empty()) earlierHandler = XSetErrorHandler(passOverVanishedWindows);
    ownConnections.push_back(x(display));  // null without a display, which is never the errors' own
    int errorBase = 0;
    if (display != nullptr && XDamageQueryExtension(x(display), &damageEvents, &errorBase) != 0) {
        damageErrors = errorBase;
    } else {
        damageEvents = -1;
    }
}

OtherProgramWindows::~OtherProgramWindows() {
    if (display != nullptr) {
        forgetDrawing();
        XCloseDisplay(x(display));
    }
    ownConnections.erase(std::find(ownConnections.begin(), ownConnections.end(), x(display)));
    if (ownConnections.empty()) XSetErrorHandler(earlierHandler);
}

std::vector<std::pair<unsigned long, std::string>> OtherProgramWindows::shownWindows() {
    std::vector<std::pair<unsigned long, std::string>> shown;
    if (display == nullptr) return shown;
    for (const Window window : topLevelWindows(x(display))) {
        XWindowAttributes attributes;
        if (!viewable(x(display), window, attributes)) continue;
        std::string title = titleOf(x(display), window);
        if (!title.empty()) shown.emplace_back(window, std::move(title));
    }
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

void OtherProgramWindows::forgetDrawing() {
    if (damage != 0) XDamageDestroy(x(display), damage);
    damage = 0;
    watched = 0;
    drawnWhole = false;
    drew = false;
    XSync(x(display), False);
    XEvent event;
    while (damageEvents >= 0 && XCheckTypedEvent(x(display), damageEvents + XDamageNotify, &event)) {
    }
}

bool OtherProgramWindows::askToDraw(unsigned long window) {
    if (display == nullptr) return false;
    forgetDrawing();
    XWindowAttributes attributes;
    if (!viewable(x(display), window, attributes)) return false;
    watched = window;
    if (damageEvents < 0) return true;
    // Watched first, then exposed whole: the drawing that answers the exposure is told, and so is one
    // that was on its way. The server tells the whole window as drawn once as the watch begins, which
    // is forgotten.
    damage = XDamageCreate(x(display), window, XDamageReportBoundingBox);
    XSync(x(display), False);
    XEvent told;
    while (XCheckTypedEvent(x(display), damageEvents + XDamageNotify, &told)) {
    }
    XDamageSubtract(x(display), damage, 0, 0);
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = attributes.width;
    expose.xexpose.height = attributes.height;
    XSendEvent(x(display), window, False, ExposureMask, &expose);
    XSync(x(display), False);
    return true;
}

bool OtherProgramWindows::askToDraw(const std::string& title) {
    return askToDraw(find(title));
}

bool OtherProgramWindows::drewSinceAsked() {
    if (watched == 0 || drew) return drew;
    XWindowAttributes attributes;
    if (!viewable(x(display), watched, attributes)) return false;
    if (damageEvents >= 0 && !drawnWhole) {
        // The program draws a window whole when it is exposed whole (the server tells only the part on
        // the screen); a part drawn is a change on its way.
        const VisiblePart part = visiblePart(x(display), watched, attributes);
        XSync(x(display), False);
        XEvent event;
        while (XCheckTypedEvent(x(display), damageEvents + XDamageNotify, &event)) {
            const auto& drawn = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (drawn.drawable != watched) continue;
            drawnWhole = drawnWhole || (drawn.area.x <= part.left && drawn.area.y <= part.top &&
                                        drawn.area.x + drawn.area.width >= part.left + part.width &&
                                        drawn.area.y + drawn.area.height >= part.top + part.height);
        }
        if (!drawnWhole) return false;
    }
    // Drawn whole, it holds the program's drawing once the program has drawn over a background that the
    // server alone drew as the window was mapped.
    drew = holdsADrawing(x(display), watched, attributes, false);
    return drew;
}

bool OtherProgramWindows::screenShows(unsigned long window) {
    XWindowAttributes attributes;
    return display != nullptr && viewable(x(display), window, attributes) &&
           holdsADrawing(x(display), window, attributes, true);
}

bool OtherProgramWindows::screenShows(const std::string& title) {
    return screenShows(find(title));
}

bool OtherProgramWindows::drawn(const std::string& title, std::chrono::seconds wait) {
    // A toolkit may map a window small, unmap it and map it again at its size, or make it anew, as it
    // settles: the watch follows the window of that title that shows now, asking it afresh. A file
    // chooser of a sanitized build on a busy machine may take minutes to map again (it reads its icons
    // and the folder first), so the wait is longer than other waits.
    // An exposure that reaches the window while it is still settling may be answered by no drawing at
    // all, so a window that has not drawn within a few seconds is asked again. A toolkit's file chooser
    // was seen to answer no exposure at all once it had drawn itself: a window that has held a drawing
    // of its own (more than the background the server gives it) for as long as two asks took is taken as
    // drawn.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    constexpr auto kAskAgainAfter = std::chrono::seconds(5);
    auto askedAt = std::chrono::steady_clock::now();
    auto firstAskedAt = askedAt;
    for (;;) {
        const unsigned long shown = find(title);
        const auto now = std::chrono::steady_clock::now();
        if (shown != 0 && shown != watched) {
            if (askToDraw(shown)) askedAt = firstAskedAt = now;
        } else if (shown != 0 && now - askedAt > kAskAgainAfter) {
            if (askToDraw(shown)) askedAt = now;
        }
        if (shown != 0 && shown == watched) {
            if (drewSinceAsked()) return true;
            XWindowAttributes attributes;
            if (now - firstAskedAt > 2 * kAskAgainAfter && viewable(x(display), watched, attributes) &&
                holdsADrawing(x(display), watched, attributes, false))
                return true;
        }
        if (now > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

unsigned long OtherProgramWindows::shownMenu() {
    if (display == nullptr) return 0;
    Window menu = 0;
    // The last one that fits is the menu on top. The toolkit also maps a window that only takes input,
    // off the screen, while a menu is open.
    for (const Window window : topLevelWindows(x(display))) {
        XWindowAttributes attributes;
        if (!viewable(x(display), window, attributes) || !attributes.override_redirect) continue;
        const bool onTheScreen = attributes.x + attributes.width > 0 && attributes.y + attributes.height > 0;
        if (attributes.c_class == InputOutput && onTheScreen) menu = window;
    }
    return menu;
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
    return drawn(title) && typeInto(title, keys);
}

bool OtherProgramWindows::typeInto(const std::string& title, const std::vector<unsigned long>& keys) {
    const Window window = find(title);
    if (window == 0) return false;
    XSetInputFocus(x(display), window, RevertToPointerRoot, CurrentTime);
    XSync(x(display), False);
    // The program reads its keys in turn, however late: a key that opens a menu has taken effect before
    // the next is read (the open menu takes the keys that the window is given).
    for (const unsigned long key : keys) {
        const unsigned int code = XKeysymToKeycode(x(display), key);
        XTestFakeKeyEvent(x(display), code, True, CurrentTime);
        XTestFakeKeyEvent(x(display), code, False, CurrentTime);
        XSync(x(display), False);
    }
    return true;
}

bool OtherProgramWindows::clickFromBottomRight(const std::string& title, int left, int up) {
    if (!drawn(title)) return false;
    const Placement placed = placement(title);
    if (placed.width == 0) return false;
    // The server moves the pointer before it presses the button: the program sees them in that order.
    XTestFakeMotionEvent(x(display), -1, placed.x + placed.width - left, placed.y + placed.height - up, CurrentTime);
    XTestFakeButtonEvent(x(display), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(display), 1, False, CurrentTime);
    XSync(x(display), False);
    return true;
}

bool OtherProgramWindows::saveScreen(const std::string& pngPath) {
    if (display == nullptr) return false;
    Display* server = x(display);
    const int width = DisplayWidth(server, DefaultScreen(server));
    const int height = DisplayHeight(server, DefaultScreen(server));
    XImage* shown = XGetImage(server, DefaultRootWindow(server), 0, 0, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (shown == nullptr) return false;
    wxImage picture(width, height);
    unsigned char* rgb = picture.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, rgb += 3) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            rgb[0] = static_cast<unsigned char>(pixel >> 16);
            rgb[1] = static_cast<unsigned char>(pixel >> 8);
            rgb[2] = static_cast<unsigned char>(pixel);
        }
    }
    XDestroyImage(shown);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    return picture.SaveFile(wxString::FromUTF8(pngPath), wxBITMAP_TYPE_PNG);
}

}  // namespace desktoptest
