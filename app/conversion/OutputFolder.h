#pragma once
// The folder a family's converted file goes to, asked by the export engine for each output file.
#include <cstdint>

#include "engine/Preferences.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/PascalWString.h"

// Asks the user for a folder: 0 with the choice split into name and parent folder, else the failure's
// code (-9999 when cancelled). title: the prompt, or null for the usual one; startFolder: the folder the
// chooser opens in (ending in a separator).
using FolderChooser = std::int16_t (*)(PascalWString& name, PascalWString& folder, const char16_t* title,
                                       const PascalWString& startFolder);

// The folder by the family's "Save files in" mode, ending in a separator, in a shared buffer; null for
// the same folder as the original. Mode 2 asks first, naming the original file the folder is for; a
// folder that does not exist is asked for again (its drive or name in the prompt), the answer going to
// the current destination and the mode becoming 1. Each question opens in the last folder chosen in this
// run, or in the original's own folder before one was (or once it has gone). A cancelled question leaves
// this file unconverted and the batch goes on: it raises the file's own failure with the reason "no
// folder was chosen", never the batch's stop; but a chooser closed because the program was told to end
// (the window system's end request) raises the batch's stop, which ended the file. chooser null: the
// desktop's browser.
const PascalWString* resolveOutputFolder(FamilyPreferences** familyHandle, const FileSpec& original,
                                         FolderChooser chooser = nullptr);

// Why the family's chosen folder could not take its files when no one could be asked for another and
// they went to the converted-files folder instead: the last resolveOutputFolder of the family tells.
enum class ChosenFolderProblem : std::uint8_t { none, missing, notAFolder };
ChosenFolderProblem chosenFolderProblem(const FamilyPreferences& family);
