/*
 * Writes a run's character formatting as RTF words. The language chosen for the run decides its
 * direction, language and character set words; font, size, scale, position and face follow on the
 * same word line. Colors, border, shading and revision are written straight to the file after that
 * line has been sent. The small writers for face, emphasis and underline reuse the same helpers,
 * so a single property gets the same word as in a full run.
 */
#include "export/rtf/text/RTFCharacterProperties.h"

#include <iterator>

#include "export/rtf/CRTFFile.h"
#include "export/rtf/fields/RTFRevisionWriter.h"
#include "export/rtf/head/RTFColorIndex.h"
#include "export/rtf/head/RTFFontNumber.h"
#include "export/rtf/layout/RTFBorderWriter.h"
#include "export/rtf/layout/RTFShadingWriter.h"
#include "export/rtf/text/RTFWordLine.h"
#include "model/records/ValueRecords.h"

namespace {

// In percent; txtRate holds tenths of a percent, so 1000 is full scale and writes no word, while
// 1500 gives \charscalex150.
constexpr std::int16_t kFullScale = 100;

struct FaceWord {
    std::uint32_t flag;
    const char* word;
};

// In the order they are written.
constexpr FaceWord kFaceWords[] = {
    {kFaceBold, "\\b"},           {kFaceItalic, "\\i"},
    {kFaceUnderline, "\\ul"},     {kFaceOutline, "\\outl"},
    {kFaceShadow, "\\shad"},      {kFaceSuperscript, "\\super"},
    {kFaceSubscript, "\\sub"},    {kFaceStrikeThrough, "\\strike"},
    {kFaceAllCaps, "\\caps"},     {kFaceEmboss, "\\embo"},
    {kFaceEngrave, "\\impr"},     {kFaceSmallCaps, "\\scaps"},
    {kFaceDoubleStrikeThrough, "\\striked1"}, {kFaceHidden, "\\v"},
    {kFaceExpanded, "\\expnd1"},  {kFaceCondensed, "\\expnd-1"},
    {kFaceWordsUnderline, "\\ulw"}, {kFaceDoubleUnderline, "\\uldb"},
};

// Emphasis marks 0 to 4.
constexpr const char* kEmphasisWords[] = {"accnone", "accdot", "acccomma", "acccircle", "accunderdot"};

// Underline kinds 1 to 15; any other non-zero kind is a single underline.
constexpr const char* kUnderlineWords[] = {"uld",        "ulthd",      "uldash",  "ulthdash", "uldashd",
                                           "ul",         "uldashdd",   "ulthdashdd", "ulthdashdd", "ulth",
                                           "ulldash",    "ulthldash",  "ulwave",  "ulhwave",  "ululdbwave"};

// Kinds start at 1 and the table at 0, so kind 1 is "uld". The word comes without its backslash,
// which the callers add. Kind 0 also answers "ul" here, so callers must rule it out first.
const char* underlineWord(std::int16_t kind) {
    if (kind < 1 || kind > static_cast<std::int16_t>(std::size(kUnderlineWords))) return "ul";
    return kUnderlineWords[kind - 1];
}

void addScaleAndPosition(RTFWordLine& line, const XForm& form) {
    if (form.txtRate / 10 != kFullScale) line.add("\\charscalex", form.txtRate / 10);
    // The sign picks the word, and both words take a positive amount: -6 becomes \dn6.
    if (form.txtBase < 0) line.add("\\dn", -form.txtBase);
    if (form.txtBase > 0) line.add("\\up", form.txtBase);
    if (form.txtSpacing != 0) {
        // The same spacing in two units: \expnd counts quarter points and \expndtw twips, so 20
        // twips, one point, gives \expnd4 and \expndtw20. A spacing under 5 twips is 0 in the
        // first word and survives only in the second.
        line.add("\\expnd", form.txtSpacing / 5);
        line.add("\\expndtw", form.txtSpacing);
    }
    // Written even when off: a reader whose own default is pair kerning would otherwise kern text the
    // document never asked to kern, and every line would come out narrower than the original's.
    line.add("\\kerning", form.txtKern);
}

void addFaceWords(RTFWordLine& line, std::uint32_t face) {
    // Most runs have no face flag: the table is not walked for them.
    if (face == 0) return;
    // Flags are tested independently, so one face can write several words, in table order.
    for (const FaceWord& word : kFaceWords)
        if ((face & word.flag) != 0) line.add(word.word);
}

// A mark outside 0 to 4 writes nothing, not even the backslash.
void addEmphasisWord(RTFWordLine& line, std::int16_t fill) {
    if (fill >= 0 && fill < static_cast<std::int16_t>(std::size(kEmphasisWords))) {
        line.add("\\");
        line.add(kEmphasisWords[fill]);
    }
}

// Emphasis 0 is written as \accnone unless the caller lets it go unsaid; any other value goes to
// the lookup regardless.
void addFace(RTFWordLine& line, const XForm& form, RTFUnsaidWords unsaid) {
    if (form.txtFill != 0 || !unsaid.noEmphasis) addEmphasisWord(line, form.txtFill);
    addFaceWords(line, form.txtFace);
    if (form.blinkingEffect != 0) line.add("\\animtext", form.blinkingEffect);
    if (form.underlineEffect != 0) {
        line.add("\\");
        line.add(underlineWord(form.underlineEffect));
    }
}

// Must run after the word line has been sent, because it writes to the file directly and its words
// would otherwise come ahead of the line's.
void writeColorsAndFrames(CRTFFile& out, const XParamBlock& block, const XForm& form) {
    writeRTFColorWord(out, block, "\\ulc", form.underlineColor, &kBlack);
    writeRTFColorWord(out, block, "\\cf", form.txtFore, &kBlack);
    writeRTFColorWord(out, block, "\\highlight", form.txtBack, &kWhite);
    if (form.borderType != 0) {
        out.writeFormat("\\chbrdr");
        writeRTFBorder(out, block, form.border);
    }
    if (form.shadingType != 0) writeRTFShading(out, form.shading, kCharacterShadingWords);
    if (form.revision.type != 0) writeRTFRevision(out, form.revision);
}

}  // namespace

