#include "app/settings/FileTypeRegistration.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ReadableKinds.h"
#include "app/requests/DDEServer.h"
#include "engine/ProgramPreferences.h"
#include "engine/task/UserQuestions.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/text/TextCompare.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileSystem.h"
#include "platform/files/InstalledLayout.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/DesktopRegistration.h"
#include "resources/UIStringIds.h"

namespace {

constexpr const char* kDocumentName = "Vostrandimeko Document";
constexpr const char* kOpenCommandTemplate = "[Open(\"%1\")]";
constexpr const char* kExtensions[] = {".docx", ".xlsx"};
// The types "/install" makes the program the default application of, in the order of kExtensions.
constexpr const char* kDesktopMimeTypes[] = {
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
};

bool sameText(const std::string& first, std::string_view second) {
    return compareText(first.c_str(), std::string(second).c_str(), 0) == 0;
}

// A value is read before it is written and left alone when it holds the text already (case aside).
std::int16_t updateValue(const platform::RegistryKey& key, bool created, std::string_view name, std::string_view wanted) {
    std::string present;
    if (!created && platform::registryQueryValue(key, name, present) == 0 && sameText(present, wanted)) return 0;
    return platform::registrySetValue(key, name, wanted);
}

// Opens the key below parent, making it when missing; created tells which.
std::int16_t createKey(const platform::RegistryKey& parent, std::string_view name, platform::RegistryKey& key,
                       bool& created) {
    created = platform::registryOpenKey(parent, name, key) != 0;
    return created ? platform::registryCreateKey(parent, name, key) : 0;
}

// The keys below the class key, each with its default value.
std::int16_t writeClassKeys(const platform::RegistryKey& classKey, const std::string& command, const std::string& icon) {
    struct KeyValue {
        const char* path;
        std::string value;
    };
    const KeyValue keys[] = {
        {"shell\\open\\command", command},
        {"shell\\open\\ddeexec", kOpenCommandTemplate},
        {"shell\\open\\ddeexec\\application", kDDEServiceName},
        {"shell\\open\\ddeexec\\topic", kDDETopicName},
        {"DefaultIcon", icon},
    };
    for (const KeyValue& entry : keys) {
        platform::RegistryKey key = classKey;
        bool created = false;
        if (const std::int16_t failure = createKey(classKey, entry.path, key, created); failure != 0) return failure;
        if (const std::int16_t failure = updateValue(key, created, "", entry.value); failure != 0) return failure;
    }
    return 0;
}

// A value as a desktop entry's string: its backslashes and line breaks escaped.
std::string entryString(const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The program's path as one word of an Exec line, quoted only when it holds a character the desktop
// reserves: xdg-mime takes the line's first word as it stands, quotes and all, and an entry whose
// program it cannot find never counts as a default for it, so a quoted /usr/bin/vostrandimeko would be
// the default for gio and not for xdg-mime. Inside quotes some characters take a backslash; '%' is
// doubled everywhere, and the file's own escapes come on top of that.
std::string execWord(const std::string& programPath) {
    const bool quoted = programPath.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string word = quoted ? "\"" : "";
    for (const char c : programPath) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) word += '\\';
        word += c == '%' ? std::string("%%") : std::string(1, c);
    }
    if (quoted) word += '"';
    return entryString(word);
}

// The icon file beside the program (a build tree) or in its installed icon folder; the icon's theme
// name when neither is there.
std::string entryIcon(const std::string& programPath) {
    const platform::LayoutSearch icon = platform::findIcon(programPath);
    return icon.exists ? entryString(icon.found) : std::string("vostrandimeko");
}

}  // namespace

std::string desktopEntryText(const std::string& programPath) {
    std::string text = "[Desktop Entry]\nType=Application\nName=Vostrandimeko\n";
    text += "GenericName=Document Converter\n";
    text += "Comment=Converts documents and workbooks to RTF, text and CSV\n";
    text += "Exec=" + execWord(programPath) + " %F\n";
    text += "TryExec=" + entryString(programPath) + "\n";
    text += "Icon=" + entryIcon(programPath) + "\n";
    text += "Terminal=false\nCategories=Office;\nMimeType=";
    for (const ReadableKind& kind : kReadableKinds) text += std::string(kind.mimeType) + ';';
    text += "\n" + std::string(kDesktopEntryOwnerLine) + "\n";
    return text;
}

