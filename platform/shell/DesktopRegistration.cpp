/*
 * Writes and deletes the program's desktop entry and edits the default applications in the user's
 * mimeapps.list. Each change reads the whole file into memory, works on it there and puts it back
 * through writeText, or removes the file. The functions for defaults share findDefaults, which
 * gives line positions that hold only until the lines are changed. The entry itself carries the
 * count of folders made for it: writeDesktopEntry stores the count and deleteOwnDesktopEntry reads
 * it back to know how far up it may clear.
 */
#include "platform/shell/DesktopRegistration.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files/BaseFolders.h"
#include "platform/files/FolderTree.h"
#include "platform/process/SystemError.h"
#include "platform/text/LineBlanks.h"
#include "platform/text/SemicolonList.h"

namespace platform {
namespace {

constexpr std::string_view kDefaultsGroup = "[Default Applications]";

// A missing file reads as empty.
std::int16_t readText(const std::string& path, std::string& text) {
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno == ENOENT ? 0 : errorFromErrno(errno);
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return 0;
}

// The folder a file lies in, ending in '/'.
std::string folderOf(const std::string& path) {
    // Without a '/' rfind gives npos, npos + 1 wraps to 0, and the folder is empty.
    return path.substr(0, path.rfind('/') + 1);
}

// Written beside the old file and then put in its place, so a failure never leaves half a file.
std::int16_t writeText(const std::string& path, std::string_view text) {
    if (const int failure = makeFolders(folderOf(path)); failure != 0) return errorFromErrno(failure);
    // The temporary file lies in the same folder because rename cannot move a file across file
    // systems; the process id keeps two running processes from sharing one name.
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return errorFromErrno(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept now, since fclose and remove may change errno before it is reported.
    const int writeError = errno;
    // fwrite may only have filled the buffer, so a full disk can show first when fclose flushes
    // it.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return errorFromErrno(written ? errno : writeError);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        std::remove(temporary.c_str());
        return errorFromErrno(cause);
    }
    return 0;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each line gets a newline, so a file whose last line had none gains one when it is rewritten.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

bool isGroupLine(std::string_view line) {
    line = trimmedLine(line);
    return !line.empty() && line.front() == '[';
}

// The line "type=..." of the type in the defaults group, or npos; groupEnd is where a new line goes.
struct DefaultsPlace {
    std::size_t groupLine = std::string::npos;
    std::size_t typeLine = std::string::npos;
    std::size_t groupEnd = 0;
};

// If the type is listed more than once in the group, the last line wins. Blank lines count as part
// of the group: with the header at 0, an entry at 1, a blank at 2 and another group at 3, groupEnd
// is 3 and a new line goes right before that other group.
DefaultsPlace findDefaults(const std::vector<std::string>& lines, std::string_view mimeType) {
    DefaultsPlace place;
    bool inGroup = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isGroupLine(lines[i])) {
            inGroup = trimmedLine(lines[i]) == kDefaultsGroup;
            if (inGroup) place.groupLine = i;
            continue;
        }
        if (!inGroup) continue;
        place.groupEnd = i + 1;
        const std::size_t equals = lines[i].find('=');
        if (equals != std::string::npos && trimmedLine(std::string_view(lines[i]).substr(0, equals)) == mimeType)
            place.typeLine = i;
    }
    // A header with no lines below it never set groupEnd; a new line then goes straight after the
    // header.
    if (place.groupLine != std::string::npos && place.groupEnd == 0) place.groupEnd = place.groupLine + 1;
    return place;
}

// The defaults group goes, with the blank lines that end it, when no line but blank ones is left in it.
void dropEmptyDefaultsGroup(std::vector<std::string>& lines) {
    const auto group = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return trimmedLine(line) == kDefaultsGroup; });
    if (group == lines.end()) return;
    // With no further group this is the end of the file, and the check and the erasing run up to
    // there.
    const auto end = std::find_if(group + 1, lines.end(), [](const std::string& line) { return isGroupLine(line); });
    if (std::any_of(group + 1, end, [](const std::string& line) { return !trimmedLine(line).empty(); })) return;
    lines.erase(group, end);
}

// The text after the first '='. Callers pass only lines already known to hold one.
std::string valueOf(const std::string& line) {
    return std::string(trimmedLine(std::string_view(line).substr(line.find('=') + 1)));
}

// The count an entry's lines give under the key; 0 when none (or no sensible count).
int foldersMade(const std::vector<std::string>& lines, std::string_view key) {
    constexpr int kDeepest = 64;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || trimmedLine(std::string_view(line).substr(0, equals)) != key) continue;
        const int count = std::atoi(valueOf(line).c_str());
        // The first line with the key decides. The limit keeps a damaged or edited entry from
        // sending the removal far up the tree: 2 gives 2, while 0, 65 or a word gives 0.
        return count > 0 && count <= kDeepest ? count : 0;
    }
    return 0;
}

}  // namespace

std::string userApplicationsFolder() {
    return userDataFolder() + "applications/";
}

