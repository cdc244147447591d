/*
 * Opens a .docx held in memory, finds its main part and body, and strips what would point into its
 * other parts. The constructor builds a zip reader, lays a budget-counting package over it, then
 * parses the main part and loads its relationships; any failure that is not a stop or lack of
 * memory leaves it as a reason in words. The caller then takes references out of the body with
 * leaveOutOtherParts and may fetch the style sheet, which is cleaned the same way when it is first
 * parsed.
 */
#include "import/docx/DocxChunk.h"

#include <array>
#include <new>
#include <optional>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "import/MainPartLookup.h"
#include "import/docx/DocxMainPart.h"
#include "import/wordml/text/AlternateContent.h"
#include "package/CRelationshipsTable.h"
#include "package/PackageParts.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNamespaces.h"
#include "resources/UIStringIds.h"

namespace {

constexpr const char* kStylesPart = "word/styles.xml";

// The embedded package's parts, each counted in the budget before it is handed out: its stated size
// first, so a part that would pass the budget is never unpacked, then the bytes it gave.
class BudgetedPackage : public CRelationshipsTable {
public:
    BudgetedPackage(CUnzipper* reader, ChunkBudget& budget) : CRelationshipsTable(reader), budget(budget) {}

    // Returns the base class's code, or the size refusal when the budget cannot take the part.
    // With room for 100 bytes, a part stated as 300 is refused before reading; one stated as 10
    // that yields 300 is read, then freed and refused.
    std::int16_t readPart(const char* partPath, void** buffer, std::int32_t* size) override {
        if (partPath != nullptr) {
            const std::optional<StatedPartSize> stated = statedPartSize(partPath);
            // A part whose size is not stated goes on to be read and is judged by its bytes alone.
            if (stated && !budget.holds(stated->unpacked)) return refuse(buffer, size);
        }
        const std::int16_t code = CRelationshipsTable::readPart(partPath, buffer, size);
        if (code == 0 && !budget.take(static_cast<std::uint64_t>(*size))) {
            // Freed before refuse, which nulls the pointer and would lose the buffer.
            freeMemory(*buffer);
            return refuse(buffer, size);
        }
        return code;
    }

    bool spentBudget() const { return spent; }

private:
    std::int16_t refuse(void** buffer, std::int32_t* size) {
        *buffer = nullptr;
        *size = 0;
        // Remembered because the refusal reaches the constructor as an ordinary read failure, or
        // not at all; this flag tells it the true cause.
        spent = true;
        return CUnzipper::kRefusedForSize;
    }

