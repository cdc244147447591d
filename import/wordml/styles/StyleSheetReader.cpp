// The style sheet (w:styles of a Word 2003 document, the root of a package's styles part) read into the
// importer's TStylesArray with the document defaults, and handed to the engine's style table once the
// lists are read: one XStyle per style in sheet order, a table style's conditional parts as its
// sub-styles. A style without an identifier, or with one already used, is dropped; latent styles are
// not read.
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/FieldMask.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/text/NameCompare.h"
#include "foundation/text/TextBoundary.h"
#include "foundation/text/TextCompare.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/lists/TListDefsArray.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "import/wordml/properties/XFormBits.h"
#include "import/wordml/styles/TStylesArray.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The change bit of a rule's list membership.
constexpr int kStyleListBit = 43;

constexpr struct {
    const char* type;
    std::int16_t code;
} kStyleTypes[] = {
    {"paragraph", styletype::kParagraph}, {"character", styletype::kCharacter}, {"table", styletype::kTable},
    {"numbering", styletype::kNumbering}, {"list", styletype::kNumbering},
};

constexpr struct {
    XmlLocalName element;
    std::uint32_t flag;
} kFlagElements[] = {
    {"autoRedefine", styleflag::kAutoRedefine},   {"hidden", styleflag::kHidden},
    {"semiHidden", styleflag::kSemiHidden},       {"locked", styleflag::kLocked},
    {"personal", styleflag::kPersonal},           {"personalCompose", styleflag::kPersonalCompose},
    {"personalReply", styleflag::kPersonalReply}, {"qFormat", styleflag::kQuickFormat},
    {"unhideWhenUsed", styleflag::kUnhideWhenUsed},
};

std::string valAttributeString(const xmlNode* element) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, "val", &present);
    return value != nullptr ? std::string(value) : std::string();
}

bool isIgnoredStyleChild(const xmlNode* child) {
    return xmlIsElement(child, "w", "aliases") || xmlIsElement(child, "wx", "uiName") || xmlIsElement(child, "w", "sti") ||
           xmlIsElement(child, "w", "rsid");
}

void readStyleAttributes(const xmlNode* element, TStyle* style) {
    std::int16_t present = 0;
    if (const char* type = xmlGetAttrString(element, nullptr, "type", &present)) {
        for (const auto& row : kStyleTypes) {
            if (compareNames(type, row.type) == 0) style->type = row.code;
        }
    }
    if (const char* id = xmlGetAttrString(element, nullptr, "styleId", &present)) style->styleId = id;
    const std::int16_t isDefault = xmlGetAttrBool(element, nullptr, "default", &present);
    if (present != 0) style->isDefault = isDefault;
}

// A name, a chain link or a flag; false for any other child.
bool readStyleField(const xmlNode* child, TStyle* style) {
    if (xmlIsElement(child, "w", "name")) {
        style->name = valAttributeString(child);
    } else if (xmlIsElement(child, "w", "basedOn")) {
        style->basedOn = valAttributeString(child);
    } else if (xmlIsElement(child, "w", "next")) {
        style->next = valAttributeString(child);
    } else if (xmlIsElement(child, "w", "link")) {
        style->link = valAttributeString(child);
    } else if (xmlIsElement(child, "w", "uiPriority")) {
        std::int16_t present = 0;
        const std::int32_t priority = xmlGetAttrInt(child, nullptr, "val", &present);
        if (present != 0) style->uiPriority = priority;
    } else {
        for (const auto& row : kFlagElements) {
            if (!xmlIsElement(child, "w", row.element)) continue;
            if (xmlGetToggle(child) == 1) style->flags |= row.flag;
            return true;
        }
        return false;
    }
    return true;
}

// The 1-based index of the linked style; -1 when the link is absent or names no style.
std::int32_t linkIndex(const TStylesArray* styles, const std::string& link) {
    if (styles == nullptr || link.empty()) return -1;
    return styles->styleIndex(link.c_str());
}

