/*
 * Turns the change bits of a character record into RTF control words; a field whose bit is clear
 * adds nothing. One path writes the changed fields in a fixed order through a short-lived helper.
 * The other fills in a given font, size or colour exactly where the first stays silent, so both
 * can run on one record without stating any of the three twice. Separately, the document's styles
 * are asked which words a run may leave out.
 */
#include "export/rtf/text/RTFCharacterPropertyChanges.h"

#include "export/rtf/CRTFFile.h"
#include "export/rtf/fields/RTFRevisionWriter.h"
#include "export/rtf/head/RTFFontNumber.h"
#include "export/rtf/head/RTFStyleFields.h"
#include "export/rtf/layout/RTFShadingWriter.h"
#include "export/rtf/text/RTFCharacterProperties.h"
#include "foundation/FieldMask.h"
#include "model/records/ValueRecords.h"

namespace {

// Change bits of the character record, as its field table numbers them.
enum FormBit : int {
    // The languages (2 to 4) and the hint and fonts (5 to 9) are also tested as ranges, so the
    // unnamed bits between count too.
    kLatinLanguageBit = 2,
    kComplexLanguageBit = 4,
    kHintBit = 5,
    kComplexFontBit = 9,
    kSizeBit = 11,
    kFaceBit = 13,
    kRateBit = 15,
    kBaseBit = 16,
    kForeBit = 17,
    kBackBit = 18,
    kKernBit = 19,
    kFillBit = 20,
    kBorderBit = 26,
    kShadingBit = 28,
    kSpacingBit = 29,
    kUnderlineBit = 30,
    kBlinkingBit = 31,
    kNoProofBit = 33,
    kRevisionBit = 34,
};

// 12 pt, as the character record keeps sizes.
constexpr std::int32_t kReadersDefaultSize = 120;

bool changed(const XForm& form, int bit) {
    return testMaskBit(form.changeBits, bit) == 1;
}

// Holds references only, so it must not outlive the emitter, block and record it was made from.
class ChangedForm {
public:
    ChangedForm(CRTFFile& out, const XParamBlock& block, const XForm& form) : out(out), block(block), form(form) {}

    // The :: reaches the free function, which this member's name hides.
    bool changed(int bit) const { return ::changed(form, bit); }
    // Both ends are included.
    bool anyChanged(int first, int last) const {
        for (int bit = first; bit <= last; ++bit)
            if (changed(bit)) return true;
        return false;
    }

    // Direction, language and character set all derive from the one language the hint selects, so
    // a change to any language field restates the three together.
    void writeLanguageAndFont() const {
        const std::int16_t language = selectLanguageByHint(form);
        if (anyChanged(kLatinLanguageBit, kComplexLanguageBit))
            out.writeFormat("\\%s\\lang%d\\cchs%d", rtfCharacterDirectionWord(language), language,
                            rtfCharsetForLanguage(language));
        if (anyChanged(kHintBit, kComplexFontBit)) out.writeFormat("\\f%d", rtfFontNumber(form, block));
    }

    void writeSizeFaceAndPosition() const {
        // Sizes are kept in tenths of a point and \fs counts half-points: 120 gives \fs24.
        if (changed(kSizeBit)) out.writeFormat("\\fs%d", form.txtSize / 5);
        if (changed(kFaceBit)) writeRTFFaceWords(out, form.txtFace);
        if (changed(kRateBit)) out.writeFormat("\\charscalex%d", form.txtRate / 10);
        if (changed(kBaseBit) && form.txtBase < 0) out.writeFormat("\\dn%d", -form.txtBase);
        if (changed(kBaseBit) && form.txtBase > 0) out.writeFormat("\\up%d", form.txtBase);
    }

    void writeColors() const {
        if (changed(kForeBit)) writeColor("\\cf", form.txtFore);
        if (changed(kBackBit)) writeColor("\\highlight", form.txtBack);
    }