namespace {

// What could not be written, why in words (a read-only disk, a folder path through a file, ...) and the
// number behind it.
std::int16_t fail(std::int16_t error, const std::string& what, std::string& problem) {
    problem = what + ": " + utf16ToUtf8String(fileFailureCause(error, FileAccess::writing)) + " (error " +
              std::to_string(error) + ")";
    return error;
}

// What "/install" and "/remove" tell, in the words of the string table.

std::u16string registrationPath(const std::string& path) {
    return utf8ToUtf16String(path);
}

// The extensions of the desktop types (kDesktopMimeTypes holds them in the order of kExtensions), as a
// list a sentence can hold: ".docx", ".docx and .xlsx".
std::string extensionsOfTypes(const std::vector<std::size_t>& typeIndexes) {
    std::string list;
    for (std::size_t i = 0; i < typeIndexes.size(); ++i) {
        if (i > 0) list += i + 1 == typeIndexes.size() ? " and " : ", ";
        list += kExtensions[typeIndexes[i]];
    }
    return list;
}

std::string registrationToldText(const std::u16string& text) {
    return utf16ToUtf8String(text);
}

// Which desktop types "/install" made the program the default application of, and which it left to
// the application the person had chosen (consent refused).
struct DefaultsChosen {
    std::vector<std::size_t> made;
    std::vector<std::size_t> left;
};

std::string installedSentence(const DefaultsChosen& defaults) {
    std::u16string defaultsClause;
    if (!defaults.made.empty()) {
        defaultsClause +=
            formatUniResourceToString(uistring::kRegistrationToldDefaultMade, extensionsOfTypes(defaults.made).c_str(),
                                      registrationPath(platform::userMimeAppsFile()).c_str());
    }
    if (!defaults.left.empty())
        defaultsClause +=
            formatUniResourceToString(uistring::kRegistrationToldDefaultLeft, extensionsOfTypes(defaults.left).c_str());
    return registrationToldText(formatUniResourceToString(
        uistring::kRegistrationToldInstalled, registrationPath(platform::defaultRegistryFilePath()).c_str(),
        registrationPath(platform::userApplicationsFolder() + kDesktopEntryId).c_str(), defaultsClause.c_str()));
}

// What of the program's registration stands, looked at before "/remove" takes it away, so that it can
// say what it removed.
struct RegistrationFound {
    bool fileTypes = false;
    bool desktopEntry = false;
    std::vector<std::size_t> defaults;
};

bool desktopEntryIsOurs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == kDesktopEntryOwnerLine) return true;
    }
    return false;
}

RegistrationFound registrationFound() {
    RegistrationFound found;
    const platform::RegistryKey root = platform::RegistryKey::classesRoot();
    for (const char* extension : kExtensions) {
        platform::RegistryKey key = root;
        if (platform::registryOpenKey(root, std::string(kDDEServiceName) + extension, key) == 0) found.fileTypes = true;
    }
    found.desktopEntry = desktopEntryIsOurs(platform::userApplicationsFolder() + kDesktopEntryId);
    for (std::size_t i = 0; i < std::size(kDesktopMimeTypes); ++i) {
        // Appended rather than joined with "+": g++ 12 warns falsely (-Wrestrict) on a literal joined to a
        // temporary string where this is inlined.
        std::string defaults = ";";
        defaults += platform::userDefaultApplications(kDesktopMimeTypes[i]);
        if (defaults.find(";" + std::string(kDesktopEntryId) + ";") != std::string::npos) found.defaults.push_back(i);
    }
    return found;
}

// The parts of the registration that "/remove" took away, as clauses; the defaults only once every step
// that comes before them has been done.
std::u16string removedClauses(const RegistrationFound& found, bool typesDone, bool defaultsDone, bool entryDone) {
    std::vector<std::u16string> clauses;
    if (typesDone && found.fileTypes) {
        clauses.push_back(formatUniResourceToString(uistring::kRegistrationToldTypesRemoved,
                                                    registrationPath(platform::defaultRegistryFilePath()).c_str()));
    }
    if (defaultsDone && !found.defaults.empty()) {
        clauses.push_back(formatUniResourceToString(uistring::kRegistrationToldDefaultRemoved,
                                                    extensionsOfTypes(found.defaults).c_str(),
                                                    registrationPath(platform::userMimeAppsFile()).c_str()));
    }
    if (entryDone && found.desktopEntry) {
        clauses.push_back(
            formatUniResourceToString(uistring::kRegistrationToldEntryRemoved,
                                      registrationPath(platform::userApplicationsFolder() + kDesktopEntryId).c_str()));
    }
    std::u16string joined;
    for (const std::u16string& clause : clauses) joined += (joined.empty() ? u"" : u"; ") + clause;
    return joined;
}

std::string removedSentence(const RegistrationFound& found) {
    const std::u16string removed = removedClauses(found, true, true, true);
    if (!removed.empty())
        return registrationToldText(formatUniResourceToString(uistring::kRegistrationToldRemoved, removed.c_str()));
    return registrationToldText(formatUniResourceToString(
        uistring::kRegistrationToldNothingFound, registrationPath(platform::defaultRegistryFilePath()).c_str(),
        registrationPath(platform::userApplicationsFolder() + kDesktopEntryId).c_str(),
        registrationPath(platform::userMimeAppsFile()).c_str()));
}

}  // namespace

