#include "export/rtf/text/RTFParagraphProperties.h"

#include <algorithm>
#include <string_view>

#include "export/rtf/CRTFFile.h"
#include "export/rtf/layout/RTFBorderWriter.h"
#include "export/rtf/layout/RTFFrameWriter.h"
#include "export/rtf/layout/RTFShadingWriter.h"
#include "model/params/XParamBlock.h"
#include "model/tables/CStyleArray.h"

namespace {

constexpr std::int16_t kSubdocument = 256;
constexpr std::int16_t kLineUnitsTwips = 32;  // space before and after given in line units
constexpr std::int16_t kBarTab = 5;
constexpr std::int16_t kSingleLine = 240;  // in 240ths of a line

struct BorderSide {
    std::int16_t bit;
    const char* word;
    BorderSpec XRule::*border;
};

// In the order they are written.
constexpr BorderSide kBorderSides[] = {
    {0x1, "brdrt", &XRule::borderTop},    {0x8, "brdrl", &XRule::borderLeft},
    {0x2, "brdrb", &XRule::borderBottom}, {0x4, "brdrr", &XRule::borderRight},
    {0x40, "brdrbtw", &XRule::borderBetween},
};

// Whether the paragraph's style, or a style it is based on, numbers its paragraphs (StyleChainNumbering.h).
bool styleNumbers(CRTFFile& out, const XParamBlock& block, const XRule& rule) {
    return block.styles != nullptr && out.styleNumbering.numbers(*block.styles, rule.styleTag);
}

void writeBorders(CRTFFile& out, const XParamBlock& block, const XRule& rule) {
    for (const BorderSide& side : kBorderSides) {
        if ((rule.borderType & side.bit) == 0) continue;
        out.writeWord("\\");
        out.writeWord(side.word);
        writeRTFBorder(out, block, rule.*side.border);
    }
    writeRTFBoxWord(out, rule.borderType);
}

void writeFlowAndOutline(CRTFFile& out, const XRule& rule) {
    if (rule.keepNext == 1) out.writeWord("\\keepn");
    if (rule.keepLines == 1) out.writeWord("\\keep");
    if (rule.pageBreakBefore == 1) out.writeWord("\\pagebb");
    out.writeWord(rule.widowControl == 1 ? "\\widctlpar" : "\\nowidctlpar");
    if (rule.suppressLineNumbers == 1) out.writeWord("\\noline");
    if (rule.suppressAutoHyphens == 1) out.writeWord("\\hyphpar0");
    writeRTFOutlineLevel(out, rule.outlineLevelOrSubdocument);
}

void writeNonZero(CRTFFile& out, const char* word, std::int32_t value) {
    if (value != 0) out.writeWord(word, value);
}

void writeIndents(CRTFFile& out, const XRule& rule) {
    // A hanging indent is a negative first-line indent.
    const std::int32_t first = rule.indentHanging != 0 ? -rule.indentHanging : rule.indentFirst;
    const std::int32_t firstCh = rule.indentHangingCh != 0 ? -rule.indentHangingCh : rule.indentFirstCh;
    writeNonZero(out, "\\li", rule.indentLeft);
    writeNonZero(out, "\\ri", rule.indentRight);
    writeNonZero(out, "\\fi", first);
    writeNonZero(out, "\\culi", rule.indentLeftCh);
    writeNonZero(out, "\\curi", rule.indentRightCh);
    writeNonZero(out, "\\cufi", firstCh);
}

bool isNoSpace(std::int16_t value, std::int16_t unit) {
    return value == 0 && unit != kAutomaticSpacingUnit;
}

void writeSpacing(CRTFFile& out, const XRule& rule, bool defaultsUnsaid) {
    if (!defaultsUnsaid || !isNoSpace(rule.spaceBefore, rule.spaceBeforeUnit))
        writeRTFParagraphSpace(out, "sb", rule.spaceBefore, rule.spaceBeforeUnit);
    if (!defaultsUnsaid || !isNoSpace(rule.spaceAfter, rule.spaceAfterUnit))
        writeRTFParagraphSpace(out, "sa", rule.spaceAfter, rule.spaceAfterUnit);
    // An exact line height is written negative; a multiple of single lines says so.
    const std::int32_t leading = rule.leadingUnit == 1 ? -rule.leading : rule.leading;
    const bool singleLines = rule.leadingUnit == -1 && rule.leading == kSingleLine;
    if (leading != 0 && !(defaultsUnsaid && singleLines)) {
        out.writeWord("\\sl", leading);
        out.writeWord(rule.leadingUnit == -1 ? "\\slmult1" : "\\slmult0");
    }
    if (rule.contextualSpacing == 1) out.writeWord("\\contextualspace");
}

const char* leaderWord(std::int16_t leader) {
    switch (leader) {
        case u'-': return "\\tlhyph";
        case u'.': return "\\tldot";
        case u'=': return "\\tleq";
        case u'_': return "\\tlul";
        default: return "";
    }
}

const char* alignmentWord(std::int16_t justification) {
    switch (justification) {
        case 1: return "\\tqc";
        case 2: return "\\tqr";
        case 4: return "\\tqdec";
        case 6: return "\\jclisttab";
        default: return "";
    }
}

}  // namespace

