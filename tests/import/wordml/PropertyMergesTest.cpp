// The merges through which styles reach records: only the fields the source marks are copied, the
// target then marks them, faces are added or replaced, and a cell follows the mask it is given.
#include <gtest/gtest.h>

#include "foundation/FieldMask.h"
#include "import/wordml/properties/PropertyMerges.h"

namespace {

TEST(PropertyMergesTest, ARuleTakesOnlyTheFieldsItsSourceMarks) {
    XRule target;
    initXRule(&target);
    target.spaceBefore = 50;
    setMaskBit(target.changeBits, 13);
    target.widowControl = 0;
    XRule source;
    initXRule(&source);  // marks widow control, with its starting value 1
    source.spaceBefore = 999;  // not marked: stays behind
    source.spaceAfter = 200;
    setMaskBit(source.changeBits, 14);
    source.indentLeft = 720;
    mergeRuleProperties(&target, &source);
    EXPECT_EQ(target.spaceBefore, 50);
    EXPECT_EQ(target.spaceAfter, 200);
    EXPECT_EQ(testMaskBit(target.changeBits, 14), 1) << "the merged field is marked";
    EXPECT_EQ(target.indentLeft, 0);
    EXPECT_EQ(target.widowControl, 1) << "every style's rule marks widow control";
}

TEST(PropertyMergesTest, FacesAreAddedOrReplaced) {
    const struct {
        const char* title;
        FaceMerge mode;
        std::uint32_t faces;
    } cases[] = {
        {"a character style named by the run", FaceMerge::kAdd, kFaceItalic | kFaceBold},
        {"the default character style", FaceMerge::kReplace, kFaceBold},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        XForm run;
        initXForm(&run);
        run.txtFace = kFaceItalic;
        setMaskBit(run.changeBits, 13);
        XForm style;
        initXForm(&style);
        style.txtFace = kFaceBold;
        setMaskBit(style.changeBits, 13);
        style.txtBidi = 1;  // never reaches runs through a style
        setMaskBit(style.changeBits, 10);
        mergeFormProperties(&run, &style, test.mode);
        EXPECT_EQ(run.txtFace, test.faces);
        EXPECT_EQ(run.txtBidi, 0);
        EXPECT_EQ(testMaskBit(run.changeBits, 10), 0);
    }
}

TEST(PropertyMergesTest, RowsAndCellsFollowTheirBits) {
    XRows target{};
    XRows source{};
    source.tblInd = {3, 108};
    setMaskBit(source.changeBits, 11);
    source.jc = 2;  // not marked
    source.defRow.shd.patternType = 7;
    setMaskBit(source.changeBits, 43);
    source.defRow.vAlign = 3;  // not marked
    mergeRowsProperties(&target, &source);
    EXPECT_EQ(target.tblInd.w, 108);
    EXPECT_EQ(testMaskBit(target.changeBits, 11), 1);
    EXPECT_EQ(target.jc, 0);
    EXPECT_EQ(target.defRow.shd.patternType, 7) << "the default cells merge under the source's bits";
    EXPECT_EQ(target.defRow.vAlign, 0);

    XRow cell{};
    mergeCellProperties(source.changeBits, &cell, &source.defRow);
    EXPECT_EQ(cell.shd.patternType, 7);
    EXPECT_EQ(cell.vAlign, 0);
}

// A style chain is laid on through one overlay (StyleOverlays.h): the chain merged into records that
// mark nothing, then those merged once. That must give what merging style by style gives, for fields
// two styles state, one states, or none, and for a row set that a nearer style replaces with fewer cells.
TEST(PropertyMergesTest, AChainMergedIntoAnOverlayGivesWhatItsStylesGiveOneByOne) {
    XRule far;
    initXRule(&far);
    far.spaceAfter = 100;
    setMaskBit(far.changeBits, 14);
    far.indentLeft = 360;
    setMaskBit(far.changeBits, 4);
    far.rows.rows = 3;
    far.rows.cells[2].gridSpan = 2;
    setMaskBit(far.changeBits, kRuleRowsBit);
    XRule near;
    initXRule(&near);
    near.spaceAfter = 240;
    setMaskBit(near.changeBits, 14);
    near.rows.rows = 1;
    near.rows.jc = 1;
    setMaskBit(near.changeBits, kRuleRowsBit);
    XForm farForm;
    initXForm(&farForm);
    farForm.txtFace = kFaceBold;
    setMaskBit(farForm.changeBits, 13);
    farForm.txtBidi = 1;  // never reaches runs through a style
    setMaskBit(farForm.changeBits, 10);
    XForm nearForm;
    initXForm(&nearForm);
    nearForm.txtSize = 24;
    setMaskBit(nearForm.changeBits, 11);

    XRule oneByOne;
    initXRule(&oneByOne);
    oneByOne.justification = 1;
    setMaskBit(oneByOne.changeBits, 3);
    XRule throughOverlay = oneByOne;
    XForm formOneByOne;
    initXForm(&formOneByOne);
    XForm formThroughOverlay = formOneByOne;
    mergeRuleProperties(&oneByOne, &far);
    mergeRuleProperties(&oneByOne, &near);
    mergeFormProperties(&formOneByOne, &farForm, FaceMerge::kReplace);
    mergeFormProperties(&formOneByOne, &nearForm, FaceMerge::kReplace);

    XRule overlay{};
    XForm formOverlay{};
    mergeRuleProperties(&overlay, &far);
    mergeRuleProperties(&overlay, &near);
    mergeFormProperties(&formOverlay, &farForm, FaceMerge::kReplace);
    mergeFormProperties(&formOverlay, &nearForm, FaceMerge::kReplace);
    mergeRuleProperties(&throughOverlay, &overlay);
    mergeFormProperties(&formThroughOverlay, &formOverlay, FaceMerge::kReplace);

    EXPECT_TRUE(equalXRule(throughOverlay, oneByOne));
    EXPECT_EQ(throughOverlay.spaceAfter, 240) << "the nearest style that states a field wins";
    EXPECT_EQ(throughOverlay.indentLeft, 360);
    EXPECT_EQ(throughOverlay.justification, 1) << "a field no style states stays the paragraph's";
    EXPECT_EQ(throughOverlay.rows.rows, 1);
    EXPECT_EQ(throughOverlay.rows.jc, 1);
    EXPECT_TRUE(equalXForm(formThroughOverlay, formOneByOne));
    EXPECT_EQ(formThroughOverlay.txtBidi, 0);
}

}  // namespace