// Matches these two language identifiers exactly; any other, such as 1033 for US English, counts
// as left to right.
bool isRightToLeftLanguage(std::int16_t language) {
    constexpr std::int16_t kArabic = 1025;
    constexpr std::int16_t kHebrew = 1037;
    return language == kArabic || language == kHebrew;
}

// The word has no backslash; the caller supplies it.
const char* rtfCharacterDirectionWord(std::int16_t language) {
    return isRightToLeftLanguage(language) ? "rtlch" : "ltrch";
}

void writeRTFFaceWords(CRTFFile& out, std::uint32_t face) {
    RTFWordLine line(out);
    addFaceWords(line, face);
    line.send();
}

void writeRTFEmphasisWord(CRTFFile& out, std::int16_t fill) {
    RTFWordLine line(out);
    addEmphasisWord(line, fill);
    line.send();
}

void writeRTFUnderlineWord(CRTFFile& out, std::int16_t kind) {
    if (kind != 0) out.writeFormat("\\%s", underlineWord(kind));
}

// The unsaid flags drop words for default values, left-to-right direction and no emphasis; a
// right-to-left run gets its direction word whatever the flags say.
void writeRTFCharacterProperties(CRTFFile& out, const XParamBlock& block, const XForm& form, bool withCharacterStyle,
                                 RTFUnsaidWords unsaid) {
    const std::int16_t language = selectLanguageByHint(form);
    RTFWordLine line(out);
    if (isRightToLeftLanguage(language)) {
        line.add("\\rtlch");
    } else if (!unsaid.leftToRight) {
        line.add("\\ltrch");
    }
    // A tag of -1 means no character style. Style numbers are one below the tag, so tag 11 writes
    // \cs10.
    if (withCharacterStyle && form.styleTag != -1) line.add("\\cs", form.styleTag - 1);
    line.add("\\lang", language);
    if (form.noProof == 1) line.add("\\noproof");
    line.add("\\f", rtfFontNumber(form, block));
    // \fs counts half points and txtSize tenths of a point: 120 gives \fs24, which is 12 points.
    line.add("\\fs", form.txtSize / 5);
    // A character set of 0 writes no word.
    if (const std::int16_t charset = rtfCharsetForLanguage(language); charset != 0) line.add("\\cchs", charset);
    addScaleAndPosition(line, form);
    addFace(line, form, unsaid);
    line.send();
    writeColorsAndFrames(out, block, form);
}