std::string userMimeAppsFile() {
    return userConfigFolder() + "mimeapps.list";
}

std::int16_t writeDesktopEntry(std::string_view desktopId, std::string_view text, std::string_view foldersMadeKey) {
    const std::string path = userApplicationsFolder() + std::string(desktopId);
    std::string old;
    // The old entry is read first, for its count; if it cannot be read, nothing is made or
    // replaced.
    if (const std::int16_t failure = readText(path, old); failure != 0) return failure;
    // The folders made for the entry are counted in it, so that deleting it removes them again.
    int madeNow = 0;
    if (const int failure = makeFolders(userApplicationsFolder(), &madeNow); failure != 0) return errorFromErrno(failure);
    // On a rewrite the folders usually exist already, so madeNow is 0 and the old count, say 2,
    // must survive. Counting has to come before writeText, which makes missing folders without
    // counting them.
    const int made = std::max(madeNow, foldersMade(splitLines(old), foldersMadeKey));
    std::string entry(text);
    // The count is appended as it is, so text must end with a newline and with the group the key
    // belongs to.
    if (made > 0) entry += std::string(foldersMadeKey) + '=' + std::to_string(made) + '\n';
    return writeText(path, entry);
}

std::int16_t deleteOwnDesktopEntry(std::string_view desktopId, std::string_view ownerLine,
                                   std::string_view foldersMadeKey) {
    const std::string path = userApplicationsFolder() + std::string(desktopId);
    std::string text;
    if (const std::int16_t failure = readText(path, text); failure != 0) return failure;
    const std::vector<std::string> lines = splitLines(text);
    // A missing file was read as empty and has no owner line either, so it ends here as a success.
    if (std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return trimmedLine(line) == ownerLine; }) ==
        lines.end())
        return 0;
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) return errorFromErrno(errno);
    // The count comes from the lines read before the file was deleted.
    removeEmptyFoldersUpward(userApplicationsFolder(), foldersMade(lines, foldersMadeKey));
    return 0;
}

std::string userDefaultApplications(std::string_view mimeType) {
    std::string text;
    // A file that cannot be read gives the same empty answer as a type without a default.
    if (readText(userMimeAppsFile(), text) != 0) return {};
    const std::vector<std::string> lines = splitLines(text);
    const DefaultsPlace place = findDefaults(lines, mimeType);
    return place.typeLine == std::string::npos ? std::string() : valueOf(lines[place.typeLine]);
}

std::int16_t addDefaultApplication(std::string_view mimeType, std::string_view desktopId) {
    std::string text;
    if (const std::int16_t failure = readText(userMimeAppsFile(), text); failure != 0) return failure;
    std::vector<std::string> lines = splitLines(text);
    const DefaultsPlace place = findDefaults(lines, mimeType);
    std::string list = std::string(desktopId) + ';';
    if (place.typeLine != std::string::npos) {
        // The entry is skipped where it stood before, so adding it again only moves it to the
        // front: adding b.desktop to "a.desktop;b.desktop;" gives "b.desktop;a.desktop;".
        for (const std::string& item : semicolonListItems(valueOf(lines[place.typeLine])))
            if (item != desktopId) list += item + ';';
        lines[place.typeLine] = std::string(mimeType) + '=' + list;
    } else if (place.groupLine != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.groupEnd), std::string(mimeType) + '=' + list);
    } else {
        // No defaults group yet, or no file: the group is added at the end, where it cannot split
        // another one.
        lines.emplace_back(kDefaultsGroup);
        lines.push_back(std::string(mimeType) + '=' + list);
    }
    return writeText(userMimeAppsFile(), joinLines(lines));
}

std::int16_t removeDefaultApplication(std::string_view mimeType, std::string_view desktopId) {
    std::string text;
    if (const std::int16_t failure = readText(userMimeAppsFile(), text); failure != 0) return failure;
    std::vector<std::string> lines = splitLines(text);
    const DefaultsPlace place = findDefaults(lines, mimeType);
    if (place.typeLine == std::string::npos) return 0;
    const std::vector<std::string> items = semicolonListItems(valueOf(lines[place.typeLine]));
    // Nothing to take out, so the file is not rewritten.
    if (std::find(items.begin(), items.end(), desktopId) == items.end()) return 0;
    std::string rest;
    for (const std::string& item : items)
        if (item != desktopId) rest += item + ';';
    if (rest.empty()) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(place.typeLine));
        // Only after the type's line is gone can the group turn out empty. The erasing shifts the
        // lines, so place must not be used from here on.
        dropEmptyDefaultsGroup(lines);
    } else {
        lines[place.typeLine] = std::string(mimeType) + '=' + rest;
    }
    // This also holds when no lines are left at all. A file already gone counts as deleted.
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return trimmedLine(line).empty(); }))
        return std::remove(userMimeAppsFile().c_str()) == 0 || errno == ENOENT ? 0 : errorFromErrno(errno);
    return writeText(userMimeAppsFile(), joinLines(lines));
}

}  // namespace platform
