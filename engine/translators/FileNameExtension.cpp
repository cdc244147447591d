/*
 * Takes the extension from a name converted to 8-bit text and compares it with a list of wanted
 * ones.
 */
#include "engine/translators/FileNameExtension.h"

#include <strings.h>

#include <cstring>

#include "foundation/encoding/CharsetText.h"

std::optional<std::string> fileNameExtension(const PascalWString& fileName) {
    char name[512];
    uniPascalToText(fileName, name);
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return std::nullopt;
    // "a.tar.gz" gives "gz"; a name ending in '.' gives an empty string, not nullopt.
    return std::string(dot + 1);
}

bool hasExtensionAmong(const PascalWString& fileName, std::span<const char* const> extensions) {
    const std::optional<std::string> extension = fileNameExtension(fileName);
    if (!extension) return false;
    for (const char* wanted : extensions)
        if (strcasecmp(extension->c_str(), wanted) == 0) return true;
    return false;
}
