/*
 * Finds the application for a file extension or MIME type by reading the desktop's text files
 * again for each question; the only state kept here between calls is the search paths a test has
 * set. An extension becomes a type through the glob files, a type becomes desktop ids through the
 * association lists, and an id becomes an entry whose program must be found before it counts.
 * Folder order is precedence throughout: earlier folders win and hide entries of the same id in
 * later ones. The public functions write their output argument only on success and report running
 * out of memory as kNoAssociation.
 */
#include "platform/shell/DesktopAssociations.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "platform/files/BaseFolders.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProgramSearch.h"
#include "platform/files/ResourceFile.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/text/LineBlanks.h"
#include "platform/text/SemicolonList.h"

namespace platform {
namespace {

// The desktop's lists are small; a larger file is not one of them and is passed over.
constexpr std::size_t kDesktopFileMaximumBytes = 8u << 20;

// The one override shared by the set, reset and look-up functions. An empty optional means the
// system's paths are used.
std::optional<DesktopSearchPaths>& testPaths() {
    static std::optional<DesktopSearchPaths> paths;
    return paths;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Only A to Z change, whatever the locale, so the bytes of UTF-8 characters pass through
        // untouched.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return lower;
}

// The file's text; empty when it is missing, unreadable or too large.
std::string readSmallFile(const std::string& path) {
    std::string text;
    // Every failure ends as empty text, so callers treat a missing file just like one that names
    // nothing.
    if (readResourceFile(path, kDesktopFileMaximumBytes, text) != 0) text.clear();
    return text;
}

// Calls visit for each line, trimmed, including blank ones and a last line without a newline. A
// return inside the visitor ends that line only; the walk can't be stopped early, so visitors that
// want the first match must ignore later lines themselves.
template <typename Visit>
void forEachLine(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        visit(trimmedLine(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// ---- extension -> MIME type ----

struct GlobMatch {
    // Below any weight a file can give, so even a glob of weight 0 replaces the initial state.
    int weight = -1;
    std::size_t length = 0;
    std::string mimeType;
};

// Reads the "weight:type:glob[:flags]" lines of one globs2 file into the best match so far.
void matchGlobs(std::string_view text, const std::string& suffix, GlobMatch& best) {
    const std::string lowerSuffix = lowerAscii(suffix);
    forEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.front() == '#') return;
        const std::size_t first = line.find(':');
        // With no first colon, second becomes npos as well, and the one check below covers both
        // cases.
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) return;
        const std::string_view weightText = line.substr(0, first);
        const std::string_view type = line.substr(first + 1, second - first - 1);
        std::string_view glob = line.substr(second + 1);
        // For "50:image/png:*.png:cs", the type is "image/png" and what remains is "*.png:cs",
        // which splits here into the glob "*.png" and the flags "cs". Without a third colon the
        // flags are empty and substr keeps the whole glob.
        const std::size_t third = glob.find(':');
        const std::string_view flags = third == std::string_view::npos ? std::string_view() : glob.substr(third + 1);
        glob = glob.substr(0, third);
        // At most three digits keeps the weight within 999, so the sum below can't overflow. The
        // glob needs its '*' and at least one more character.
        if (weightText.empty() || weightText.size() > 3 || type.empty() || glob.size() < 2 || glob.front() != '*') return;
        int weight = 0;
        for (const char c : weightText) {
            if (c < '0' || c > '9') return;
            weight = weight * 10 + (c - '0');
        }
        const std::string_view literal = glob.substr(1);
        // Only globs of the form '*' plus fixed text are compared; one with further wildcards is
        // skipped, since the comparison below is plain equality.
        if (literal.find_first_of("*?[") != std::string_view::npos) return;
        const bool caseSensitive = flags.find("cs") != std::string_view::npos;
        // Without the cs flag "*.PNG" matches ".png"; with it "*.C" matches ".C" but not ".c". The
        // literal must equal the whole suffix, so "*.gz" does not match ".tar.gz".
        const bool matches = caseSensitive ? literal == suffix : lowerAscii(literal) == lowerSuffix;
        // Both comparisons are strict, so an equal match leaves the one already held. As the
        // caller goes through the folders in order, a weight of 50 from the user's folder stays
        // against another 50 from a system folder, while a 60 there replaces it.
        const bool better = weight > best.weight || (weight == best.weight && glob.size() > best.length);
        if (matches && better) best = GlobMatch{weight, glob.size(), std::string(type)};
    });
}

// The type that /etc/mime.types gives the extension ("type ext ext ..." lines).
std::string mimeTypesEntry(std::string_view text, const std::string& extension) {
    const std::string wanted = lowerAscii(extension);
    std::string found;
    forEachLine(text, [&](std::string_view line) {
        // Once a type is found the remaining lines are skipped here, which makes the first
        // matching line win.
        if (!found.empty() || line.empty() || line.front() == '#') return;
        const std::size_t blank = line.find_first_of(" \t");
        if (blank == std::string_view::npos) return;
        const std::string_view type = line.substr(0, blank);
        std::string_view rest = line.substr(blank);
        // Trimming at each turn removes the blanks before the next extension, and the loop ends
        // when nothing is left. For "text/plain txt asc", rest goes from "txt asc" to "asc" and
        // then to empty.
        while (!(rest = trimmedLine(rest)).empty()) {
            const std::size_t end = rest.find_first_of(" \t");
            if (lowerAscii(rest.substr(0, end)) == wanted) {
                found = type;
                return;
            }
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        }
    });
    return found;
}

// ---- MIME type -> desktop entry ----

// The desktop ids that a "type=a.desktop;b.desktop;" line of the group gives the type, in order.
std::vector<std::string> listedApplications(std::string_view text, std::string_view group, std::string_view type) {
    std::vector<std::string> ids;
    bool inGroup = false;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.front() == '#') return;
        if (line.front() == '[') {
            // The group is compared with its brackets, and any other header turns collecting off
            // again. If the group appears twice, both parts contribute ids.
            inGroup = line == group;
            return;
        }
        const std::size_t equals = line.find('=');
        // The type is compared exactly, letter case included. Repeated lines for one type add
        // their ids after the earlier ones.
        if (!inGroup || equals == std::string_view::npos || trimmedLine(line.substr(0, equals)) != type) return;
        for (std::string& id : semicolonListItems(line.substr(equals + 1))) ids.push_back(std::move(id));
    });
    return ids;
}

