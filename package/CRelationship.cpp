/*
 * Keeps a relationship's texts as heap copies that the object owns until it is destroyed, and
 * classifies a target from its text and its source's folder, before a relationship is built with
 * the resulting mode.
 */
#include "package/CRelationship.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "package/PartName.h"

CRelationship::CRelationship(const char* idText, const char* targetText, std::int16_t targetMode,
                             const char* typeText)
    : id(duplicateCString(idText)),
      target(duplicateCString(targetText)),
      mode(targetMode),
      type(duplicateCString(typeText != nullptr ? typeText : "")) {
    // A constructor that throws gets no destructor call, so the copies that were made are freed
    // here.
    if (!id || !target || !type) {
        freeMemory(id);
        freeMemory(target);
        freeMemory(type);
        throwFail(result::kOutOfMemory, __LINE__, unit::kRelationship);
    }
}

CRelationship::~CRelationship() {
    freeMemory(id);
    freeMemory(target);
    freeMemory(type);
}

bool isAbsoluteUri(std::string_view target) {
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(target.front())) return false;
    // The first letter is already checked: for "mailto:x" the colon is at 6 and "ailto" is left to
    // test. In "a/b:c" the '/' fails, so the colon belongs to a path.
    for (const char c : target.substr(1, colon - 1)) {
        const bool schemeCharacter = isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!schemeCharacter) return false;
    }
    return true;
}

std::int16_t targetModeOf(bool saysExternal, std::string_view sourceFolder, std::string_view target) {
    // Links are settled first, so that "mailto:x" is never resolved as a relative part name.
    if (saysExternal || isAbsoluteUri(target)) return CRelationship::kExternal;
    if (!resolvePartName(sourceFolder, target)) return CRelationship::kOutsidePackage;
    return CRelationship::kInternal;
}
