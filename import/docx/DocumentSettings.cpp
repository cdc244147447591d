/*
 * Turns the children of the settings root into fields of the document head and of the optional
 * targets. A table pairs each element name with a small action; readDocumentSettings runs the
 * action whose name matches a child and passes over the rest. The word, number and language
 * helpers store only what they accept, so an absent or unknown value leaves what the caller had
 * put there, while on/off settings store either state. Children are taken in document order, so a
 * repeated element usually overwrites the earlier one.
 */
#include "import/docx/DocumentSettings.h"

#include <cstdint>
#include <limits>

#include "foundation/text/NameCompare.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Pairs a word of an attribute with the number the head stores for it.
struct ValueWord {
    const char* word;
    std::int16_t code;
};

constexpr ValueWord kViewModes[] = {{"none", 0},   {"print", 1},  {"outline", 2},
                                    {"masterPages", 3}, {"normal", 4}, {"web", 5}};
constexpr ValueWord kZoomKinds[] = {{"none", 0}, {"fullPage", 1}, {"bestFit", 2}, {"textFit", 3}};
constexpr const char* kCompressingSpacings[] = {"compressPunctuation", "compressPunctuationAndJapaneseKana"};

// A zoom of 0% or less means nothing; the upper bound is the field's.
constexpr std::int32_t kSmallestZoom = 1;
// Numbers are read as 32 bits and stored in 16, so 32767 is the largest that survives the cast in
// fieldNumber.
constexpr std::int32_t kLargestField = std::numeric_limits<std::int16_t>::max();

// These three are separate bits of the one borderOptions field, so they can be set and cleared
// independently of each other.
constexpr std::int16_t kAlignBordersAndEdges = 1;
constexpr std::int16_t kBorderSkipsHeader = 4;
constexpr std::int16_t kBorderSkipsFooter = 8;
// Not a bit of borderOptions: this is the whole value of the head's headers field, which is set to
// 2 or 0.
constexpr std::int16_t kEvenAndOddHeaders = 2;

// The code of the value word of the attribute; false when the attribute is absent or names no word.
template <std::size_t N>
bool wordCode(const xmlNode* element, const char* attribute, const ValueWord (&words)[N], std::int16_t* code) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, attribute, &present);
    if (value == nullptr) return false;
    for (const ValueWord& word : words) {
        if (compareNames(value, word.word) == 0) {
            *code = word.code;
            return true;
        }
    }
    // The code is untouched here. The callers in the table ignore the result and rely on that to
    // keep the field's earlier value.
    return false;
}

// An on/off setting: its "val", on when there is none.
bool isOn(const xmlNode* element) {
    std::int16_t present = 0;
    const std::int16_t value = xmlGetAttrBool(element, nullptr, "val", &present);
    // The presence flag is needed because an absent attribute must count as on, whatever number
    // came back for it.
    return present == 0 || value != 0;
}

// Changes only the bits of the mask: with bits 1 and mask 4, on gives 5, and off then gives 1
// again. The operators work in int, hence the cast back to 16 bits.
void setBits(std::int16_t& bits, std::int16_t mask, bool on) {
    bits = static_cast<std::int16_t>(on ? (bits | mask) : (bits & ~mask));
}

// The integer attribute when it lies within [lowest, kLargestField].
bool fieldNumber(const xmlNode* element, const char* attribute, std::int32_t lowest, std::int16_t* number) {
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, attribute, &present);
    // The range is checked on the 32-bit value, before the cast: a zoom of 40000 is refused here,
    // where narrowing it first would give -25536.
    if (present == 0 || value < lowest || value > kLargestField) return false;
    *number = static_cast<std::int16_t>(value);
    return true;
}

// Copies the text into the caller's string. A missing attribute or a null target does nothing, so
// a caller may ask for some of the languages only.
void readLanguage(const xmlNode* element, const char* attribute, std::string* language) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, attribute, &present);
    if (value != nullptr && language != nullptr) *language = value;
}

using SettingAction = void (*)(xmlNode* element, const SettingsTargets& targets);

// One row of the dispatch table. The action has no captures, so it converts to a plain function
// pointer and gets all it writes to through the targets.
struct Setting {
    const char* name;
    SettingAction action;
};