// Builds the list paths in order of precedence: the config folders come before the data folders,
// and within a folder the desktop-specific lists come before the general one. With the desktop
// name "gnome", a folder gives gnome-mimeapps.list and then mimeapps.list. The paths are plain
// joins, so each folder must end with '/'. Files that don't exist are included and later read as
// empty.
std::vector<std::string> mimeAppsLists(const DesktopSearchPaths& paths) {
    std::vector<std::string> lists;
    for (const std::string& folder : paths.configFolders) {
        for (const std::string& desktop : paths.desktopNames) lists.push_back(folder + desktop + "-mimeapps.list");
        lists.push_back(folder + "mimeapps.list");
    }
    for (const std::string& folder : paths.dataFolders) {
        for (const std::string& desktop : paths.desktopNames) lists.push_back(folder + "applications/" + desktop + "-mimeapps.list");
        lists.push_back(folder + "applications/mimeapps.list");
    }
    return lists;
}

// Whether an entry, once found, may open a type: any runnable one may be named, only a real
// application may open files.
enum class EntryUse { naming, openingFiles };

// The application of a desktop entry file, when it is one that can be run (and, for opening files, one
// that is no fallback opener).
bool applicationOfEntry(const std::string& path, const DesktopSearchPaths& paths, DesktopApplication& application,
                        EntryUse use = EntryUse::openingFiles) {
    const std::string text = readSmallFile(path);
    DesktopEntry entry;
    if (text.empty() || !readDesktopEntry(text, entry)) return false;
    // An entry without a Type is accepted; one with a Type other than Application is not.
    if (entry.hidden || entry.command.empty() || (!entry.type.empty() && entry.type != "Application")) return false;
    if (use == EntryUse::openingFiles && isFallbackOpener(entry)) return false;
    // Only the first word of the command is looked up. An entry left behind by a program that is
    // no longer there fails here, which lets the caller try the next candidate.
    std::string executable = findProgram(entry.command.front(), paths.programSearchPath);
    if (executable.empty()) return false;
    application = DesktopApplication{std::move(executable), entry.name, path};
    return true;
}

// The entry of that id in the first data folder that has one (an entry there hides the ones in later
// folders, also when it cannot be run), when it is installed.
bool installedApplication(const std::string& id, const DesktopSearchPaths& paths, DesktopApplication& application) {
    // The id is joined to a folder path below, so a '/' would lead out of the applications folder
    // itself.
    if (id.find('/') != std::string::npos) return false;
    for (const std::string& folder : paths.dataFolders) {
        const std::string path = folder + "applications/" + id;
        // access follows links, so a dangling link counts as absent and the search goes on to the
        // next folder.
        if (::access(path.c_str(), F_OK) == 0) return applicationOfEntry(path, paths, application);
    }
    return false;
}

