#pragma once
// A desktop entry file (".desktop"): what the desktop knows about one application. Only the group
// [Desktop Entry] is read, and in it the keys Type, Hidden, Terminal, Categories, MimeType, Exec and Name
// (the unlocalised one).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DesktopEntry {
    std::string type;                  // "Application" for a program
    bool hidden = false;               // Hidden=true: the entry counts as deleted
    bool terminal = false;             // Terminal=true: the program runs inside a terminal
    std::vector<std::string> categories;
    std::vector<std::string> mimeTypes;  // the types it offers to open
    std::vector<std::string> command;  // Exec split into the program and its arguments
    std::string name;
};

// Reads the entry; false when the text has no [Desktop Entry] group or its Exec line cannot be split.
bool readDesktopEntry(std::string_view text, DesktopEntry& entry);

// Whether the entry stands in for an application rather than being one for the kinds of file it
// lists: a terminal emulator, a program that runs inside a terminal (started directly, it has no window
// to show the file in), or a generic opener that only passes the file on to whatever it guesses
// (xdg-open, gio, mimeopen, run-mailcap, ...). Such an entry never counts as the application that opens
// a type.
bool isFallbackOpener(const DesktopEntry& entry);

// Splits an Exec value (its escapes already resolved) into words: blanks separate them, and a part in
// double quotes keeps its blanks, with \" \` \$ and \\ inside standing for the character. False for
// a quote that is never closed.
bool splitExecLine(std::string_view exec, std::vector<std::string>& words);

}  // namespace platform
