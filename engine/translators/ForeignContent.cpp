#include "engine/translators/ForeignContent.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/translators/FileNameExtension.h"
#include "engine/translators/FileSignatures.h"
#include "engine/translators/ForeignTypes.h"
#include "engine/translators/SignatureMatch.h"
#include "foundation/CFail.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileSpec.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "package/compound/CPPSFile.h"
#include "package/xml/XmlRootStart.h"
#include "resources/UIStringIds.h"

namespace {

// XML texts of other kinds, told by their root element.
struct RootKind {
    std::string_view namespaceUri;
    std::string_view localName;
    std::uint16_t kindText;
};

constexpr RootKind kRootKinds[] = {
    {"http://schemas.microsoft.com/office/2006/xmlPackage", "package", uistring::kFlatWordXmlKind},
};

// The names of the packages the importers read.
constexpr const char* kPackageExtensions[] = {"docx", "docm", "xlsx", "xlsm"};

// Enough of the start to tell text from binary data.
constexpr std::int32_t kSniffedBytes = 4096;

// Whether the bytes are text: UTF-8 (or ASCII) without NUL bytes or other controls than blanks and line
// ends, or UTF-16 after its byte-order mark. A sequence cut by the end of the sniffed bytes still counts.
bool looksLikeText(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return false;
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return true;
    const bool control = std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) {
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F;
    });
    return !control && isWellFormedUtf8Start(bytes);
}

// The kind of an XML text whose root the first bytes show; 0 for any other text.
std::uint16_t xmlRootKindText(std::span<const std::uint8_t> bytes) {
    const XmlRootStart root =
        xmlRootStartOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (root.sight != XmlRootSight::bound) return 0;
    for (const RootKind& kind : kRootKinds)
        if (root.namespaceUri == kind.namespaceUri && root.localName == kind.localName) return kind.kindText;
    return 0;
}

ForeignFinding otherKind(std::u16string reason) {
    return {std::move(reason), FailureKind::unknownFormat};
}

ForeignFinding damagedPackage() {
    return {formatUniResourceToString(uistring::kDamagedPackageReason), FailureKind::damaged};
}

// A compound file is an old Office document when its root holds that program's main stream. One whose
// structure is damaged is told by the damage the reader found, in its words.
ForeignFinding compoundFileReason(const FileSpec& file) {
    try {
        CPPSFile compound(file.name, file.folder);
        const std::int32_t root = compound.rootIndex();
        if (compound.hasEntry(root, "WordDocument", 0) == 1)
            return otherKind(formatUniResourceToString(uistring::kOldWordReason));
        if (compound.hasEntry(root, "Workbook", 0) == 1 || compound.hasEntry(root, "Book", 0) == 1)
            return otherKind(foreignKindReason(uistring::kOldExcelKind));
        if (compound.hasEntry(root, "PowerPoint Document", 0) == 1)
            return otherKind(foreignKindReason(uistring::kOldPowerPointKind));
        if (!compound.linkedBackReason().empty()) return otherKind(compound.linkedBackReason());
    } catch (const CFail& failure) {
        if (isDamageKind(failure.kind) && failure.reason != nullptr) return {*failure.reason, FailureKind::damaged};
        // Any other compound file that cannot be read through is told damaged like any other package.
    }
    return damagedPackage();
}

ForeignFinding signedKindReason(SignedKind kind, const FileSpec& file) {
    switch (kind) {
        case SignedKind::kZipPackage:
            return otherKind(formatUniResourceToString(uistring::kNoMainPartReason));
        case SignedKind::kCompoundFile:
            return compoundFileReason(file);
        case SignedKind::kRtf:
            return otherKind(foreignKindReason(uistring::kRtfKind));
        case SignedKind::kPdf:
            return otherKind(foreignKindReason(uistring::kPdfKind));
    }
    return damagedPackage();
}

}  // namespace

ForeignFinding unreadablePackageReason(const FileSpec& file) {
    const bool namedAsPackage = hasExtensionAmong(file.name, kPackageExtensions);
    std::uint8_t start[kSniffedBytes];
    std::int32_t size = 0;
    SignedKind signedKind{};
    bool signedFile = false;
    {
        CFile item(file.name, file.folder, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, 0);
        if (item.isFolder() || item.open() != 0) return {};
        if (item.readAvailable(start, sizeof start, kFromStart, 0, size) != 0) return {};
        for (const filesignature::Row& row : filesignature::kRows) {
            if (!fileHoldsSignature(item, contentSignatureOf(row.kind))) continue;
            signedKind = row.kind;
            signedFile = true;
            break;
        }
    }
    const std::span<const std::uint8_t> read(start, static_cast<std::size_t>(std::max(size, 0)));
    // A package saved as one XML file is told by what it is under any name (report.xml as well as
    // report.docx); anything else under another name is for the caller's plainer message.
    if (!namedAsPackage) {
        const std::uint16_t rootKind = xmlRootKindText(read);
        return rootKind != 0 ? otherKind(foreignKindReason(rootKind)) : ForeignFinding{};
    }
    if (signedFile) return signedKindReason(signedKind, file);
    if (const std::uint16_t rootKind = xmlRootKindText(read)) return otherKind(foreignKindReason(rootKind));
    if (looksLikeText(read)) return otherKind(foreignKindReason(uistring::kPlainTextKind));
    return damagedPackage();
}
