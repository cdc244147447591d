// The document tables and defaults of CWordMLImporter: the font table, the theme-font languages, the
// revision authors, the node that governs a paragraph's section, the resets of the current records
// to the document defaults, the languages the document names, and the revision date.
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "engine/LetterPage.h"
#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "import/wordml/properties/XFormBits.h"
#include "model/params/NamedLanguages.h"
#include "model/tables/CAuthorArray.h"
#include "model/tables/CFontArray.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "foundation/text/NameCompare.h"

namespace {

struct FamilyName {
    const char* name;
    std::int16_t code;
};

constexpr FamilyName kFamilies[] = {{"Decorative", 5}, {"Modern", 3}, {"Roman", 1},
                                    {"Script", 4},     {"Swiss", 2},  {"Auto", 0}};

constexpr const char* kFallbackTextFont = "Times New Roman";

void copyFontName(XFont& font, const char* name) {
    const std::size_t length = std::min(std::strlen(name), sizeof font.fontPCName - 1);
    std::memcpy(font.fontPCName, name, length);
    font.fontPCName[length] = '\0';
}

// Two hexadecimal digits of either case ("CC" is 204); 0 when there are none.
std::int16_t hexadecimalCharset(const char* text) {
    std::int32_t value = 0;
    for (int i = 0; i < 4 && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = std::toupper(static_cast<unsigned char>(text[i]));
        value = value * 16 + (digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    return static_cast<std::int16_t>(value);
}

// The digits at [start, start + count) as a number; 0 when the piece does not begin with a digit or
// lies past the end.
std::uint32_t datePiece(const char* text, std::size_t length, std::size_t start, std::size_t count) {
    if (start >= length || !std::isdigit(static_cast<unsigned char>(text[start]))) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = start; i < start + count && i < length && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    return value;
}

}  // namespace

void CWordMLImporter::setDefaultLanguages() {
    if (latinLanguage.empty()) latinLanguage = "en-US";
    if (eastAsianLanguage.empty()) eastAsianLanguage = "jp-JA";
    if (complexScriptLanguage.empty()) complexScriptLanguage = "he-IL";
}

// The declared fonts wait for a use (DeclaredFonts.h). Text without a font of its own is written in the
// table's first font: where the part's first font would take that place, it is carried whatever uses it.
void CWordMLImporter::readFonts(xmlNode* fonts) {
    throwIfNull(block->fonts, __LINE__, unit::kWordMLImport);
    const bool firstFontTakesPlainText = block->fonts->getCount() == 0;
    for (xmlNode* child = fonts != nullptr ? fonts->children : nullptr; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, "w", "font")) continue;
        const XFont font = readFont(child);
        declaredFonts.declare(font, *block->fonts);
        if (firstFontTakesPlainText && block->fonts->getCount() == 0) declaredFonts.carry(font, *block->fonts);
    }
    // A document that names no fonts must not leave the first place to the symbol font, whose glyphs
    // would replace every letter.
    if (block->fonts->getCount() == 0) addFontNamed(kFallbackTextFont);
    addFontNamed("Symbol");
}

XFont CWordMLImporter::readFont(xmlNode* element) {
    XFont font{};
    std::int16_t present = 0;
    if (const char* name = xmlGetAttrString(element, nullptr, "name", &present)) copyFontName(font, name);
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "charset")) {
            if (const char* value = xmlGetAttrString(child, nullptr, "val", &present))
                font.fontCharset = hexadecimalCharset(value);
        } else if (xmlIsElement(child, "w", "family")) {
            const char* value = xmlGetAttrString(child, nullptr, "val", &present);
            for (const FamilyName& family : kFamilies) {
                if (value != nullptr && compareNames(value, family.name) == 0) font.fontFamily = family.code;
            }
        }
    }
    return font;
}

std::int16_t CWordMLImporter::addFontNamed(const char* name) {
    throwIfNull(block->fonts, __LINE__, unit::kWordMLImport);
    XFont font{};
    copyFontName(font, name);
    return declaredFonts.carry(font, *block->fonts);
}

std::int16_t CWordMLImporter::findFont(const char* name) {
    if (name == nullptr) return 0;
    return addFontNamed(name);
}

void CWordMLImporter::collectAnnotationAuthors(xmlNode* first) {
    // Every element of the body is looked at: Stop is asked on the way.
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (xmlIsElement(node, "aml", "annotation")) {
            std::int16_t present = 0;
            if (const char* author = xmlGetAttrString(node, nullptr, "author", &present)) {
                throwIfNull(block->authors, __LINE__, unit::kWordMLImport);
                block->authors->add(author);
            }
        } else if (node->children != nullptr) {
            collectAnnotationAuthors(node->children);
        }
    }
}

