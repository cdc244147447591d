/*
 * Reads the number at 32 bits before narrowing, so 40000 leaves the field alone instead of
 * wrapping to -25536.
 */
#include "import/spreadsheet/styles/StyleAttributes.h"

#include "import/Int16Range.h"
#include "package/xml/XmlNodeHelpers.h"

void readShortAttribute(const xmlNode* element, const char* name, std::int16_t* field) {
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, name, &present);
    if (present != 0 && fitsInt16(value)) *field = static_cast<std::int16_t>(value);
}