    ChunkBudget& budget;
    bool spent = false;
};

// Gives every refusal of a chunk one form: the same error code, with the kind and the reason
// telling the cases apart.
[[noreturn]] void raiseWithReason(const std::u16string& reason, FailureKind kind = FailureKind::damaged) {
    throwFailOfKind(result::kNullObject, kind, __LINE__, unit::kWinWord2007Import, reason);
}

// The elements whose content lies in another part of the package, or whose ids do; the section's
// properties are taken out with them, since the host's sections hold.
constexpr std::array<const char*, 11> kOtherPartElements = {
    "drawing",          "pict",           "object",          "footnoteReference", "endnoteReference",
    "commentReference", "commentRangeStart", "commentRangeEnd", "numPr", "headerReference", "footerReference",
};

bool refersToOtherPart(const xmlNode* node) {
    for (const char* name : kOtherPartElements)
        if (xmlIsElementNamed(node, "w", name)) return true;
    return false;
}

// Takes out every attribute in the relationships namespace (a link's id, an embedded object's).
bool leaveOutRelationshipAttributes(xmlNode* element) {
    bool leftOut = false;
    xmlAttr* attribute = element->properties;
    while (attribute != nullptr) {
        // Taken before the removal, since xmlRemoveProp frees the attribute.
        xmlAttr* next = attribute->next;
        if (namespaceMatchesPrefix(attribute->ns, "r")) {
            xmlRemoveProp(attribute);
            leftOut = true;
        }
        attribute = next;
    }
    return leftOut;
}

// xmlFreeNode does not detach a node from its parent and siblings; without the unlink they would
// keep pointers to freed memory.
void unlinkAndFree(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

}  // namespace

std::u16string budgetSpentReason(const ChunkBudget& budget) {
    return formatUniResourceToString(uistring::kEmbeddedBudgetSpentReason, byteSizeText(budget.size()).c_str());
}

// Works on node and all its following siblings, and recurses into the children of those it keeps.
// A null node gives false.
bool leaveOutReferencesToOtherParts(xmlNode* node) {
    bool leftOut = false;
    while (node != nullptr) {
        // Saved first, because the node may be freed below.
        xmlNode* next = node->next;
        if (node->type == XML_ELEMENT_NODE) {
            if (refersToOtherPart(node)) {
                unlinkAndFree(node);
                leftOut = true;
            } else if (xmlIsElement(node, "w", "sectPr")) {
                // Only its header and footer references are a loss of this document's content.
                leftOut = leaveOutReferencesToOtherParts(node->children) || leftOut;
                // Removed without counting as a loss itself: a section that holds only a page size
                // goes and the result stays as it was.
                unlinkAndFree(node);
            } else {
                // The call stands left of the "or" here and in the line below: the other way
                // round, once something was left out the rest of the tree would be skipped.
                leftOut = leaveOutRelationshipAttributes(node) || leftOut;
                leftOut = leaveOutReferencesToOtherParts(node->children) || leftOut;
            }
        }
        node = next;
    }
    return leftOut;
}

DocxChunk::DocxChunk(std::span<const std::uint8_t> bytes, ChunkBudget& budget) {
    try {
        reader = CUnzipper::overBytes(bytes);
    } catch (const CFail& failure) {
        // A quiet stop is no damage, so it goes on unchanged and gets no reason.
        if (failure.error == result::kStopQuietly) throw;
        raiseWithReason(formatUniResourceToString(uistring::kDamagedPackageReason));
    }
    // Allocated without throwing, so that lack of memory is raised by throwIfNull in the
    // importer's own way. The bare pointer stays valid after the reset, as table owns the object,
    // and serves to ask for spentBudget.
    auto* budgeted = new (std::nothrow) BudgetedPackage(reader.get(), budget);
    throwIfNull(budgeted, __LINE__, unit::kWinWord2007Import);
    table.reset(budgeted);
    try {
        MainPart found = findMainPart(*table, kDocxMainPart, MainPartKind::document, MainPartParse::whole, unit::kWinWord2007Import);
        // The chunk keeps the document from here on; found.root and bodyElement point into its
        // tree.
        mainPart = std::move(found.document);
        table->setBaseFolder(folderOfPart(found.path));
        table->loadRelationships(fileNameOfPart(found.path).c_str(), 1);
        // Done before the body is looked up, so the lookup and the later removals work on the tree
        // this leaves.
        keepAlternateFallbacks(found.root);
        if (xmlIsElement(found.root, "w", "document")) bodyElement = xmlFindElement(found.root->children, "w", "body", 0);
    } catch (const CFail& failure) {
        if (failure.error == result::kStopQuietly || failure.error == result::kOutOfMemory) throw;
        // Asked before the failure's own reason is used: a refused part may look like a damaged
        // one, and the user should read about the size.
        if (budgeted->spentBudget()) raiseWithReason(budgetSpentReason(budget), FailureKind::tooLarge);
        raiseWithReason(
            failure.reason != nullptr ? *failure.reason : formatUniResourceToString(uistring::kDamagedPackageReason),
            failure.kind != FailureKind::unspecified ? failure.kind : FailureKind::damaged);
    }
    // Catches a refusal that some step above passed over without raising.
    if (budgeted->spentBudget()) raiseWithReason(budgetSpentReason(budget), FailureKind::tooLarge);
    // Covers a main part with another root as well as a w:document without a w:body.
    if (bodyElement == nullptr) raiseWithReason(formatUniResourceToString(uistring::kDamagedPackageReason));
}

DocxChunk::~DocxChunk() {
    // Closed while the reader it was built over still exists. Members are then destroyed in
    // reverse order of declaration, so the table also goes before the reader; keep that order.
    if (table != nullptr) table->closePackage();
}

bool DocxChunk::leaveOutOtherParts() {
    return leaveOutReferencesToOtherParts(bodyElement->children);
}

xmlNode* DocxChunk::styleSheet() {
    if (styles != nullptr) return xmlDocGetRootElement(styles.get());
    // The package's own relationship decides; the conventional path serves only when it names no
    // styles part.
    const std::string part = table->partOfKind(PartKind::styles).value_or(kStylesPart);
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    if (table->parsePart(part.c_str(), &parsed, &root) != 0) return nullptr;
    styles.reset(parsed);
    if (!xmlIsElement(root, "w", "styles")) return nullptr;
    keepAlternateFallbacks(root);
    // Takes the list references out of the styles. The result is dropped, so a loss here is not
    // reported to the caller.
    leaveOutReferencesToOtherParts(root->children);
    return root;
}