xmlNode* CWordMLImporter::findSectionNode(xmlNode* node) {
    // A main part whose only sections are the body's own (none in a paragraph, no Word 2003 section
    // elements) answers from the body at once: every paragraph asks which section it lies in, which
    // otherwise searches the paragraphs after it.
    if (node != nullptr && !(mainTree.sectionsOnlyInBody() && mainTree.holds(node))) {
        if (xmlNode* subSection = xmlNextElement(node, "wx", "sub-section")) return subSection;
        if (xmlNode* section = xmlNextElement(node, "wx", "sect")) return section;
        if (xmlNode* holder = mainTree.nextSectionHolder(node)) return holder;
    }
    return mainTree.bodySectionHolder();
}

xmlNode* CWordMLImporter::sectionPropertiesOf(xmlNode* section) {
    return mainTree.shelf().sectionOf(section);
}

// Every item starts from the document defaults and the default paragraph and character styles; the
// defaults keep the records' styleTag.
void CWordMLImporter::resetSectionDefaults() {
    // The letter page until the section gives its own size.
    initXPage(&block->page, kLetterPageCode);
    copyXFootnote(&block->page.footnote, &footnoteFormat);
    copyXFootnote(&block->page.endnote, &endnoteFormat);
    if (styles != nullptr) mergeProperties(&block->page, &styles->docDefaults.page());
}

void CWordMLImporter::resetParagraphDefaults(ParagraphRuleStart start) {
    resetParagraphRecordDefaults(start);
    layDefaultsOnPage();
}

void CWordMLImporter::resetParagraphRecordDefaults(ParagraphRuleStart start) {
    if (styles == nullptr) {
        initXRule(&block->rule);
        initXForm(&block->form);
        return;
    }
    const char* paragraphStyle = styles->defaultStyleId(styletype::kParagraph);
    if (paragraphDefaults == nullptr) {
        auto defaults = std::make_unique<ParagraphDefaults>();
        initXRule(&defaults->rule);
        initXForm(&defaults->form);
        mergeRuleProperties(&defaults->rule, &styles->docDefaults.rule());
        mergeFormProperties(&defaults->form, &styles->docDefaults.form(), FaceMerge::kReplace);
        copyXRule(&defaults->documentRule, &defaults->rule);
        if (paragraphStyle != nullptr)
            applyParagraphStyleChain(paragraphStyle, nullptr, &defaults->rule, &defaults->form, 1);
        paragraphDefaults = std::move(defaults);
    }
    // The record is 11 KB: it is copied once, from where the paragraph starts.
    copyXRule(&block->rule, start == ParagraphRuleStart::kDocumentDefaults ? &paragraphDefaults->documentRule
                                                                           : &paragraphDefaults->rule);
    copyXForm(&block->form, &paragraphDefaults->form);
}

// The section record takes the document defaults and the default paragraph style's section part.
void CWordMLImporter::layDefaultsOnPage() {
    if (styles == nullptr) return;
    mergeProperties(&block->page, &styles->docDefaults.page());
    if (const char* paragraphStyle = styles->defaultStyleId(styletype::kParagraph))
        applyParagraphStyleChain(paragraphStyle, &block->page, nullptr, nullptr, 1);
}

void CWordMLImporter::resetCharacterDefaults() {
    initXForm(&block->form);
    if (styles == nullptr) return;
    mergeFormProperties(&block->form, &styles->docDefaults.form(), FaceMerge::kReplace);
    if (const char* characterStyle = styles->defaultStyleId(styletype::kCharacter))
        applyCharacterStyleChain(characterStyle, &block->form, 1, 0);
}

void CWordMLImporter::noteNamedLanguages(const XForm& form) {
    if (block == nullptr) return;
    // Runs nearly always name the languages the run before named: each is noted already.
    if (form.txtLangVal == lastNotedLanguages[0] && form.txtLangEa == lastNotedLanguages[1] &&
        form.txtLangCs == lastNotedLanguages[2])
        return;
    const struct {
        int bit;
        std::int16_t language;
    } kinds[] = {
        {xformbit::kLanguage, form.txtLangVal},
        {xformbit::kLanguageEastAsian, form.txtLangEa},
        {xformbit::kLanguageComplex, form.txtLangCs},
    };
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        // A language the record holds without its change bit is the record's default, which the
        // document never named.
        if (testMaskBit(form.changeBits, kinds[kind].bit) != 1 || lastNotedLanguages[kind] == kinds[kind].language)
            continue;
        lastNotedLanguages[kind] = kinds[kind].language;
        noteNamedLanguage(block->head, kinds[kind].language);
    }
}

std::uint32_t CWordMLImporter::parseDateTime(const char* text) {
    if (text == nullptr) return 0;
    const std::size_t length = std::strlen(text);
    const std::uint32_t year = datePiece(text, length, 0, 4);
    const std::uint32_t month = datePiece(text, length, 5, 2);
    const std::uint32_t day = datePiece(text, length, 8, 2);
    const std::uint32_t hour = datePiece(text, length, 11, 2);
    const std::uint32_t minute = datePiece(text, length, 14, 2);
    return ((year - 1900u) << 20) | (month << 16) | (day << 11) | (hour << 6) | minute;
}