// Each name may match once per child, as the walk stops at the first row that fits. The two border
// settings for header and footer are accepted in two spellings, "Dont" and "DoNot", which write
// the same bit.
const Setting kSettings[] = {
    {"view", [](xmlNode* e, const SettingsTargets& t) { wordCode(e, "val", kViewModes, &t.head->viewMode); }},
    {"zoom",
     [](xmlNode* e, const SettingsTargets& t) {
         // The two attributes are independent: a percentage out of range does not keep the zoom
         // kind from being stored, nor the other way round.
         fieldNumber(e, "percent", kSmallestZoom, &t.head->viewScale);
         wordCode(e, "val", kZoomKinds, &t.head->viewZoom);
     }},
    {"mirrorMargins", [](xmlNode* e, const SettingsTargets& t) { t.head->mirrorMargins = isOn(e) ? 1 : 0; }},
    {"alignBordersAndEdges",
     [](xmlNode* e, const SettingsTargets& t) { setBits(t.head->borderOptions, kAlignBordersAndEdges, isOn(e)); }},
    {"bordersDontSurroundHeader",
     [](xmlNode* e, const SettingsTargets& t) { setBits(t.head->borderOptions, kBorderSkipsHeader, isOn(e)); }},
    {"bordersDoNotSurroundHeader",
     [](xmlNode* e, const SettingsTargets& t) { setBits(t.head->borderOptions, kBorderSkipsHeader, isOn(e)); }},
    {"bordersDontSurroundFooter",
     [](xmlNode* e, const SettingsTargets& t) { setBits(t.head->borderOptions, kBorderSkipsFooter, isOn(e)); }},
    {"bordersDoNotSurroundFooter",
     [](xmlNode* e, const SettingsTargets& t) { setBits(t.head->borderOptions, kBorderSkipsFooter, isOn(e)); }},
    {"trackRevisions", [](xmlNode* e, const SettingsTargets& t) { t.head->trackRevisions = isOn(e) ? 1 : 0; }},
    {"defaultTabStop", [](xmlNode* e, const SettingsTargets& t) { fieldNumber(e, "val", 0, &t.head->defaultTabWidth); }},
    {"evenAndOddHeaders",
     [](xmlNode* e, const SettingsTargets& t) { t.head->headers = isOn(e) ? kEvenAndOddHeaders : 0; }},
    {"doNotShadeFormData", [](xmlNode* e, const SettingsTargets& t) { t.head->doNotShadeFormData = isOn(e) ? 1 : 0; }},
    {"characterSpacingControl",
     [](xmlNode* e, const SettingsTargets& t) {
         std::int16_t present = 0;
         const char* value = xmlGetAttrString(e, nullptr, "val", &present);
         // Either word sets the field to 1. No other word clears it, so the head's earlier value
         // stands.
         for (const char* word : kCompressingSpacings) {
             if (value != nullptr && compareNames(value, word) == 0) t.head->characterSpacingControl = 1;
         }
     }},
    {"footnotePr",
     [](xmlNode* e, const SettingsTargets& t) {
         // Both the reader and the target must be given; calling an empty std::function would
         // throw std::bad_function_call.
         if (t.readNotes && t.footnotes != nullptr) t.readNotes(e, t.footnotes);
     }},
    {"endnotePr",
     [](xmlNode* e, const SettingsTargets& t) {
         if (t.readNotes && t.endnotes != nullptr) t.readNotes(e, t.endnotes);
     }},
    {"compat",
     [](xmlNode* e, const SettingsTargets& t) {
         for (xmlNode* setting = e->children; setting != nullptr; setting = setting->next) {
             // Without it, readers space paragraphs automatically as web pages do; the document can
             // turn that off.
             if (xmlIsElement(setting, "w", "doNotUseHTMLParagraphAutoSpacing"))
                 t.head->doNotUseHTMLParaAuSP = isOn(setting) ? 1 : 0;
             // Comes after the paragraph spacing test on purpose: that one writes to the head and
             // must work even when the caller does not ask for the compatibility mode.
             if (t.compatibilityMode == nullptr) continue;
             std::int16_t present = 0;
             const char* name = xmlGetAttrString(setting, nullptr, "name", &present);
             if (xmlIsElement(setting, "w", "compatSetting") && name != nullptr &&
                 compareNames(name, "compatibilityMode") == 0)
                 fieldNumber(setting, "val", 0, t.compatibilityMode);
         }
     }},
    {"themeFontLang",
     [](xmlNode* e, const SettingsTargets& t) {
         readLanguage(e, "val", t.latinLanguage);
         readLanguage(e, "eastAsia", t.eastAsianLanguage);
         readLanguage(e, "bidi", t.complexScriptLanguage);
     }},
};

}  // namespace

void readDocumentSettings(const xmlNode* root, const SettingsTargets& targets) {
    // The actions write through the head without testing it, so this check is what lets them; the
    // other targets are tested where they are used.
    if (root == nullptr || targets.head == nullptr) return;
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        for (const Setting& setting : kSettings) {
            if (xmlIsElementNamed(child, "w", setting.name)) {
                setting.action(child, targets);
                break;
            }
        }
    }
}
