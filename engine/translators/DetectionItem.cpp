/*
 * Reads an item's kind, codes, name and extension once, in the constructor, so that the rules of
 * many importers can be tested without going back to the file system. Only signature tests need
 * the contents, and they share a single open whose result is remembered.
 */
#include "engine/translators/DetectionItem.h"

#include <cstring>
#include <new>

#include "engine/translators/SignatureMatch.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/Wildcard.h"

namespace {

bool sameExtension(const char* ruleExtension, const char* fileExtension) {
    // The file object reports extensions in capitals; the rules write them small.
    for (std::size_t i = 0;; ++i) {
        const unsigned char a = static_cast<unsigned char>(ruleExtension[i]);
        const unsigned char b = static_cast<unsigned char>(fileExtension[i]);
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
        if (lower(a) != lower(b)) return false;
        // Reached only when both characters agree, so a zero here ends both texts: "htm" against
        // "HTML" has already failed at the fourth character.
        if (a == 0) return true;
    }
}

}  // namespace

DetectionItem::DetectionItem(const PascalWString& name, const PascalWString& folder)
    : file(new (std::nothrow) CFile(name, folder, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, kGenericRead)) {
    throwIfNull(file, __LINE__, unit::kTranslator);
    std::int16_t hasData = 0;
    std::int16_t second = 0;
    std::int16_t isFolderFlag = 0;
    std::int16_t isFolderFlag2 = 0;
    folderItem = file->getKind(hasData, second, isFolderFlag, isFolderFlag2) == 0 && isFolderFlag == 1;
    file->getTypeAndExtension(&fileType, &creator, nameText, sizeof nameText, extensionText, sizeof extensionText);
}

DetectionItem::~DetectionItem() {
    disposeObject(file);
}

// The two special flag values are compared whole and settle the matter first; otherwise every test
// whose bit is set must pass.
bool DetectionItem::passesRule(const TranslatorRule& rule) const {
    if (rule.ruleFlags == kRuleEmpty) return false;
    if (rule.ruleFlags == kRuleAnyFile) return true;
    if ((rule.ruleFlags & kRuleTestType) && fileType != rule.fileType) return false;
    if ((rule.ruleFlags & kRuleTestCreator) && creator != rule.creator) return false;
    if (rule.ruleFlags & kRuleTestName) {
        // The extra zero byte ends the pattern even when it fills its whole field; the extension
        // below is copied the same way.
        char pattern[sizeof rule.namePattern + 1] = {};
        std::memcpy(pattern, rule.namePattern, sizeof rule.namePattern);
        if (matchWildcard(pattern, nameText) != kWildMatch) return false;
    }
    if (rule.ruleFlags & kRuleTestExtension) {
        char extension[sizeof rule.extension + 1] = {};
        std::memcpy(extension, rule.extension, sizeof rule.extension);
        if (!sameExtension(extension, extensionText)) return false;
    }
    return true;
}

bool DetectionItem::matchesSignature(const ContentSignature& signature) {
    if (folderItem || signature.length == 0) return false;
    // The count is set before the outcome is known, so a failed open is not repeated for each
    // further signature.
    if (openCount == 0) {
        openCount = 1;
        openResult = file->open();
    }
    if (openResult != 0) return false;
    return fileHoldsSignature(*file, signature);
}
