// The hands of bench/desktop_soak.sh: one small step at the program's windows on the soak's X server
// per call, as a person takes it (keys to a window once it has drawn, its close box, a look at which
// windows show), plus the two things the script cannot do from the shell: the preferences record the
// program reads, and a picture of the whole screen. Each call answers through its exit status (0 done,
// 1 not done: the window never showed or drew in the time given, 2 a usage error), so a stuck step costs
// the soak only its own time limit.
//
//   desktop_soak_driver preferences CONFIG_FOLDER [log] [summary]
//                                                     nothing opened after a batch, no summary, no log,
//                                                     the first run behind it; "log" writes a log of each
//                                                     batch in the default folder, "summary" shows the
//                                                     summary at each batch's end
//   desktop_soak_driver titles                        the shown windows' titles, one a line
//   desktop_soak_driver chooser                       the title of a shown window not the program's own
//   desktop_soak_driver wait TITLE SECONDS            until the window shows
//   desktop_soak_driver gone TITLE SECONDS            until no window of that title shows
//   desktop_soak_driver keys TITLE SECONDS KEY...     once it has drawn (within SECONDS), gives it the keys:
//                                                     X key names (F10, Down, Return, Escape) or text:WORDS
//   desktop_soak_driver close TITLE                   its close box
//   desktop_soak_driver drawn TITLE SECONDS           whether it draws itself anew when asked (it answers)
//   desktop_soak_driver screenshot FILE.png           the whole screen
//   desktop_soak_driver kept                          how many top-level windows the server holds, shown
//                                                     or not (a window hidden and never destroyed stays)
#include "tests/desktop/OtherProgramWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Preferences.h"

namespace {

constexpr int kDone = 0;
constexpr int kNotDone = 1;
constexpr int kUsage = 2;

// The program's own windows; a window of any other title on the soak's display is the toolkit's (a
// chooser, or the chooser's own complaint).
bool isProgramWindow(const std::string& title) {
    static const char* const kOwn[] = {"Vostrandimeko", "Progress",    "Message",      "Preferences",
                                       "About Vostrandimeko", "Guided tour", "Confirmation", "Unexpected Error"};
    return std::find(std::begin(kOwn), std::end(kOwn), title) != std::end(kOwn);
}

template <typename Predicate>
bool within(double seconds, Predicate holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

int writePreferences(const std::string& configFolder, const std::vector<std::string>& extras) {
    Preferences preferences{};
    clearPreferences(preferences);
    preferences.wordProcessing.openMode = kOpenNever;
    preferences.spreadsheet.openMode = kOpenNever;
    for (const std::string& extra : extras) {
        if (extra == "log") {
            preferences.logMode = kLogInDefaultFolder;
        } else if (extra == "summary") {
            preferences.notifyFlags |= kNotifyShowSummary;
        } else {
            return kUsage;
        }
    }
    std::uint8_t bytes[kPreferencesBytes];
    encodePreferences(preferences, bytes);
    std::filesystem::create_directories(configFolder);
    std::ofstream record(configFolder + "/Vostrandimeko (3).ini", std::ios::binary);
    record.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    std::ofstream firstRunDone(configFolder + "/Vostrandimeko.1st");
    return record && firstRunDone ? kDone : kNotDone;
}

// X key names as they are; each character of "text:WORDS" as its own key (the soak types only
// characters without Shift: lower-case letters, digits, '/', '.', '-').
std::vector<unsigned long> keysOf(const std::vector<std::string>& names) {
    std::vector<unsigned long> keys;
    for (const std::string& name : names) {
        if (name.rfind("text:", 0) == 0) {
            for (const unsigned char character : name.substr(5)) keys.push_back(character);
            continue;
        }
        const KeySym key = XStringToKeysym(name.c_str());
        if (key == NoSymbol) {
            std::fprintf(stderr, "unknown key %s\n", name.c_str());
            return {};
        }
        keys.push_back(key);
    }
    return keys;
}


// Every top-level window on the display, mapped or not: on the soak's own server, the program's.
int printKeptWindows() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return kNotDone;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    const Status listed = XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    XCloseDisplay(display);
    if (listed == 0) return kNotDone;
    std::printf("%u\n", count);
    return kDone;
}

int usage() {
    std::fprintf(stderr, "usage: desktop_soak_driver preferences FOLDER [log] [summary] | titles | chooser | wait TITLE S | gone TITLE S |"
                         " keys TITLE S KEY... | close TITLE | drawn TITLE S | screenshot FILE | kept\n");
    return kUsage;
}

int act(const std::vector<std::string>& words) {
    const std::string& what = words[0];
    if (what == "preferences" && words.size() >= 2) return writePreferences(words[1], {words.begin() + 2, words.end()});
    if (what == "kept" && words.size() == 1) return printKeptWindows();
    desktoptest::OtherProgramWindows windows;
    if (!windows.connected()) return kNotDone;
    if (what == "screenshot" && words.size() == 2) return windows.saveScreen(words[1]) ? kDone : kNotDone;
    if (what == "titles" && words.size() == 1) {
        for (const std::string& title : windows.shownTitles()) std::printf("%s\n", title.c_str());
        return kDone;
    }
    if (what == "chooser" && words.size() == 1) {
        for (const std::string& title : windows.shownTitles()) {
            if (!isProgramWindow(title)) {
                std::printf("%s\n", title.c_str());
                return kDone;
            }
        }
        return kNotDone;
    }
    if (what == "close" && words.size() == 2) return windows.close(words[1]) ? kDone : kNotDone;
    if (words.size() < 3) return usage();
    const std::string& title = words[1];
    const double seconds = std::atof(words[2].c_str());
    if (what == "wait") return within(seconds, [&] { return windows.shows(title); }) ? kDone : kNotDone;
    if (what == "gone") return within(seconds, [&] { return !windows.shows(title); }) ? kDone : kNotDone;
    const auto wait = std::chrono::seconds(static_cast<long>(seconds));
    if (what == "drawn") return windows.drawn(title, wait) ? kDone : kNotDone;
    if (what == "keys" && words.size() > 3) {
        const std::vector<unsigned long> keys = keysOf({words.begin() + 3, words.end()});
        if (keys.empty()) return kUsage;
        return windows.drawn(title, wait) && windows.typeInto(title, keys) ? kDone : kNotDone;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    return act(std::vector<std::string>(argv + 1, argv + argc));
}
