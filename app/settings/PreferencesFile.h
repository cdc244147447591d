#pragma once
// The preferences record's file: "Vostrandimeko (3).ini" in the per-user application-data folder,
// exactly the record's kPreferencesBytes bytes (engine/Preferences.h gives the layout).
//
// It is read defensively: a file of another size, or one whose texts do not fit their fields (a
// PascalWString length beyond its capacity, an 8-bit text without its 0 byte), is set aside under the
// same name with ".damaged" added, and the record keeps its defaults. It is written whole under a
// temporary name of its own (the first free hidden staged name, FirstFreeName.h) and then renamed over
// the old file, so an interrupted save never leaves half a record and two programs saving at once never
// write into one file.
#include <cstdint>
#include <string>

#include "engine/Preferences.h"

enum class PreferencesFileState {
    missing,   // no file: the defaults stay
    read,      // the record was read from the file
    setAside,  // the file was damaged and renamed; the defaults stay
    unreadable,  // the file could not be read; the defaults stay and the file is left alone
};

struct PreferencesFileResult {
    PreferencesFileState state;
    std::u16string setAsidePath;  // where a damaged file went
};

// The file's full path.
std::u16string preferencesFilePath();
// Whether the bytes are a sound record: the right size, and every text within its field.
bool preferencesBytesAreSound(const std::uint8_t* bytes, std::int64_t length);
// Reads the file over the record (which holds the defaults), and remembers what it held: the record as
// this run knows the file.
PreferencesFileResult readPreferencesFile(Preferences& preferences);
// Writes the record; makes the application-data folder when it is missing. 0, or the failure's code.
//
// A run that changed nothing of the record since it read the file leaves the file as it is, or missing
// (a damaged one is written whole again). Another run of the program may have saved the file since this
// one read it: only the fields this run changed since (those that differ from the record as it knows the
// file) are written, over what the file holds now, so a run never writes back preferences it did not
// change; the read, the merge and the rename are done under the folder's lock (FolderLock.h), so two
// programs saving at once keep both their changes. Where the file was not read by this run, is missing
// or damaged, the record is written whole.
std::int16_t savePreferences(const Preferences& preferences);
// When the file holds something else than this run last took in (another run saved it), takes its
// fields into the record, except those this run changed and has not saved, which stay this run's.
// True when the record changed.
bool followPreferencesFile(Preferences& preferences);
// The record as this start made it from the file (the open modes it resolved included) counts as what
// the file holds: a save writes only what changes after it. Without a file read, nothing.
void rememberPreferencesAsRead(const Preferences& preferences);
// Forgets what this run knew of the file: the next save writes the record whole.
void forgetKnownPreferencesFile();
// For each family whose open mode is not resolved: 2 when a target-applications list names an
// application (kept in the family's appName and applicationFolder), else 1.
void resolveOpenModes(Preferences& preferences);
