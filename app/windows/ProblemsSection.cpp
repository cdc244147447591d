#include "app/windows/ProblemsSection.h"

#include <cstdio>

#include "app/settings/ProgramFolders.h"
#include "foundation/files/Paths.h"
#include "foundation/language/UIStrings.h"
#include "platform/files/FileName.h"

namespace {
// The guide's file in the Help folder and the section, as "User Guide.html#problems".
constexpr std::uint16_t kProblemsSection = 10731;

// A path's bytes as an address: every byte but the unreserved ones and '/' written as %XX, so blanks
// and non-ASCII names reach the browser whole.
std::string percentEncoded(const std::string& bytes) {
    std::string encoded;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            encoded += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return encoded;
}
}  // namespace

std::u16string problemsSectionAddress() {
    char16_t text[kLoadStringSize];
    const std::u16string target = loadUniText(text, kProblemsSection);
    const std::size_t hash = target.find(u'#');
    const std::u16string guide = std::u16string(appSubFolder(uistring::kHelpFolder).view()) + target.substr(0, hash);
    if (!itemExists(guide)) return {};
    const std::u16string section = hash == std::u16string::npos ? std::u16string() : target.substr(hash);
    return u"file://" + platform::fileNameFromBytes(percentEncoded(platform::fileNameToBytes(guide))) + section;
}