// Tries the ids in the order listed, so one that isn't installed or can't be run gives way to the
// next.
bool firstInstalled(const std::vector<std::string>& ids, const DesktopSearchPaths& paths, DesktopApplication& application) {
    for (const std::string& id : ids) {
        if (installedApplication(id, paths, application)) return true;
    }
    return false;
}

// The names of the desktop entries in the folder, sorted.
std::vector<std::string> desktopEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    // The listing is closed on every way out, also when adding a name throws. The deleter isn't
    // called for a null pointer, so a folder that can't be opened just gives no names.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return names;
    while (const dirent* item = ::readdir(listing.get())) {
        const std::string_view name = item->d_name;
        // The suffix has 8 characters, and asking for more than 8 leaves out a file called just
        // ".desktop".
        if (name.size() > 8 && name.substr(name.size() - 8) == ".desktop") names.emplace_back(name);
    }
    // readdir promises no order; sorting makes the "first" entry the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// The first installed entry, in the order of the data folders and then of the entries' names, whose
// MimeType lists the type; an entry hides those of its id in later folders.
bool firstEntryOfferingType(const std::string& type, const DesktopSearchPaths& paths, DesktopApplication& application) {
    std::set<std::string> seen;
    for (const std::string& folder : paths.dataFolders) {
        const std::string applications = folder + "applications/";
        for (const std::string& id : desktopEntryNames(applications)) {
            // The id is recorded before the entry is read, so an entry that is unreadable or lacks
            // the type still hides its namesakes in later folders.
            if (!seen.insert(id).second) continue;
            DesktopEntry entry;
            if (!readDesktopEntry(readSmallFile(applications + id), entry)) continue;
            if (std::find(entry.mimeTypes.begin(), entry.mimeTypes.end(), type) == entry.mimeTypes.end()) continue;
            // Reads the file a second time to apply the run and fallback checks, but only for
            // entries that list the type. A failure here moves on to the next entry.
            if (applicationOfEntry(applications + id, paths, application)) return true;
        }
    }
    return false;
}

// Goes through the sources in four passes, each over all its folders before the next starts. The
// mimeapps lists are therefore walked twice: a default named in the last system folder still beats
// an added association in the user's own config folder. Merging the two loops would change that.
// In each pass a list whose ids all fail doesn't end the search.
bool firstApplicationForType(const std::string& type, const DesktopSearchPaths& paths, DesktopApplication& application) {
    const std::vector<std::string> lists = mimeAppsLists(paths);
    for (const std::string& list : lists) {
        if (firstInstalled(listedApplications(readSmallFile(list), "[Default Applications]", type), paths, application))
            return true;
    }
    for (const std::string& folder : paths.dataFolders) {
        const std::string defaults = readSmallFile(folder + "applications/defaults.list");
        if (firstInstalled(listedApplications(defaults, "[Default Applications]", type), paths, application)) return true;
    }
    for (const std::string& list : lists) {
        if (firstInstalled(listedApplications(readSmallFile(list), "[Added Associations]", type), paths, application))
            return true;
    }
    for (const std::string& folder : paths.dataFolders) {
        const std::string cache = readSmallFile(folder + "applications/mimeinfo.cache");
        if (firstInstalled(listedApplications(cache, "[MIME Cache]", type), paths, application)) return true;
    }
    return false;
}

}  // namespace

