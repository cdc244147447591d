#pragma once
// The windows of another program on the test's X server, as a person reaches them: found by their
// titles, closed with the close box, and given keys (through the server's test extension). A window that
// shows has not always drawn itself yet, and keys or clicks given to it then may go astray: the server
// tells when it has (through its damage extension).
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace desktoptest {

class OtherProgramWindows {
public:
    OtherProgramWindows();
    ~OtherProgramWindows();
    OtherProgramWindows(const OtherProgramWindows&) = delete;
    OtherProgramWindows& operator=(const OtherProgramWindows&) = delete;

    bool connected() const { return display != nullptr; }
    // Whether a shown top-level window has the title.
    bool shows(const std::string& title);
    // The titles of the shown top-level windows that have one.
    std::vector<std::string> shownTitles();
    // Where the window lies on the screen (left, top, width, height); all 0 when it does not show.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    Placement placement(const std::string& title);
    // Waits for the window to show and draw itself anew, as when it is uncovered (up to three minutes
    // unless told otherwise); false when it never did.
    bool drawn(const std::string& title, std::chrono::seconds wait = std::chrono::minutes(3));
    // The same in two steps, for a test whose own loop the window needs: asks the window (by title, or by
    // the X window) to draw itself anew, false when it does not show; then tells whether it has.
    bool askToDraw(const std::string& title);
    bool askToDraw(unsigned long window);
    bool drewSinceAsked();
    // Whether the screen shows the window's drawing (found by the X window or its title) as the window
    // holds it, for a picture of the screen: the server may put it there only when it is next idle.
    bool screenShows(unsigned long window);
    bool screenShows(const std::string& title);
    // The X window of a menu that shows over the windows (one no one manages), or 0.
    unsigned long shownMenu();

    // Asks the window to close, as its close box does; false when there is none.
    bool close(const std::string& title);
    // Gives the window the keyboard once it has drawn, then presses and releases each key (X key symbols)
    // in turn: the program takes them in that order, however late.
    bool pressKeys(const std::string& title, const std::vector<unsigned long>& keys);
    // The same without waiting for the window to draw: for a window of this process, which draws only
    // while its own loop runs (the caller has waited for it).
    bool typeInto(const std::string& title, const std::vector<unsigned long>& keys);
    // Saves what the whole screen shows as a PNG picture; false when it cannot.
    bool saveScreen(const std::string& pngPath);
    // Clicks the window, once it has drawn, at the point so far left of its right edge and up from its
    // bottom edge (where a message's first button sits), through the server's pointer.
    bool clickFromBottomRight(const std::string& title, int left, int up);

private:
    // Each shown top-level window that has a title, with it.
    std::vector<std::pair<unsigned long, std::string>> shownWindows();
    unsigned long find(const std::string& title);

    void forgetDrawing();

    void* display = nullptr;
    int damageEvents = -1;         // the first event number of the damage extension; -1 without it
    unsigned long watched = 0;     // the window asked to draw
    unsigned long damage = 0;      // what the server notes of its drawing
    bool drawnWhole = false;       // whether it has drawn its whole area since
    bool drew = false;             // whether it holds the program's drawing
};

}  // namespace desktoptest
