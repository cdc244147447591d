#include "app/settings/PreferencesFile.h"

#include <cstring>
#include <vector>

#include "app/settings/PreferenceFieldMerge.h"
#include "app/settings/ProgramFolders.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FirstFreeName.h"
#include "foundation/files/ShellServices.h"
#include "foundation/language/UIStrings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderLock.h"
#include "platform/files/InProgressFiles.h"
#include "platform/files/ItemExistence.h"
#include "resources/UIStringIds.h"

namespace {

bool fieldsAreSound(const PreferenceField* fields, std::int32_t count, const std::uint8_t* base) {
    for (std::int32_t i = 0; i < count; ++i) {
        const PreferenceField& field = fields[i];
        const std::uint8_t* at = base + field.offset;
        switch (field.value) {
        case PreferenceValue::pascalText:
            if ((at[0] | (at[1] << 8)) > kPascalCapacity) return false;
            break;
        case PreferenceValue::text: {
            bool ended = false;
            for (std::int32_t b = 0; b < field.width && !ended; ++b) ended = at[b] == 0;
            if (!ended) return false;
            break;
        }
        case PreferenceValue::family:
            if (!fieldsAreSound(familyPreferenceFields, familyPreferenceFieldCount, at)) return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// The whole file, or a code: 2 when it is missing.
std::int16_t readWholeFile(const std::u16string& path, std::vector<std::uint8_t>& bytes) {
    platform::FileHandle file = platform::kNoFile;
    std::int16_t code = platform::openFile(platform::NativePath::fromWide(path), true, false, file);
    if (code != result::kSuccess) return code;
    std::uint64_t size = 0;
    code = platform::fileSize(file, size);
    // A file far beyond the record's size is damaged whatever it holds; only its size is needed.
    const std::uint64_t wanted = size > kPreferencesBytes ? kPreferencesBytes + 1 : size;
    if (code == result::kSuccess) {
        bytes.resize(static_cast<std::size_t>(wanted));
        std::int32_t read = 0;
        code = platform::readFile(file, bytes.data(), static_cast<std::int32_t>(bytes.size()), read);
        if (code == platform::error::kEndOfFile || read != static_cast<std::int32_t>(bytes.size())) bytes.resize(read);
        if (code == platform::error::kEndOfFile) code = result::kSuccess;
    }
    platform::closeFile(file);
    return code;
}

// Writes the bytes into an empty file made for them.
std::int16_t writeMadeFile(const platform::NativePath& path, const std::uint8_t* bytes, std::int32_t count) {
    platform::FileHandle file = platform::kNoFile;
    std::int16_t code = platform::openFile(path, false, true, file);
    if (code != result::kSuccess) return code;
    code = platform::writeFile(file, bytes, count);
    const std::int16_t closed = platform::closeFile(file);
    return code != result::kSuccess ? code : closed;
}

// What this run knows of its preferences file. `agreed` holds, field by field, the value that the
// record in memory and the file last agreed on: a field of the record that differs from it is this
// run's own change. `taken` holds the file's bytes as this run last took them in (none: missing).
struct KnownPreferencesFileState {
    bool known = false;
    std::u16string path;
    PreferenceBytes agreed = {};
    std::vector<std::uint8_t> taken;
    bool setAside = false;  // the file was damaged and set aside: the record is written whole at the next save
};

KnownPreferencesFileState& knownPreferencesFile() {
    static KnownPreferencesFileState known;
    return known;
}

bool knowsPreferencesFileAt(const std::u16string& path) {
    const KnownPreferencesFileState& known = knownPreferencesFile();
    return known.known && known.path == path;
}

void rememberPreferencesFile(const std::u16string& path, const Preferences& agreed, std::vector<std::uint8_t> taken) {
    KnownPreferencesFileState& known = knownPreferencesFile();
    known.known = true;
    known.path = path;
    encodePreferences(agreed, known.agreed);
    known.taken = std::move(taken);
}

// The record was written whole: the file holds what the record holds.
void rememberWrittenPreferences(const std::u16string& path, const PreferenceBytes& written) {
    KnownPreferencesFileState& known = knownPreferencesFile();
    known.known = true;
    known.path = path;
    std::memcpy(known.agreed, written, sizeof written);
    known.taken.assign(written, written + kPreferencesBytes);
    known.setAside = false;
}

// The file's record in its normal form (the form the record encodes to); false when it is missing,
// unreadable or damaged.
bool readSoundPreferencesRecord(const std::u16string& path, std::vector<std::uint8_t>& raw, PreferenceBytes& normal) {
    if (readWholeFile(path, raw) != result::kSuccess) return false;
    if (!preferencesBytesAreSound(raw.data(), static_cast<std::int64_t>(raw.size()))) return false;
    Preferences decoded;
    clearPreferences(decoded);
    decodePreferences(raw.data(), kPreferencesBytes, decoded);
    encodePreferences(decoded, normal);
    return true;
}

// The record is written whole under a name of its own (two programs may save at once) and then renamed
// over the file, so the file always holds one whole record.
std::int16_t writePreferencesRecordBytes(const PascalWString& folder, const std::u16string& path,
                                         const PreferenceBytes& bytes) {
    const FreeNameTaken temporary = createFirstFreeName(folder, kStagedNames);
    if (temporary.code != result::kSuccess) return temporary.code;
    const platform::InProgressFile inProgress(temporary.path);
    std::int16_t code = writeMadeFile(temporary.path, bytes, kPreferencesBytes);
    if (code == result::kSuccess) code = platform::replaceFile(temporary.path, platform::NativePath::fromWide(path));
    if (code != result::kSuccess) platform::deleteFile(temporary.path);
    return code;
}

// Whether the save can leave the file as it is: this run has changed nothing of the record since it read
// the file (or found none), and the file is sound or missing. A damaged file is written whole again.
bool fileStaysAsItIs(const std::u16string& path, const PreferenceBytes& mine) {
    const KnownPreferencesFileState& known = knownPreferencesFile();
    if (!knowsPreferencesFileAt(path) || known.setAside || std::memcmp(mine, known.agreed, sizeof mine) != 0) return false;
    std::vector<std::uint8_t> raw;
    PreferenceBytes onDisk;
    return readSoundPreferencesRecord(path, raw, onDisk) || !platform::itemExists(platform::NativePath::fromWide(path));
}

}  // namespace

std::u16string preferencesFilePath() {
    return filePath(applicationDataFolder(), uistring::kPreferencesFileName);
}

bool preferencesBytesAreSound(const std::uint8_t* bytes, std::int64_t length) {
    if (bytes == nullptr || length != kPreferencesBytes) return false;
    return fieldsAreSound(preferenceFields, preferenceFieldCount, bytes);
}

PreferencesFileResult readPreferencesFile(Preferences& preferences) {
    const std::u16string path = preferencesFilePath();
    std::vector<std::uint8_t> bytes;
    const std::int16_t code = readWholeFile(path, bytes);
    if (code == platform::error::kFileNotFound || code == platform::error::kPathNotFound) {
        rememberPreferencesFile(path, preferences, {});
        return {PreferencesFileState::missing, {}};
    }
    if (code != result::kSuccess) {
        rememberPreferencesFile(path, preferences, {});
        return {PreferencesFileState::unreadable, {}};
    }
    if (!preferencesBytesAreSound(bytes.data(), static_cast<std::int64_t>(bytes.size()))) {
        const std::u16string damaged = path + u".damaged";
        platform::replaceFile(platform::NativePath::fromWide(path), platform::NativePath::fromWide(damaged));
        rememberPreferencesFile(path, preferences, {});
        knownPreferencesFile().setAside = true;
        return {PreferencesFileState::setAside, damaged};
    }
    decodePreferences(bytes.data(), kPreferencesBytes, preferences);
    rememberPreferencesFile(path, preferences, std::move(bytes));
    return {PreferencesFileState::read, {}};
}

std::int16_t savePreferences(const Preferences& preferences) {
    return failureCode([&]() -> std::int16_t {
        PreferenceBytes mine;
        encodePreferences(preferences, mine);
        const std::u16string path = preferencesFilePath();
        if (fileStaysAsItIs(path, mine)) return result::kSuccess;
        const PascalWString folder = applicationDataFolder();
        const std::int16_t made = setUpFolder(folder);
        if (made != result::kSuccess) return made;
        // Another program's save between this one's read of the file and its rename would be lost.
        const platform::FolderLock lock(platform::NativePath::fromWide(folder.view()));
        PreferenceBytes onDisk;
        std::vector<std::uint8_t> raw;
        if (!knowsPreferencesFileAt(path) || !readSoundPreferencesRecord(path, raw, onDisk)) {
            const std::int16_t code = writePreferencesRecordBytes(folder, path, mine);
            if (code == result::kSuccess) rememberWrittenPreferences(path, mine);
            return code;
        }
        KnownPreferencesFileState& known = knownPreferencesFile();
        // Nothing of this run's own to write: the file stays as the other run left it.
        if (copyChangedPreferenceFields(known.agreed, mine, onDisk) == 0) return result::kSuccess;
        const std::int16_t code = writePreferencesRecordBytes(folder, path, onDisk);
        if (code != result::kSuccess) return code;
        copyChangedPreferenceFields(known.agreed, mine, known.agreed);
        // What another run saved meanwhile is not in the record yet: the file is taken in at the next
        // followPreferencesFile, which finds it other than what this run took in.
        if (raw == known.taken) known.taken.assign(onDisk, onDisk + kPreferencesBytes);
        return result::kSuccess;
    });
}

bool followPreferencesFile(Preferences& preferences) {
    bool changed = false;
    failureCode([&] {
        const std::u16string path = preferencesFilePath();
        PreferenceBytes onDisk;
        std::vector<std::uint8_t> raw;
        if (!knowsPreferencesFileAt(path) || !readSoundPreferencesRecord(path, raw, onDisk)) return;
        KnownPreferencesFileState& known = knownPreferencesFile();
        if (raw == known.taken) return;
        // The record as it is, less the fields this run changed and has not saved: those stay.
        PreferenceBytes mine;
        PreferenceBytes followed;
        encodePreferences(preferences, mine);
        std::memcpy(followed, onDisk, sizeof followed);
        copyChangedPreferenceFields(known.agreed, mine, followed);
        std::memcpy(known.agreed, onDisk, sizeof onDisk);
        known.taken = std::move(raw);
        changed = std::memcmp(followed, mine, sizeof mine) != 0;
        if (changed) decodePreferences(followed, kPreferencesBytes, preferences);
    });
    return changed;
}

void rememberPreferencesAsRead(const Preferences& preferences) {
    KnownPreferencesFileState& known = knownPreferencesFile();
    if (known.known) encodePreferences(preferences, known.agreed);
}

void forgetKnownPreferencesFile() {
    knownPreferencesFile() = {};
}

void resolveOpenModes(Preferences& preferences) {
    struct FamilyList {
        FamilyPreferences* family;
        std::uint16_t listNameId;
    };
    const FamilyList families[] = {{&preferences.wordProcessing, uistring::kWordProcessingTargetsFileName},
                                   {&preferences.spreadsheet, uistring::kSpreadsheetTargetsFileName}};
    for (const FamilyList& entry : families) {
        if (entry.family->openMode != kOpenNotResolved) continue;
        char16_t listName[kLoadStringSize];
        loadUniText(listName, entry.listNameId);
        const bool found =
            findTargetApplications(listName, entry.family->appName, entry.family->applicationFolder) == result::kSuccess;
        entry.family->openMode = found ? kOpenWithSpecificApplication : kOpenWithDefaultApplication;
    }
}
