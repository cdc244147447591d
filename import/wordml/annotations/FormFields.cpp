// The form field of a complex field: the w:ffData beside its field-begin character, read into the
// form-field record of the run's character record. A check box, a text input and a drop-down list
// each give the run their field type (3, 4 and 5); a complex field without w:ffData keeps type 2.
//
// The fields hold what Word lets a form's author type; a text longer than its field, or a drop-down list
// of more entries, refuses the document with what did not fit, since the form would lose it otherwise.
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/FieldMask.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/Utf8Codec.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/properties/ValueVocabularies.h"
#include "import/wordml/properties/XFormBits.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr std::int16_t kCheckBoxField = 3;
constexpr std::int16_t kTextInputField = 4;
constexpr std::int16_t kDropDownField = 5;

[[noreturn]] void refuseFormField(const std::string& problem) {
    throwFailWithReason(result::kNullObject, __LINE__, unit::kWordMLImport,
                        utf8ToUtf16String("a form field of the document " + problem));
}

// Copies the "val" text into the field with its terminating zero; answers whether there was one. A text
// longer than the field refuses the document, naming what the text is (`what`).
template <std::size_t N>
bool copyValue(const xmlNode* element, char (&field)[N], const char* what) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, "val", &present);
    if (value == nullptr) return false;
    const std::size_t length = std::strlen(value);
    if (length >= N)
        refuseFormField("has " + std::string(what) + " longer than " + std::to_string(N - 1) +
                        " bytes, the most it can hold");
    std::memcpy(field, value, length + 1);
    return true;
}

// The integer "val" into the field when present and within 16 bits.
void copyShortValue(const xmlNode* element, std::int16_t& field) {
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, "val", &present);
    if (present != 0 && value >= INT16_MIN && value <= INT16_MAX) field = static_cast<std::int16_t>(value);
}

void readCheckBox(const xmlNode* checkBox, XffData& data) {
    for (const xmlNode* child = checkBox->children; child != nullptr; child = child->next) {
        // Both are on/off elements: present without "val" they are on, as the producers write a
        // checked box.
        if (xmlIsElement(child, "w", "checked")) {
            if (xmlGetToggle(child) == 1) data.cb_checked = 1;
        } else if (xmlIsElement(child, "w", "default")) {
            if (xmlGetToggle(child) == 1) data.cb_defaultState = 1;
        } else if (xmlIsElement(child, "w", "size")) {
            copyValue(child, data.cb_checkBoxSize, "a check box size");
        } else if (xmlIsElement(child, "w", "sizeAuto")) {
            if (xmlGetToggle(child) == 1) data.cb_checkBoxSizeAuto = 1;
        }
    }
}

void readDropDownList(const xmlNode* list, XffData& data) {
    std::int16_t entries = 0;
    for (const xmlNode* child = list->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "defaultIndex")) {
            copyShortValue(child, data.dd_defaultIndex);
        } else if (xmlIsElement(child, "w", "result")) {
            copyShortValue(child, data.dd_resultValue);
        } else if (xmlIsElement(child, "w", "listEntry")) {
            if (entries == kDropDownEntries)
                refuseFormField("has a drop-down list of more than " + std::to_string(kDropDownEntries) +
                                " entries, the most one can hold");
            if (copyValue(child, data.dd_listEntry[entries], "a drop-down entry")) ++entries;
        }
    }
    data.dd_listEntryNum = entries;
}

void readTextInput(const xmlNode* input, XffData& data) {
    for (const xmlNode* child = input->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "maxLength")) {
            copyValue(child, data.ti_maxLength, "a maximum length");
        } else if (xmlIsElement(child, "w", "type")) {
            std::int16_t present = 0;
            if (const char* type = xmlGetAttrString(child, nullptr, "val", &present))
                data.ti_type = static_cast<std::int16_t>(lookupTextInputType(type));
        } else if (xmlIsElement(child, "w", "default")) {
            copyValue(child, data.ti_defaultText, "a default text");
        } else if (xmlIsElement(child, "w", "format")) {
            copyValue(child, data.ti_format, "a text format");
        }
    }
}

constexpr std::int16_t kNotRead = -1;

// One child of w:ffData; answers the field type it gives, 0 for none, kNotRead for a child that
// is not read (help and status texts, anything unknown).
std::int16_t readFormFieldChild(const xmlNode* child, XffData& data) {
    if (xmlIsElement(child, "w", "calcOnExit")) {
        if (xmlGetToggle(child) == 1) data.calcOnExit = 1;
    } else if (xmlIsElement(child, "w", "checkBox")) {
        readCheckBox(child, data);
        return kCheckBoxField;
    } else if (xmlIsElement(child, "w", "ddList")) {
        readDropDownList(child, data);
        return kDropDownField;
    } else if (xmlIsElement(child, "w", "enabled")) {
        if (xmlGetToggle(child) == 1) data.enabled = 1;
    } else if (xmlIsElement(child, "w", "entryMacro")) {
        copyValue(child, data.entryMacro, "an entry macro name");
    } else if (xmlIsElement(child, "w", "exitMacro")) {
        copyValue(child, data.exitMacro, "an exit macro name");
    } else if (xmlIsElement(child, "w", "name")) {
        copyValue(child, data.name, "a name");
    } else if (xmlIsElement(child, "w", "textInput")) {
        readTextInput(child, data);
        return kTextInputField;
    } else {
        return kNotRead;
    }
    return 0;
}

}  // namespace

void CWordMLImporter::readFormField(xmlNode* field) {
    xmlNode* formField = xmlFindElement(field, "w", "ffData", 1);
    if (formField == nullptr) return;
    XForm& form = block->form;
    // Read into a copy and held once read: a text that does not fit refuses the document anyway.
    XffData data = xformFormFieldData(form);
    for (const xmlNode* child = formField->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const std::int16_t fieldType = readFormFieldChild(child, data);
        if (fieldType == kNotRead) continue;
        setMaskBit(form.changeBits, xformbit::kFormField);
        if (fieldType == 0) continue;
        form.fieldType = fieldType;
        setMaskBit(form.changeBits, xformbit::kFieldType);
    }
    setXFormFormFieldData(form, data);
}
