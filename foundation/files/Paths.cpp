/*
 * Joins and splits length-prefixed path strings. units[0] holds the length, the text starts at
 * units[1] and a zero follows it, so each edit made directly on the units updates both length and
 * terminator. splitPath does the splitting for the other two split functions and for
 * shownFolderName.
 */
#include "foundation/files/Paths.h"

#include "foundation/CFail.h"

void stripSeparator(PascalWString& path) {
    const std::int32_t length = path.length();
    if (length > 0 && path.units[length] == pathSeparator) {
        path.units[0] = static_cast<char16_t>(length - 1);
        path.units[length] = 0;
    }
}

std::int16_t appendSeparator(PascalWString& path) {
    const std::int32_t length = path.length();
    // Tested before the room, so a full string that already ends in a separator succeeds.
    if (length > 0 && path.units[length] == pathSeparator) return result::kSuccess;
    if (!fitsInPascal(length + 1)) return result::kNameTooLong;
    path.units[length + 1] = pathSeparator;
    path.units[length + 2] = 0;
    path.units[0] = static_cast<char16_t>(length + 1);
    return result::kSuccess;
}

std::int16_t joinPath(const PascalWString& name, const PascalWString& folder, PascalWString& out) {
    if (!fitsInPascal(folder.length() + name.length())) {
        out.units[0] = 0;
        out.units[1] = 0;
        return result::kNameTooLong;
    }
    // Writing the folder into out would otherwise destroy the name before it is appended.
    const PascalWString nameCopy = name;  // out may be name itself
    assignPString(out, folder);
    appendPString(out, nameCopy);
    return result::kSuccess;
}

void splitPath(const PascalWString& path, PascalWString& name, PascalWString& folder, std::int16_t ignoreTrailingSeparator) {
    copyPString(folder, path);
    if (ignoreTrailingSeparator == 1) stripSeparator(folder);
    const std::int16_t last = lastIndexOfUnit(folder, pathSeparator);
    if (last < 0) {
        name = PascalWString{};
        if (appendSeparator(folder) != result::kSuccess) {
            // Only a full-length name can get here: cut its last character rather than lose the separator.
            deleteUnits(folder, folder.length() - 1, 1);
            appendSeparator(folder);
        }
        return;
    }
    // lastIndexOfUnit counts from 0, while units holds the text from 1. "/docs/sub/" stripped to
    // "/docs/sub" gives last 5: six units are deleted to leave "sub", and the folder gets length
    // 6, "/docs/", with its zero at units[7].
    copyPString(name, folder);
    deleteUnits(name, 0, last + 1);
    folder.units[0] = static_cast<char16_t>(last + 1);
    folder.units[last + 2] = 0;
}

void splitWStringPath(const char16_t* path, PascalWString& name, PascalWString& folder, std::int16_t ignoreTrailingSeparator) {
    PascalWString whole;
    assignWString(whole, path);
    splitPath(whole, name, folder, ignoreTrailingSeparator);
}

void splitCStringPath(const char* path, PascalWString& name, PascalWString& folder, std::int16_t ignoreTrailingSeparator) {
    PascalWString whole;
    assignCString(whole, path);
    splitPath(whole, name, folder, ignoreTrailingSeparator);
}

PascalWString shownFolderName(const PascalWString& name, const PascalWString& parent) {
    if (name.length() > 0) return name;
    PascalWString last;
    PascalWString above;
    splitPath(parent, last, above, 1);
    // "/docs/sub/" gives "sub"; the root "/" strips to nothing and has no last name, so it is
    // shown as it stands.
    return last.length() > 0 ? last : parent;
}
