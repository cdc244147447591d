#pragma once
// A path ready for the system's file calls (FileSystem.h), or the reason it cannot be one (every call
// answers that reason).
//
// A path reaches the layer in one of two forms, as the process-wide wide-call choice says:
//  - wide: UTF-16 text, turned into bytes here by the file-name mapping of FileName.h;
//  - narrow: the bytes themselves (UTF-8, or the same mapping done by the caller).
// Both end in the same calls, so the only difference is where the conversion happens.
//
// A path may also be names below a held folder (FolderHandle.h): every call then starts from that folder's
// handle rather than from "/" or the working folder, so that it reaches the folder the handle holds
// wherever that folder has been moved, and never a folder put in its place. Below a held folder:
//  - nothing climbs out: a name of ".." and a path starting with '/' are refused (123) whatever the call;
//  - no symbolic link on the way to the last name is followed (a link there answers ELOOP's code, a file
//    there 3);
//  - the last name is taken by each call as on a path of its own (a link to a file is opened as the file,
//    deleteFile removes a link rather than what it leads to), except that what is to be opened as a plain
//    file or a folder and stands there as another kind answers error::kKindChanged (SystemError.h).
// The names alone say nothing of where they are: what hands a path on as text (to another program, to a
// message) takes a path of its own.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/FolderHandle.h"

namespace platform {

namespace error {
constexpr std::int16_t kInvalidName = 123;  // a path holding a 0 character, or climbing out of a held folder
}  // namespace error

class NativePath {
public:
    static NativePath fromWide(std::u16string_view path);
    static NativePath fromNarrow(std::string_view bytes);
    // `names` (bytes: one name, or several separated by '/') below `folder`. A folder that holds nothing
    // answers error::kNotOpen (SystemError.h).
    static NativePath below(const FolderHandle& folder, std::string_view names);

    std::int16_t problem() const { return error; }
    // The path's bytes; for a path below a held folder, the names below it.
    const std::string& bytes() const { return text; }
    // The held folder the names are below; one that holds nothing for a path of its own.
    const FolderHandle& base() const { return folder; }
    bool isBelowFolder() const { return folder.isOpen(); }

private:
    std::string text;
    FolderHandle folder;
    std::int16_t error = 0;
};

}  // namespace platform
