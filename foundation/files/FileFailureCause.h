#pragma once
// Why reading or writing on the disk failed, in words for the person converting. The code an operation
// answered is the number callers test for (SystemError.h); several system errors share one (a read-only
// disk and a refused permission are both 5, a used-up quota and a full disk both 112), so the words are
// chosen by the errno the platform kept behind the code on this thread.
#include <cstdint>
#include <string>

#include "foundation/text/PascalWString.h"

enum class FileAccess { reading, writing };

// True for the codes a failing file or folder operation answers (not a Stop, a refusal or a format's).
bool isFileSystemFailure(std::int16_t code);
// The cause as a clause about the file or folder: "the disk is full", "the disk is read-only", "it may
// not be written by this user" (or, reading, "it is not open to this user"), "the disk quota of this
// user is used up", "its path is too long", "it does not exist", ...
std::u16string fileFailureCause(std::int16_t code, FileAccess access);
// "the converted file cannot be written in the folder '<folder>': <cause>"
std::u16string convertedFileNotWrittenReason(std::int16_t code, const PascalWString& folder);
// The same for a file that neither its folder nor the folder it fell back to could take, each folder
// with its cause in words (fileFailureCause).
std::u16string convertedFileNotWrittenEitherReason(const std::u16string& cause, const PascalWString& folder,
                                                   const std::u16string& fallbackCause,
                                                   const PascalWString& fallbackFolder);
// Whether the failure is a folder's disk refusing the file (full, over quota, read-only, not this user's):
// another folder may take it.
bool isRefusedByTheDisk(std::int16_t code);
// Whether the disk itself failed the write (full, over quota, an input/output error), rather than the place
// refusing it (read-only, not this user's, a file where a folder should be): the failure's kind, disk or
// destination refused.
bool isFailureOfTheDisk(std::int16_t code);
// "the program's temporary file cannot be written in the folder '<folder>': <cause>"
std::u16string storageFileNotWrittenReason(std::int16_t code, const PascalWString& folder);
// "its file '<path>' cannot be read: <cause>", for a file the program needs beside it
std::u16string programFileNotReadReason(std::int16_t code, const std::u16string& path);