// A style's name is how a reader of the output finds it again; one longer than Word ever writes is
// refused rather than cut into another name. The reason shows the name's start.
[[noreturn]] void refuseStyleName(const std::string& name) {
    constexpr std::size_t kShownBytes = 40;
    const std::string shown = name.substr(0, utf8CutPoint(name, kShownBytes)) + "...";
    const std::string reason = "the style named \"" + shown + "\" has a name longer than " +
                               std::to_string(kStyleNameBytes - 1) + " bytes, the most a style name can hold";
    throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kWordMLImport, utf8ToUtf16String(reason));
}

}  // namespace

void CWordMLImporter::readStyles(xmlNode* element) {
    readStyleElements(element);
    if (element != nullptr) finishStyles();
}

void CWordMLImporter::readStyleElements(xmlNode* element) {
    forgetWhatStylesMade();
    if (styles == nullptr) styles = std::make_unique<TStylesArray>();
    if (element == nullptr) return;
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "docDefaults")) {
            for (xmlNode* defaults = child->children; defaults != nullptr; defaults = defaults->next) {
                if (xmlIsElement(defaults, "w", "rPrDefault") || xmlIsElement(defaults, "w", "pPrDefault"))
                    readStyle(defaults, &styles->docDefaults);
            }
        } else if (xmlIsElement(child, "w", "style")) {
            // A style sheet of thousands of styles takes a while: Stop is heard between two.
            raiseIfStopRequested(__LINE__, unit::kWordMLImport);
            readStyle(child, nullptr);
        }
    }
}

void CWordMLImporter::finishStyles() {
    // The defaults' languages are the document's own even where every run names others; their Latin
    // language decides between code pages that write a text equally well.
    if (block == nullptr) return;
    const XForm& defaults = styles->docDefaults.form();
    if (testMaskBit(defaults.changeBits, xformbit::kLanguage) == 1) block->head.defaultLanguage = defaults.txtLangVal;
    noteNamedLanguages(defaults);
}

void CWordMLImporter::readStyle(xmlNode* element, TStyle* target) {
    forgetWhatStylesMade();
    if (element == nullptr) return;
    std::unique_ptr<TStyle> created;
    if (target == nullptr) {
        created = std::make_unique<TStyle>(0);
        target = created.get();
    }
    readStyleAttributes(element, target);
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || isIgnoredStyleChild(child) || readStyleField(child, target)) continue;
        readStyleFormatting(child, target);
    }
    if (created == nullptr) return;
    created->pack();
    if (styles == nullptr) styles = std::make_unique<TStylesArray>();
    // The first style of an identifier wins; a style without one is dropped with the later ones.
    styles->appendStyle(created);
}

void CWordMLImporter::readStyleFormatting(xmlNode* child, TStyle* style) {
    XRows& rows = style->rule().rows;
    if (xmlIsElement(child, "w", "pPr")) {
        readParagraphProperties(child, &style->page(), &style->rule(), &style->form(), style, 0);
    } else if (xmlIsElement(child, "w", "rPr")) {
        readRunProperties(child, &style->form(), style, 0);
    } else if (xmlIsElement(child, "w", "tblPr")) {
        // The table reader starts its row set afresh; what a row or cell element before it set stays.
        std::uint8_t earlier[8];
        std::memcpy(earlier, rows.changeBits, sizeof earlier);
        readTableProperties(child, &style->rule(), &style->form(), &rows);
        for (std::size_t i = 0; i < sizeof earlier; ++i) rows.changeBits[i] |= earlier[i];
        setMaskBit(style->rule().changeBits, kRuleRowsBit);
    } else if (xmlIsElement(child, "w", "trPr")) {
        readRowProperties(child, &rows);
        setMaskBit(style->rule().changeBits, kRuleRowsBit);
    } else if (xmlIsElement(child, "w", "tcPr")) {
        readCellProperties(std::string(), 0, 0, child, &rows, -1);
        setMaskBit(style->rule().changeBits, kRuleRowsBit);
    } else if (xmlIsElement(child, "w", "tblStylePr")) {
        std::int16_t present = 0;
        auto part = std::make_unique<TStyle>(tableStylePartKind(xmlGetAttrString(child, nullptr, "type", &present)));
        readStyle(child, part.get());
        style->parts.addPart(std::move(part));
    }
}

