#pragma once
// The windows of another program on the test's X server, as a person reaches them: found by their
// titles, closed with the close box, and given keys (through the server's test extension).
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
    // Asks the window to close, as its close box does; false when there is none.
    bool close(const std::string& title);
    // Gives the window the keyboard, then presses and releases each key (X key symbols) in turn.
    bool pressKeys(const std::string& title, const std::vector<unsigned long>& keys);
    // Clicks the window at the point so far left of its right edge and up from its bottom edge (where a
    // message's first button sits), through the server's pointer.
    bool clickFromBottomRight(const std::string& title, int left, int up);

private:
    // Each shown top-level window that has a title, with it.
    std::vector<std::pair<unsigned long, std::string>> shownWindows();
    unsigned long find(const std::string& title);

    void* display = nullptr;
};

}  // namespace desktoptest
