#include "package/DamagedPart.h"

#include <optional>
#include <string_view>

#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/PartSizeLimits.h"
#include "package/PartState.h"
#include "package/ZipPackingMethod.h"

namespace {
constexpr std::uint16_t kDamagedPackageText = 30002;  // "it is damaged: its package is incomplete ..."
constexpr std::uint16_t kDamagedPartText = 30003;     // "it is damaged: the part '%s' of its package cannot be unpacked ..."
constexpr std::uint16_t kNamedMethodText = 30900;     // "... the part '%s' of its package is packed with %s, ..."
constexpr std::uint16_t kNumberedMethodText = 30901;  // "... is packed with the compression method %d, ..."
constexpr std::uint16_t kEncryptedText = 30902;       // "it cannot be read: the part '%s' of its package is encrypted"
constexpr std::uint16_t kEmptyText = 30903;           // "it is damaged: the part '%s' of its package is empty"
constexpr std::uint16_t kHeadersDisagreeText = 30908;  // "... states different sizes in its two headers"
constexpr std::uint16_t kOtherLocalNameText = 30909;    // "... the local header there names another part"
constexpr std::int32_t kReasonUnits = 1024;

// The reasons told with the part's name alone, by the code the read answered; any other code is data that
// cannot be unpacked whole (kDamagedPartText).
struct CodeReason {
    std::int16_t code;
    std::uint16_t text;
};
constexpr CodeReason kPartReasons[] = {
    {CUnzipper::kEncrypted, kEncryptedText},
    {CUnzipper::kEmptyMember, kEmptyText},
    {CUnzipper::kHeadersDisagree, kHeadersDisagreeText},
    {CUnzipper::kLocalHeaderNamesAnother, kOtherLocalNameText},
};

// Why the part's packing method refused it, with the method the package states.
std::u16string unreadableMethodReason(const CRelationshipsTable& package, const std::string& part) {
    const std::uint16_t method = package.packingMethodOf(part).value_or(0);
    if (const std::optional<std::string_view> name = packingMethodName(method))
        return formatUniResourceToString(kNamedMethodText, part.c_str(), std::string(*name).c_str());
    return formatUniResourceToString(kNumberedMethodText, part.c_str(), static_cast<std::int32_t>(method));
}

// Whether the code is a lack of memory, with nothing found in the part: 12 is also XML that does not
// parse, which the read keeps as the part's failure (CRelationshipsTable::failureFoundIn).
bool isLackOfMemory(const CRelationshipsTable& package, std::int16_t code, const std::string& part) {
    return code == result::kOutOfMemory && package.failureFoundIn(part) == nullptr;
}
}  // namespace

std::u16string damagedPartReason(const CRelationshipsTable& package, std::int16_t code, const std::string& part) {
    char16_t text[kReasonUnits];
    if (isDamagedPackage(code)) return loadUniText(text, kDamagedPackageText);
    // What the read found in the part, in the words it was found with.
    if (const CFail* found = package.failureFoundIn(part); found != nullptr && found->error == code && found->reason)
        return *found->reason;
    if (code == CUnzipper::kRefusedForSize) {
        // The sizes are looked up again: a read answers its code alone.
        const std::optional<StatedPartSize> size = package.statedPartSize(part);
        if (size && sizeRefusalOf(*size) != SizeRefusal::none) return sizeRefusalReason(part, *size);
        const std::optional<std::uint64_t> fileSize = package.folderPartSize(part);
        if (fileSize && *fileSize > kLargestPart) return folderPartSizeReason(part, *fileSize);
    }
    if (code == kXmlRefusedCode) {
        if (const XmlReadRefusal* refusal = package.xmlRefusalOf(part)) return xmlPartRefusalReason(part, *refusal);
    }
    if (code == CUnzipper::kUnreadableMethod) return unreadableMethodReason(package, part);
    std::uint16_t reason = kDamagedPartText;
    for (const CodeReason& row : kPartReasons)
        if (row.code == code) reason = row.text;
    // The whole name is told, however long: a part's name may take up to 65,535 bytes.
    return formatUniResourceToString(reason, part.c_str());
}

void raiseIfLackOfMemory(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                         std::int32_t line, const char* unit) {
    if (!isLackOfMemory(package, code, part)) return;
    CFail failure(code, line, unit);
    failure.kind = FailureKind::outOfMemory;
    throw failure;
}

void raiseDamagedPart(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                      std::int32_t line, const char* unit) {
    // A lack of memory is the program's, not the part's: it passes on as one, never told as damage.
    raiseIfLackOfMemory(package, code, part, line, unit);
    const CFail* found = package.failureFoundIn(part);
    const FailureKind kind = code == CUnzipper::kRefusedForSize             ? FailureKind::tooLarge
                             : found != nullptr && found->error == code ? found->kind
                                                                        : FailureKind::damaged;
    throwFailOfKind(code, kind, line, unit, damagedPartReason(package, code, part));
}