bool CDDEServer::askToBecomeDefault() {
    if (asked) return consent;
    asked = true;
    char16_t question[512];
    formatUniResourceInto(question, 512, uistring::kBecomeDefaultQuestion);
    consent =
        askConfirmation(asker, &gPreferences.noAskDefaultApp, 0, 1, uistring::kBecomeDefaultQuestion, question) == 1;
    return consent;
}

std::int16_t CDDEServer::registerFileType(std::string_view extension, std::string_view programPath,
                                          std::string_view contentType) {
    const std::string className = std::string(kDDEServiceName) + std::string(extension);
    const std::string command = std::string(programPath) + (useWideApi == 1 ? " \"%L\"" : " \"%1\"");
    const std::string icon = std::string(programPath) + ",1";
    const platform::RegistryKey root = platform::RegistryKey::classesRoot();

    platform::RegistryKey extensionKey = root;
    bool created = false;
    if (const std::int16_t failure = createKey(root, extension, extensionKey, created); failure != 0) return failure;
    std::string present;
    const bool hasOwner = !created && platform::registryQueryValue(extensionKey, "", present) == 0;
    if (!hasOwner || !sameText(present, className)) {
        // Another program's extension is taken over only with the user's consent.
        if (hasOwner && !askToBecomeDefault()) return 0;
        if (const std::int16_t failure = platform::registrySetValue(extensionKey, "", className); failure != 0)
            return failure;
    }
    const bool hasContentType = platform::registryQueryValue(extensionKey, "Content Type", present) == 0;
    if (!hasContentType || (!sameText(present, contentType) && askToBecomeDefault())) {
        if (const std::int16_t failure = platform::registrySetValue(extensionKey, "Content Type", contentType);
            failure != 0)
            return failure;
    }

    platform::RegistryKey classKey = root;
    if (const std::int16_t failure = createKey(root, className, classKey, created); failure != 0) return failure;
    if (const std::int16_t failure = updateValue(classKey, created, "", kDocumentName); failure != 0) return failure;
    return writeClassKeys(classKey, command, icon);
}

std::int16_t CDDEServer::unregisterFileType(std::string_view extension, std::string_view /*programPath*/,
                                            std::string_view contentType) {
    const std::string className = std::string(kDDEServiceName) + std::string(extension);
    const platform::RegistryKey root = platform::RegistryKey::classesRoot();
    const std::int16_t deleted = platform::registryDeleteTree(root, className);
    if (deleted != 0 && deleted != 2) return deleted;
    platform::RegistryKey extensionKey = root;
    if (platform::registryOpenKey(root, extension, extensionKey) != 0) return 0;
    // Only values that hold this program's texts go; another program's stay.
    const std::pair<const char*, std::string_view> ours[] = {{"", className}, {"Content Type", contentType}};
    for (const auto& [name, text] : ours) {
        std::string present;
        if (platform::registryQueryValue(extensionKey, name, present) != 0 || !sameText(present, text)) continue;
        if (const std::int16_t failure = platform::registryDeleteValue(extensionKey, name); failure != 0) return failure;
    }
    // The key goes when nothing of another program's is left in it.
    const std::int16_t emptied = platform::registryDeleteKeyIfEmpty(root, extension);
    return emptied == 2 ? 0 : emptied;
}

