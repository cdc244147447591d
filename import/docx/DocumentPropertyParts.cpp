/*
 * Reads the package's two property parts into the import block: the expected text length from the
 * extended properties, the document head's fields from the core ones. readPackageProperties
 * settles the path of each part and pairs it with a walk; readPropertyParts runs the list in
 * order. A part that cannot be read or has another root is skipped, so what the block held for it
 * stays.
 */
#include "import/docx/DocumentPropertyParts.h"

#include "foundation/SourceUnits.h"
#include "import/PartProblems.h"
#include "import/docx/CoreProperties.h"
#include "import/docx/ExtendedProperties.h"
#include "import/docx/PartDocument.h"
#include "model/params/XParamBlock.h"
#include "package/CRelationshipsTable.h"
#include "package/PackageParts.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"

void readPropertyParts(CRelationshipsTable& package, XParamBlock& block, std::initializer_list<PropertyPart> parts) {
    for (const PropertyPart& part : parts) {
        xmlDoc* parsed = nullptr;
        xmlNode* root = nullptr;
        const std::int16_t code = package.parsePart(part.path, &parsed, &root);
        if (!checkPartRead(package, block, code, part.path, part.role, __LINE__, unit::kPropertyParts)) {
            // An unnamed part that is missing is normal, as both are optional; only a relationship
            // that points at nothing deserves a warning.
            if (part.named && partStateOf(code) == PartState::missing) warnPartMissing(block, part.path, part.role);
            continue;
        }
        // Owns the tree until the end of this turn of the loop, so the continue below and a
        // raising walk both free it.
        const PartDocument document(parsed);
        if (!xmlIsElementNamed(root, part.rootPrefix, part.rootName)) continue;
        if (part.walk) part.walk(root);
    }
}

void readPackageProperties(CRelationshipsTable& package, XParamBlock& block) {
    // Both locals must outlive the call below: the list holds bare pointers into their path
    // strings.
    const PackagePart extended = packagePart(package, PartKind::extendedProperties, "docProps/app.xml");
    const PackagePart core = packagePart(package, PartKind::coreProperties, "docProps/core.xml");
    readPropertyParts(package, block,
                      {
                          {extended.path.c_str(), nullptr, "Properties",
                           [&block](const xmlNode* root) { readExtendedProperties(root, &block.expectedLength); },
                           extended.named, PartRole::applicationProperties},
                          {core.path.c_str(), "cp", "coreProperties",
                           [&block](const xmlNode* root) { readCoreProperties(root, &block.head); }, core.named,
                           PartRole::properties},
                      });
}