void writeRTFBoxWord(CRTFFile& out, std::int16_t borderType) {
    constexpr std::int16_t kBoxBit = 0x10;
    if ((borderType & kBoxBit) != 0) out.writeFormat("\\box");
}

const char* rtfJustificationWord(std::int16_t justification) {
    switch (justification) {
        case 1: return "qc";
        case 2: return "qr";
        case 3: return "qj";
        default: return "ql";
    }
}

void writeRTFParagraphSpace(CRTFFile& out, const char* word, std::int16_t value, std::int16_t unit) {
    out.writeWord("\\");
    out.writeWord(word, value * (unit == -1 ? kLineUnitsTwips : 1));
    if (unit == kAutomaticSpacingUnit) out.writeFormat("\\%sauto1", word);
}

void writeRTFOutlineLevel(CRTFFile& out, std::int16_t outlineLevelOrSubdocument) {
    std::int16_t outline = outlineLevelOrSubdocument;
    if (outline >= kSubdocument) {
        out.writeFormat("\\subdocument%d", 0);
        outline = static_cast<std::int16_t>(outline - kSubdocument);
    }
    if (outline > 0) out.writeWord("\\outlinelevel", outline - 1);
}

void writeRTFTabStops(CRTFFile& out, const XTabs& tabs) {
    const int count = std::clamp<int>(tabs.tabs, 0, kMaxTabs);
    for (int i = 0; i < count; ++i) {
        const XTab& tab = tabs.tab[i];
        if (tab.tabJust == kBarTab) {
            out.writeFormat("%s\\tb%d", leaderWord(tab.tabLead), tab.tabIndent);
        } else {
            out.writeFormat("%s%s\\tx%d", alignmentWord(tab.tabJust), leaderWord(tab.tabLead), tab.tabIndent);
        }
    }
}

void writeRTFParagraphProperties(CRTFFile& out, const XParamBlock& block, const XRule& rule, bool defaultsUnsaid) {
    writeBorders(out, block, rule);
    writeFlowAndOutline(out, rule);
    if (rule.direction != 0 || !defaultsUnsaid) out.writeWord(rule.direction != 0 ? "\\rtlpar" : "\\ltrpar");
    const std::string_view alignment = rtfJustificationWord(rule.justification);
    if (alignment != "ql" || !defaultsUnsaid) {
        out.writeWord("\\");
        out.writeWord(alignment);
    }
    writeIndents(out, rule);
    writeSpacing(out, rule, defaultsUnsaid);
    writeRTFTabStops(out, rule.tabs);
    if (rule.shadingType != 0) writeRTFShading(out, rule.shading, kParagraphShadingWords);
    if (rule.frameType != 0) writeRTFFrame(out, rule.frame);
    if (rule.level.ls != 0) {
        out.writeWord("\\ls", rule.level.ls);
        out.writeWord("\\ilvl", rule.level.ilvl);
    } else if (styleNumbers(out, block, rule)) {
        out.writeWord("\\ls0");
    }
}