    // Shading before the border, as the body writes them.
    void writeKernEmphasisShadingAndBorder() const {
        if (changed(kKernBit)) out.writeFormat("\\kerning%d", form.txtKern);
        if (changed(kFillBit)) writeRTFEmphasisWord(out, form.txtFill);
        if (changed(kShadingBit) && form.shadingType != 0)
            writeRTFShading(out, form.shading, kCharacterShadingWords);
        // \chbrdr comes first because it makes the border words after it apply to the characters.
        if (changed(kBorderBit) && form.borderType != 0) {
            out.writeFormat("\\chbrdr");
            out.writeBorder(form.border);
        }
    }

    void writeEffectsAndRevision() const {
        // The same spacing in quarter-points and then in twips: 20 gives \expnd4\expndtw20.
        if (changed(kSpacingBit) && form.txtSpacing != 0)
            out.writeFormat("\\expnd%d\\expndtw%d", form.txtSpacing / 5, form.txtSpacing);
        if (changed(kUnderlineBit)) writeRTFUnderlineWord(out, form.underlineEffect);
        if (changed(kBlinkingBit)) out.writeFormat("\\animtext%d", form.blinkingEffect);
        if (changed(kNoProofBit)) out.writeFormat("\\noproof");
        if (changed(kRevisionBit) && form.revision.type != 0) writeRTFRevision(out, form.revision);
    }

private:
    void writeColor(const char* word, const RGBColor& color) const { out.writeColorWord(word, color); }

    CRTFFile& out;
    const XParamBlock& block;
    const XForm& form;
};

}  // namespace

RTFUnsaidWords rtfWordsNoStyleStates(const XParamBlock& block) {
    RTFUnsaidWords unsaid;
    unsaid.leftToRight = true;
    // The direction word hangs on the language, so one style stating any of these fields is enough
    // to keep it in every run.
    for (int bit = kLatinLanguageBit; bit <= kComplexLanguageBit; ++bit)
        unsaid.leftToRight = unsaid.leftToRight && !anyStyleStatesCharacterField(block, bit);
    unsaid.noEmphasis = !anyStyleStatesCharacterField(block, kFillBit);
    return unsaid;
}

void writeRTFCharacterProps(CRTFFile& out, const XParamBlock& block, const XForm& form) {
    const ChangedForm changes(out, block, form);
    changes.writeLanguageAndFont();
    changes.writeSizeFaceAndPosition();
    changes.writeColors();
    changes.writeKernEmphasisShadingAndBorder();
    changes.writeEffectsAndRevision();
}

void writeRTFCharacterStyleFontAndSize(CRTFFile& out, const XParamBlock& block, const XForm& form) {
    const std::int16_t font = rtfFontNumber(form, block);
    // A record that never held a size has none; readers take 12 pt for a style without one.
    const std::int32_t size = form.txtSize > 0 ? form.txtSize : kReadersDefaultSize;
    // No colour is passed, so only \f and \fs can come out; a record with no size and its size bit
    // clear gets \fs24.
    writeRTFUnchangedLook(out, form, font, size, std::nullopt);
}

void writeRTFUnchangedLook(CRTFFile& out, const XForm& form, std::optional<std::int16_t> font,
                           std::optional<std::int32_t> size, std::optional<RGBColor> colour) {
    bool fontChanged = false;
    // The same range that decides \f in writeLanguageAndFont; the two must stay alike, or a font
    // would be stated twice or not at all.
    for (int bit = kHintBit; bit <= kComplexFontBit; ++bit) fontChanged = fontChanged || changed(form, bit);
    if (font && !fontChanged) out.writeFormat("\\f%d", *font);
    if (size && !changed(form, kSizeBit)) out.writeFormat("\\fs%d", *size / 5);
    // Colour is the last word, so nothing is skipped by leaving here.
    if (!colour || changed(form, kForeBit)) return;
    // The automatic colour is said (colour 0): a number that says no colour is drawn by some readers in
    // the colour of the text beside it.
    if (equalRGBColor(*colour, kAutoColor)) {
        out.writeWord("\\cf", 0);
    } else {
        out.writeColorWord("\\cf", *colour);
    }
}
