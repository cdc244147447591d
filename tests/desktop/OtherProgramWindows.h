#pragma once
// The windows of another program on the test's X server, as a person reaches them: found by their
// titles, closed with the close box, and given keys (through the server's test extension).
#include <string>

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
    // Asks the window to close, as its close box does; false when there is none.
    bool close(const std::string& title);
    // Gives the window the keyboard, then presses and releases each key (X key symbols) in turn.
    bool pressKeys(const std::string& title, std::initializer_list<unsigned long> keys);

private:
    unsigned long find(const std::string& title);

    void* display = nullptr;
};

}  // namespace desktoptest
