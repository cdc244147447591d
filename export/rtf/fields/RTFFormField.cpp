/*
 * Builds the form-field group for one run from the form data its XForm gives. The field type picks
 * one of three builders, and each starts with appendHead, which opens two nested groups and leaves
 * them open. Only rtfFormFieldText closes them, so a new builder must leave its own groups
 * balanced and not end the outer two.
 */
#include "export/rtf/fields/RTFFormField.h"

#include <algorithm>

#include "export/rtf/head/RTFNameText.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

namespace {

constexpr std::int16_t kCheckBox = 3;
constexpr std::int16_t kTextInput = 4;
constexpr std::int16_t kDropDown = 5;

template <std::size_t N>
std::string escaped(const char (&field)[N]) {
    // The array's own size bounds the read, so a text that fills the field needs no terminator.
    return rtfEscapedField(field, N);
}

template <std::size_t N>
bool isEmpty(const char (&field)[N]) {
    return field[0] == 0;
}

// A group "{\*<word> <text>}" when the text is not empty.
template <std::size_t N>
void appendTextGroup(std::string& out, const char* word, const char (&field)[N]) {
    if (isEmpty(field)) return;
    out += "{\\*\\";
    out += word;
    out += ' ';
    out += escaped(field);
    out += '}';
}

// The type here is RTF's own number, not the run's field type: 0 for text, 1 for a check box, 2
// for a drop-down, against 4, 3 and 5 in the run.
void appendHead(std::string& out, int type, const XffData& data) {
    out += "{\\*\\formfield{\\fftype";
    out += static_cast<char>('0' + type);
    if (data.calcOnExit != 0) out += "\\ffrecalc1";
    appendTextGroup(out, "ffname", data.name);
}

// A digit for a small number ('0' plus its low byte, as the value is stored).
char digit(std::int16_t value) {
    return static_cast<char>('0' + (value & 0xFF));
}

void appendCheckBox(std::string& out, const XffData& data) {
    appendHead(out, 1, data);
    if (!isEmpty(data.cb_checkBoxSize)) out += "\\ffhps" + escaped(data.cb_checkBoxSize);
    // RTF counts the other way from the flag: 0 is automatic size and 1 is the exact size given in
    // half-points by the word before.
    out += data.cb_checkBoxSizeAuto != 0 ? "\\ffsize0" : "\\ffsize1";
}

void appendTextInput(std::string& out, const XffData& data) {
    appendHead(out, 0, data);
    appendTextGroup(out, "ffdeftext", data.ti_defaultText);
    appendTextGroup(out, "ffformat", data.ti_format);
    if (!isEmpty(data.ti_maxLength)) out += "\\ffmaxlen" + escaped(data.ti_maxLength);
    out += "\\fftypetxt";
    out += digit(data.ti_type);
}

void appendDropDown(std::string& out, const XffData& data) {
    appendHead(out, 2, data);
    // The stored count is held to the entry array, so the loop can't run past it. A count of -1
    // becomes 0 and leaves just the head.
    const int entries = std::clamp<int>(data.dd_listEntryNum, 0, kDropDownEntries);
    if (entries == 0) return;
    out += "\\ffdefres";
    out += digit(data.dd_defaultIndex);
    out += "\\ffhaslistbox1";
    for (int i = 0; i < entries; ++i) {
        out += "{\\*\\ffl ";
        out += rtfEscapedField(data.dd_listEntry[i], kDropDownEntryBytes);
        out += '}';
    }
}

}  // namespace

std::string rtfFormFieldText(const XForm& form) {
    if (form.fieldType != kCheckBox && form.fieldType != kTextInput && form.fieldType != kDropDown) return {};
    return raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
        std::string out;
        const XffData data = xformFormFieldData(form);
        if (form.fieldType == kCheckBox) appendCheckBox(out, data);
        if (form.fieldType == kTextInput) appendTextInput(out, data);
        if (form.fieldType == kDropDown) appendDropDown(out, data);
        // Closes the two groups appendHead opened, also when the drop-down builder returned early.
        out += "}}";
        return out;
    });
}