void CWordMLImporter::publishStyles() {
    if (styles == nullptr) return;
    for (std::int32_t index = 1; static_cast<std::size_t>(index) <= styles->count(); ++index) {
        raiseIfStopRequested(__LINE__, unit::kWordMLImport);
        TStyle* style = styles->styleAt(index);
        style->unpack();
        if (style->record == nullptr) continue;  // published already
        linkListLevel(style);
        completeXStyle(*style);
        // The table owns the record from here, also when the add fails, and holds it packed: the style
        // reads it through the table from now on (styleRecord).
        style->held = nullptr;
        addStyle(style->record.release(), block);
        style->tablePosition = block->styles->getCount();
    }
    // Every record is final from here until the styles are read again.
    paragraphStyleOverlays.enable();
    tableStyleOverlays.enable();
    characterStyleOverlays.enable();
}

void CWordMLImporter::forgetWhatStylesMade() {
    paragraphDefaults.reset();
    paragraphStyleOverlays.clear();
    tableStyleOverlays.clear();
    characterStyleOverlays.clear();
}

// A paragraph style tied to a list takes the rule of the level that names it: its indents and tabs. A
// style that names only a level takes the list from the nearest style of its chain that names one (or
// that says it is in no list), keeping its own level.
void CWordMLImporter::linkListLevel(TStyle* style) {
    forgetWhatStylesMade();
    if (style->listFromBase) {
        const StyleChain chain = styleChain(style->styleId.c_str());
        for (auto nearer = static_cast<std::int16_t>(chain.size() - 1); nearer > 0; --nearer) {
            const TStyle* ancestor = chain.begin()[nearer - 1];
            const StyleRecord record = styleRecord(*ancestor);
            if (record == nullptr || testMaskBit(record->styleRule.changeBits, kStyleListBit) != 1) continue;
            if (ancestor->listFromBase && record->styleRule.level.ls == 0) continue;
            style->rule().level.ls = record->styleRule.level.ls;
            break;
        }
    }
    if (style->rule().level.ls == 0 || lists == nullptr) return;
    const TListDef* definition = lists->findDefForOvr(style->rule().level.ls);
    if (definition == nullptr) return;
    for (int index = 0; index < kListLevels; ++index) {
        const XListLevel& level = definitionLevel(definition->def, index);
        const std::string levelStyle(level.levelStyle, strnlen(level.levelStyle, sizeof level.levelStyle));
        if (levelStyle.empty() || compareText(levelStyle.c_str(), style->styleId.c_str(), 0) != 0) continue;
        mergeRuleProperties(&style->rule(), &level.levelRule);
        return;
    }
}

void CWordMLImporter::completeXStyle(TStyle& in) {
    XStyle* out = in.record.get();
    out->styleAttr = in.partKind;
    out->styleType = in.type;
    out->styleFlag = in.isDefault;
    out->styleIndx = in.index;
    out->styleSort = in.uiPriority;
    out->styleBits = static_cast<std::int32_t>(in.flags);
    out->styleBase = linkIndex(styles.get(), in.basedOn);
    out->styleNext = linkIndex(styles.get(), in.next);
    out->styleLink = linkIndex(styles.get(), in.link);
    if (in.name.size() >= sizeof out->styleName) refuseStyleName(in.name);
    placeUtf8(out->styleName, sizeof out->styleName, in.name);
    // The record owns each sub-style as soon as it is handed over, so a failure part way leaves nothing behind.
    static_assert(tablepart::kMaxParts == static_cast<std::size_t>(kMaxSubStyles), "every part a style keeps has a slot");
    for (std::size_t i = 0; i < in.parts.count() && i < static_cast<std::size_t>(kMaxSubStyles); ++i) {
        TStyle& part = *in.parts.partAt(i);
        if (part.record == nullptr) continue;
        completeXStyle(part);
        out->subStyles[out->styleSubCount] = part.record.release();
        ++out->styleSubCount;
    }
}