DesktopSearchPaths desktopSearchPaths() {
    // A test's paths replace the system's as a whole; neither the environment nor the standard
    // folders are consulted then.
    if (testPaths()) return *testPaths();
    DesktopSearchPaths paths;
    // The user's folder goes in first, because the look-ups treat position as precedence.
    paths.configFolders.push_back(userConfigFolder());
    for (std::string& folder : systemConfigFolders()) paths.configFolders.push_back(std::move(folder));
    paths.dataFolders.push_back(userDataFolder());
    for (std::string& folder : systemDataFolders()) paths.dataFolders.push_back(std::move(folder));
    paths.mimeTypesFile = "/etc/mime.types";
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    // Splits at colons and lowers the case: "ubuntu:GNOME" gives "ubuntu" and "gnome", in that
    // order. An unset variable acts as an empty one, and the empty name in "a::b" is dropped,
    // since it would otherwise produce the file name "-mimeapps.list".
    for (std::string_view list = desktops ? desktops : ""; !list.empty();) {
        const std::size_t colon = list.find(':');
        if (colon != 0) paths.desktopNames.push_back(lowerAscii(list.substr(0, colon)));
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    paths.programSearchPath = programSearchPath();
    return paths;
}

void setDesktopSearchPathsForTesting(const DesktopSearchPaths& paths) {
    testPaths() = paths;
}

void resetDesktopSearchPaths() {
    testPaths().reset();
}

std::int16_t mimeTypeOfExtension(std::string_view extension, std::string& mimeType) {
    try {
        // The extension comes without its dot, and may contain one, as in "tar.gz".
        if (extension.empty() || extension.find_first_of("/\n") != std::string_view::npos) return error::kNoAssociation;
        const DesktopSearchPaths paths = desktopSearchPaths();
        std::string suffix(1, '.');
        suffix.append(extension);
        GlobMatch best;
        // One best match is carried through all the folders, so a heavier glob in a later folder
        // can still win over a lighter one in an earlier folder.
        for (const std::string& folder : paths.dataFolders) matchGlobs(readSmallFile(folder + "mime/globs2"), suffix, best);
        // The mime.types file is read only when no glob matched in any folder; it never competes
        // with them by weight.
        if (best.mimeType.empty()) best.mimeType = mimeTypesEntry(readSmallFile(paths.mimeTypesFile), std::string(extension));
        if (best.mimeType.empty()) return error::kNoAssociation;
        mimeType = best.mimeType;
        return 0;
    } catch (const std::bad_alloc&) {
        return error::kNoAssociation;
    }
}

std::int16_t applicationForExtension(std::string_view extension, DesktopApplication& application) {
    try {
        std::string type;
        // The type is looked up first, and a failure there leaves the application argument
        // untouched.
        if (mimeTypeOfExtension(extension, type) != 0) return error::kNoAssociation;
        return applicationForMimeType(type, application);
    } catch (const std::bad_alloc&) {
        return error::kNoAssociation;
    }
}

std::int16_t applicationForMimeType(std::string_view mimeType, DesktopApplication& application) {
    try {
        // These characters are part of the list files' own syntax: lines, keys and group headers.
        // A type containing one could not stand as a key there.
        if (mimeType.empty() || mimeType.find_first_of("\n=[]") != std::string_view::npos) return error::kNoAssociation;
        return firstApplicationForType(std::string(mimeType), desktopSearchPaths(), application) ? 0 : error::kNoAssociation;
    } catch (const std::bad_alloc&) {
        return error::kNoAssociation;
    }
}

std::int16_t applicationOfferingMimeType(std::string_view mimeType, DesktopApplication& application) {
    try {
        if (mimeType.empty() || mimeType.find_first_of("\n=[]") != std::string_view::npos) return error::kNoAssociation;
        // Skips the association lists and the cache, and scans the entries themselves. It opens
        // entry files until one fits, which is more work than applicationForMimeType does when a
        // list names a usable entry early.
        return firstEntryOfferingType(std::string(mimeType), desktopSearchPaths(), application) ? 0 : error::kNoAssociation;
    } catch (const std::bad_alloc&) {
        return error::kNoAssociation;
    }
}

std::int16_t friendlyNameOfProgram(std::string_view executablePath, std::string& name) {
    try {
        const DesktopSearchPaths paths = desktopSearchPaths();
        // Resolved once before the loops, since it is compared with many entries.
        const std::string wanted = resolvedPath(std::string(executablePath));
        std::set<std::string> seen;  // an entry in an earlier folder hides one of the same id
        for (const std::string& folder : paths.dataFolders) {
            const std::string applications = folder + "applications/";
            for (const std::string& id : desktopEntryNames(applications)) {
                if (!seen.insert(id).second) continue;
                DesktopApplication application;
                // Naming accepts the fallback openers that opening files rejects, so a terminal
                // can still be given its name.
                if (!applicationOfEntry(applications + id, paths, application, EntryUse::naming)) continue;
                // Equal spellings match at once, without resolving the entry's path. Otherwise
                // both resolved paths must agree: an entry that runs a link in /usr/bin matches a
                // caller who gives the link's target.
                if (application.executable != executablePath && resolvedPath(application.executable) != wanted) continue;
                // An entry without a Name is passed over, so a later entry for the same program
                // can still supply one.
                if (application.name.empty()) continue;
                name = application.name;
                return 0;
            }
        }
        return error::kNoAssociation;
    } catch (const std::bad_alloc&) {
        return error::kNoAssociation;
    }
}

}  // namespace platform
