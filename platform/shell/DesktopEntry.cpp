/*
 * Turns the text of a desktop entry into a DesktopEntry and judges whether such an entry merely
 * stands in for an application. readDesktopEntry goes through the text line by line, resolves each
 * value's escapes with unescapedValue and hands the Exec value on to splitExecLine, so Exec is
 * unescaped twice, in that order. isFallbackOpener works on the finished entry: its terminal flag,
 * its categories and the first word of its command.
 */
#include "platform/shell/DesktopEntry.h"

#include "platform/text/LineBlanks.h"
#include "platform/text/SemicolonList.h"

namespace platform {
namespace {

constexpr std::string_view kEntryGroup = "[Desktop Entry]";

// Programs that open nothing themselves: each hands the file to what the desktop (or a mailcap entry)
// says, which may be a terminal or any program at all.
constexpr std::string_view kGenericOpenerPrograms[] = {"xdg-open",   "gio",       "gvfs-open", "gnome-open", "kde-open",
                                                "kde-open5",  "kde-open6", "kioclient", "kioclient5", "exo-open",
                                                "mimeopen",   "run-mailcap", "see",     "handlr",     "mimeo"};

// The program's file name, without its folder.
std::string_view entryProgramFileName(std::string_view program) {
    const std::size_t slash = program.rfind('/');
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

// The escapes of a string value: \s blank, \n, \t, \r, \\; any other backslash stays as it is, for
// the Exec quoting to read.
std::string unescapedValue(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to pair with and is kept.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            text += value[i];
            continue;
        }
        switch (value[i + 1]) {
            case 's': text += ' '; break;
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case '\\': text += '\\'; break;
            default: text += '\\'; text += value[i + 1]; break;
        }
        // The pair is used up as a whole, so its second character never starts another escape: \\s
        // in the file gives \s, not a backslash and a blank.
        ++i;
    }
    return text;
}

}  // namespace

bool isFallbackOpener(const DesktopEntry& entry) {
    if (entry.terminal) return true;
    for (const std::string& category : entry.categories) {
        if (category == "TerminalEmulator") return true;
    }
    // An entry without Exec has no first word, and front() must not be called on an empty list.
    if (entry.command.empty()) return false;
    const std::string_view program = entryProgramFileName(entry.command.front());
    for (const std::string_view opener : kGenericOpenerPrograms) {
        if (program == opener) return true;
    }
    return false;
}

// Quotes may open and close inside a word: a"b c"d gives the one word ab cd, and "" gives an empty
// word. Blank input gives true with no words. After false, words still holds those finished before
// the open quote.
bool splitExecLine(std::string_view exec, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (true) {
        while (i < exec.size() && isBlank(exec[i])) ++i;
        if (i >= exec.size()) return true;
        std::string word;
        while (i < exec.size() && !isBlank(exec[i])) {
            if (exec[i] != '"') {
                word += exec[i++];
                continue;
            }
            ++i;  // inside quotes up to the closing one
            while (true) {
                if (i >= exec.size()) return false;
                const char c = exec[i++];
                if (c == '"') break;
                // Any other backslash in quotes is kept, and the character after it is read in the
                // next round. Together with unescapedValue, "\\$" in the file arrives here as "\$"
                // and gives $.
                if (c == '\\' && i < exec.size() && std::string_view("\"`$\\").find(exec[i]) != std::string_view::npos) {
                    word += exec[i++];
                } else {
                    word += c;
                }
            }
        }
        words.push_back(std::move(word));
    }
}

bool readDesktopEntry(std::string_view text, DesktopEntry& entry) {
    entry = DesktopEntry{};
    bool inGroup = false;
    bool groupSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmedLine(text.substr(0, end));
        // The last line may lack its newline; taking the whole rest then ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == kEntryGroup;
            groupSeen = groupSeen || inGroup;
            continue;
        }
        // The first '=' divides key from value, so a value may hold more of them.
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        const std::string_view key = trimmedLine(line.substr(0, equals));
        const std::string value = unescapedValue(trimmedLine(line.substr(equals + 1)));
        if (key == "Type") entry.type = value;
        if (key == "Hidden") entry.hidden = value == "true";
        if (key == "Terminal") entry.terminal = value == "true";
        if (key == "Categories") entry.categories = semicolonListItems(value);
        if (key == "MimeType") entry.mimeTypes = semicolonListItems(value);
        if (key == "Name") entry.name = value;
        // A repeated key overwrites the earlier value. A bad Exec ends the reading at once, with
        // the entry only partly filled.
        if (key == "Exec" && !splitExecLine(value, entry.command)) return false;
    }
    return groupSeen;
}

}  // namespace platform
