#include "engine/export/parameters/RequiredElement.h"

#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

RequiredElement::RequiredElement(CStream& parent, const char* name, std::source_location where) {
    const auto line = static_cast<std::int32_t>(where.line());
    // The parent's index of its children's names finds each of many ("STYLE001" to "STYLE9999") at once.
    xmlNode* const found = parent.getNode() == nullptr ? nullptr : raisingOutOfMemory(line, unit::kExportEngine, [&] {
        return parent.findOwnChild(name, nullptr, nullptr, 0);
    });
    if (found == nullptr) throwFail(result::kNullObject, line, unit::kExportEngine);
    stream.setNode(found);
}

bool hasAttribute(CStream& element, const char* name) {
    std::string value;
    return attributeValue(element.getNode(), name, value);
}