namespace {

// A file as it stood before the install touched it, to be put back when the install fails: a failed
// install leaves nothing of its own behind (no registry file, desktop entry or default made by it).
class FileBefore {
public:
    explicit FileBefore(std::string path) : path(std::move(path)) {
        platform::ItemInfo info;
        const std::int16_t found = platform::queryItem(platform::NativePath::fromNarrow(this->path), info);
        // Only a plain file, or nothing, is the install's to put back: a folder in its place stays.
        kept = found != 0 || !info.isFolder;
        existed = found == 0 && !info.isFolder;
        if (!existed) return;
        std::ifstream in(this->path, std::ios::binary);
        // A file that cannot be read cannot be put back either: it is left as the install leaves it.
        kept = static_cast<bool>(in);
        if (kept) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Best effort: the install's own failure is what the person is told.
    void restore() const {
        if (!kept) return;
        if (!existed) {
            static_cast<void>(platform::deleteFile(platform::NativePath::fromNarrow(path)));
            return;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string path;
    bool kept = false;
    bool existed = false;
    std::string bytes;
};

// Whether the desktop opens the type with another application now: one that a mimeapps.list (the
// user's, the desktop's own or the system's) or defaults.list names, or, where none is named, one that
// offers itself for the type (in the entries' cache, or only in its entry, where xdg-mime finds it). gio and xdg-mime take their default from these same files, so a type
// left alone here is left alone for both.
bool anotherHoldsTheDefault(const char* type) {
    platform::DesktopApplication holder;
    if (platform::applicationForMimeType(type, holder) != 0 && platform::applicationOfferingMimeType(type, holder) != 0)
        return false;
    const std::size_t slash = holder.desktopFile.rfind('/');
    return holder.desktopFile.substr(slash == std::string::npos ? 0 : slash + 1) != kDesktopEntryId;
}

// Which desktop types another application holds, looked at before the install writes anything: the
// program's own new entry offers every type too, and must not hide the application it would replace.
std::vector<bool> typesHeldByOthers() {
    std::vector<bool> held;
    for (const char* type : kDesktopMimeTypes) held.push_back(anotherHoldsTheDefault(type));
    return held;
}

std::int16_t installSteps(CDDEServer& server, const std::string& programPath, const std::vector<bool>& heldByOthers,
                          DefaultsChosen& defaultsChosen, std::string& problem) {
    for (const char* extension : kExtensions) {
        if (const std::int16_t failure = server.registerFileType(extension, programPath, kRegisteredContentType);
            failure != 0)
            return fail(failure, std::string("The file type ") + extension + " could not be registered in '" +
                                     platform::defaultRegistryFilePath() + "'", problem);
    }
    if (const std::int16_t failure =
            platform::writeDesktopEntry(kDesktopEntryId, desktopEntryText(programPath), kDesktopEntryFoldersMadeKey);
        failure != 0)
        return fail(failure, "The desktop entry '" + platform::userApplicationsFolder() + kDesktopEntryId +
                                 "' could not be written", problem);
    for (std::size_t i = 0; i < std::size(kDesktopMimeTypes); ++i) {
        const char* type = kDesktopMimeTypes[i];
        // The desktop's default for the type, like the extension's owner, is taken only with consent.
        if (heldByOthers[i] && !server.askToBecomeDefault()) {
            defaultsChosen.left.push_back(i);
            continue;
        }
        if (const std::int16_t failure = platform::addDefaultApplication(type, kDesktopEntryId); failure != 0)
            return fail(failure, "The default application could not be set in '" + platform::userMimeAppsFile() + "'",
                        problem);
        defaultsChosen.made.push_back(i);
    }
    return 0;
}
}  // namespace

std::int16_t installFileTypes(CDDEServer& server, const std::string& programPath, std::string& problem,
                              std::string* done) {
    const FileBefore registry(platform::defaultRegistryFilePath());
    const FileBefore desktopEntry(platform::userApplicationsFolder() + kDesktopEntryId);
    const FileBefore defaults(platform::userMimeAppsFile());
    DefaultsChosen defaultsChosen;
    const std::int16_t failure = installSteps(server, programPath, typesHeldByOthers(), defaultsChosen, problem);
    if (failure != 0) {
        registry.restore();
        desktopEntry.restore();
        defaults.restore();
        // Every file is put back as it was: the person is told that no part of the install stands.
        problem += "; " + registrationToldText(formatUniResourceToString(uistring::kRegistrationToldNothingLeft));
        return failure;
    }
    if (done != nullptr) *done = installedSentence(defaultsChosen);
    return 0;
}

namespace {

// A failed "/remove" is not undone: what it took away before the failure is told after it.
std::int16_t failRemoval(std::int16_t failure, const std::u16string& removedBefore, std::string& problem) {
    if (!removedBefore.empty()) problem += "; " + registrationToldText(removedBefore);
    return failure;
}

}  // namespace

std::int16_t removeFileTypes(CDDEServer& server, const std::string& programPath, std::string& problem,
                             std::string* done) {
    const RegistrationFound found = registrationFound();
    for (const char* extension : kExtensions) {
        if (const std::int16_t failure = server.unregisterFileType(extension, programPath, kRegisteredContentType);
            failure != 0)
            return fail(failure, std::string("The file type ") + extension + " could not be unregistered in '" +
                                     platform::defaultRegistryFilePath() + "'", problem);
    }
    for (const char* type : kDesktopMimeTypes) {
        if (const std::int16_t failure = platform::removeDefaultApplication(type, kDesktopEntryId); failure != 0) {
            fail(failure, "The default application could not be taken out of '" + platform::userMimeAppsFile() + "'",
                 problem);
            return failRemoval(failure, removedClauses(found, true, false, false), problem);
        }
    }
    if (const std::int16_t failure =
            platform::deleteOwnDesktopEntry(kDesktopEntryId, kDesktopEntryOwnerLine, kDesktopEntryFoldersMadeKey);
        failure != 0) {
        fail(failure, "The desktop entry '" + platform::userApplicationsFolder() + kDesktopEntryId + "' could not be deleted",
             problem);
        return failRemoval(failure, removedClauses(found, true, true, false), problem);
    }
    if (done != nullptr) *done = removedSentence(found);
    return 0;
}
