/*
 * Holds the record field tables to literal expectations, so that a change to a row that would
 * alter stored documents or change bits fails here. The first test fixes the numbering of the
 * change bits. The next three take the keys and element names, handing two long case lists to the
 * helpers of RecordTableChecks.h. The last two check the rules that tables keep among themselves
 * and the integer access made through single rows. The tests only read the tables and share no
 * state, so they can run in any order; a deliberate change to a table usually needs its list here
 * changed with it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/tables/DocumentRecordTables.h"
#include "model/records/RecordTables.h"
#include "tests/model/records/RecordTableChecks.h"
#include "model/records/character/XForm.h"

namespace {

using recordtablechecks::FormatCase;
using recordtablechecks::StoredAsCase;
using recordtablechecks::expectAttributeFormats;
using recordtablechecks::expectStoredAs;

// A table whose record carries a change mask, with the number of rows that own a bit in it.
struct BitTableCase {
    const RecordTable* table;
    // Counts the rows after the three leading ones. With 39 the bits run from 0 to 38, and 38 is
    // the bit the stored-as list below gives to cellStyle.
    int optionalFields;
};

// A row slipped in, dropped or moved would shift every key after it onto the wrong bit.
TEST(RecordTables, EachOptionalFieldsChangeBitIsItsIndexAmongTheOptionalFields) {
    // Rows that are not attributes count too: picData of kXFormTable is not stored yet holds bit
    // 24, so borderType after it has 25. Adding an optional field means raising the number here
    // and shifting the bits of all rows behind it.
    const BitTableCase cases[] = {{&kXFormTable, 39}, {&kXRuleTable, 46}, {&kXPageTable, 42}};
    for (const auto& c : cases) {
        const auto& fields = c.table->fields;
        // The three lookups below index the rows directly, so a shorter table has to stop the test
        // here.
        ASSERT_GE(fields.size(), 3u) << c.table->name;
        EXPECT_STREQ(fields[0].name, "changeBits") << c.table->name;
        EXPECT_STREQ(fields[1].name, "uniqueBits") << c.table->name;
        EXPECT_STREQ(fields[2].name, "position") << c.table->name;
        // The expected bit is counted independently of the table, starting at the fourth row: i =
        // 3 expects bit 0, i = 4 expects bit 1.
        int index = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i < 3) {
                // The mask itself, uniqueBits and position belong to no bit; they carry kAlways
                // and do not advance the index.
                EXPECT_EQ(fields[i].bit, kAlways) << c.table->name << " " << fields[i].name;
                continue;
            }
            EXPECT_EQ(fields[i].bit, index) << c.table->name << " " << fields[i].name;
            // Rows must follow the order of the members in the record. Two rows swapped and then
            // renumbered would still pass the bit check above, but their offsets would no longer
            // rise. The first optional row is compared with position.
            EXPECT_GT(fields[i].offset, fields[i - 1].offset) << c.table->name << " " << fields[i].name;
            ++index;
        }
        // Catches a row missing at the end, which the loop can't see: without cellStyle the bits 0
        // to 37 would all still match, but the index would stop at 38 instead of 39.
        EXPECT_EQ(index, c.optionalFields) << c.table->name;
    }
}

// The attribute keys, letters and order each table gives are those the storage readers and writers use.
TEST(RecordTables, AttributeKeysAreThoseOfTheStorage) {
    // Only plain attributes appear in these strings. XForm_picRect is followed directly by
    // XForm_borderType because picData between them is not stored, and frame, level, tabs and rows
    // of kXRuleTable are in the stored-as list instead. A new attribute goes in at the place of
    // its row. The pieces of a string are joined by the compiler, so each piece but the last must
    // end in a space.
    const FormatCase cases[] = {
        {&kXFormTable,
         "XForm_changeBits %v XForm_uniqueBits %l XForm_position %l XForm_styleTag %l XForm_txtCode %l "
         "XForm_txtLangVal %d XForm_txtLangEa %d XForm_txtLangCs %d XForm_txtHint %d XForm_txtFontAscii %d "
         "XForm_txtFontHAnsi %d XForm_txtFontEa %d XForm_txtFontCs %d XForm_txtBidi %d XForm_txtSize %d "
         "XForm_txtSizeCs %d XForm_txtFace %u XForm_txtFaceCs %u XForm_txtRate %d XForm_txtBase %d "
         "XForm_txtFore %C XForm_txtBack %C XForm_txtKern %d XForm_txtFill %d XForm_txtType %l XForm_txtData %l "
         "XForm_picRect %Q XForm_borderType %d XForm_border %B XForm_shadingType %d XForm_shading %S "
         "XForm_txtSpacing %d XForm_underlineEffect %d XForm_blinkingEffect %d XForm_underlineColor %C "
         "XForm_noProof %d XForm_revision %V XForm_fieldType %d"},
        {&kXFieldTable, "XField_dirty %d XField_locked %d XField_fldData %s"},
        {&kXffDataTable,
         "XffData_calcOnExit %d XffData_ti_defaultText %s XffData_ti_format %s XffData_ti_maxLength %s "
         "XffData_ti_type %d XffData_cb_checked %d XffData_cb_defaultState %d XffData_cb_checkBoxSize %s "
         "XffData_cb_checkBoxSizeAuto %d XffData_dd_defaultIndex %d XffData_dd_listEntryNum %d "
         "XffData_dd_resultValue %d XffData_enabled %d XffData_entryMacro %s XffData_exitMacro %s XffData_name %s"},
        {&kXRuleTable,
         "XRule_changeBits %v XRule_uniqueBits %l XRule_position %l XRule_styleTag %l XRule_language %d "
         "XRule_direction %d XRule_justification %d XRule_indentLeft %l XRule_indentLeftCh %l XRule_indentFirst %l "
         "XRule_indentFirstCh %l XRule_indentRight %l XRule_indentRightCh %l XRule_indentHanging %l "
         "XRule_indentHangingCh %l XRule_leading %d XRule_spaceBefore %d XRule_spaceAfter %d XRule_leadingUnit %d "
         "XRule_spaceBeforeUnit %d XRule_spaceAfterUnit %d XRule_contextualSpacing %d XRule_cellOfRow %d "
         "XRule_lastCellOfRow %d XRule_vertical %d XRule_backward %d XRule_rotated %d XRule_borderType %d "
         "XRule_borderDistanceFromText %d XRule_outlineLevelOrSubdocument %d XRule_keepNext %d XRule_keepLines %d "
         "XRule_pageBreakBefore %d XRule_widowControl %d XRule_suppressLineNumbers %d XRule_suppressAutoHyphens %d "
         "XRule_forceNumbering %d XRule_shadingType %d XRule_shading %S XRule_borderTop %B XRule_borderLeft %B "
         "XRule_borderBottom %B XRule_borderRight %B XRule_borderBetween %B XRule_frameType %d"},
        {&kXFrameTable,
         "XFrame_width %d XFrame_height %d XFrame_horizPosFrameReference %d XFrame_horizPosDistance %d "
         "XFrame_horizPosTypeWithinFrame %d XFrame_vertPosFrameReference %d XFrame_vertPosDistance %d "
         "XFrame_vertPosTypeWithinFrame %d XFrame_txtWrapType %d XFrame_txtdistanceFromMainText %d "
         "XFrame_txthorizDistanceFromFrame %d XFrame_txtvertDistanceFromFrame %d XFrame_txtoverlay %d "
         "XFrame_txtPositionVertical %d XFrame_dropcapLines %d XFrame_dropcapType %d XFrame_anchorLock %d"},
        {&kXLevelTable, "XLevel_ls %l XLevel_ilvl %d XLevel_wTabBefore %d XLevel_wTabAfter %d XLevel_font %s"},
        {&kXTabsTable, "XTabs_tabs %d"},
        {&kXTabTable, "XTab_tabJust %d XTab_tabLead %d XTab_tabIndent %d XTab_decAlign %d"},
        {&kXRowsTable,
         "XRows_changeBits %v XRows_uniqueBits %l XRows_styleTag %l XRows_tblOverlap %d XRows_tblRtl %d "
         "XRows_bidiVisual %d XRows_tblStyleRowBandSize %d XRows_tblStyleColBandSize %d XRows_tblW %W XRows_jc %d "
         "XRows_tblCellSpacing %W XRows_tblInd %W XRows_shd %S XRows_tblLayout %d XRows_tblLook %d XRows_divId %d "
         "XRows_gridBefore %d XRows_gridAfter %d XRows_wBefore %W XRows_wAfter %W XRows_cantSplit %d "
         "XRows_trHeight %H XRows_tblHeader %d XRows_rows %d"},
        {&kXTblGridTable, "XTblGrid_numOfColumns %d"},
        {&kXTblPlacementTable,
         "XTblPlacement_floatingTable %d XTblPlacement_leftFromText %l XTblPlacement_rightFromText %l "
         "XTblPlacement_topFromText %l XTblPlacement_bottomFromText %l XTblPlacement_vertAnchor %d "
         "XTblPlacement_horzAnchor %d XTblPlacement_tblpXSpec %d XTblPlacement_tblpX %l XTblPlacement_tblpYSpec %d "
         "XTblPlacement_tblpY %l"},
        {&kXTblBordersTable,
         "XTblBorders_left %B XTblBorders_right %B XTblBorders_top %B XTblBorders_bottom %B XTblBorders_insideH %B "
         "XTblBorders_insideV %B"},
        {&kXTblMarginsTable, "XTblMargins_left %W XTblMargins_right %W XTblMargins_top %W XTblMargins_bottom %W"},
        {&kXRowTable,
         "XRow_attributes %d XRow_tcW %W XRow_gridSpan %d XRow_hmerge %d XRow_vmerge %d XRow_shd %S XRow_noWrap %d "
         "XRow_textFlow %d XRow_tcFitText %d XRow_vAlign %d"},
        {&kXPageTable,
         "XPage_changeBits %v XPage_uniqueBits %l XPage_position %l XPage_styleTag %l XPage_pageWidth %d "
         "XPage_pageHeight %d XPage_leftMargin %d XPage_topMargin %d XPage_rightMargin %d XPage_bottomMargin %d "
         "XPage_direction %d XPage_orientation %d XPage_margination %d XPage_columns %d "
         "XPage_spaceBetweenColumns %d XPage_lineBetweenColumns %d XPage_notEqualWidthColumns %d XPage_gutter %d "
         "XPage_rtlGutter %d XPage_headers %d XPage_headerEdge %d XPage_footerEdge %d XPage_textFlow %d "
         "XPage_borderType %d XPage_borderTop %B XPage_borderLeft %B XPage_borderBottom %B XPage_borderRight %B "
         "XPage_borderArt %d XPage_borderMarginMeasurement %d XPage_borderOptions %d "
         "XPage_textVerticalAlignment %d XPage_mirrorMargins %d XPage_titlePage %d XPage_evenHeaderRef %l "
         "XPage_defaultHeaderRef %l XPage_firstHeaderRef %l XPage_evenFooterRef %l XPage_defaultFooterRef %l "
         "XPage_firstFooterRef %l"},
        {&kXFootnoteTable,
         "XFootnote_hasNotes %d XFootnote_format %d XFootnote_restartType %d XFootnote_startAt %d "
         "XFootnote_docPlacement %d XFootnote_pagePlacement %d XFootnote_separator %s "
         "XFootnote_separatorContinuous %s"},
        {&kXLineNumberTable,
         "XLineNumber_hasLineNumber %d XLineNumber_countBy %d XLineNumber_startAt %d XLineNumber_fromText %d "
         "XLineNumber_restartType %d"},
        {&kXPageNumberTable,
         "XPageNumber_hasPageNumber %d XPageNumber_format %d XPageNumber_hasChapterNumber %d "
         "XPageNumber_headingLevel %d XPageNumber_separator %d XPageNumber_restartType %d XPageNumber_startAt %d"},
        {&kXHeadTable,
         "XHead_defaultLanguage %d XHead_defaultTabWidth %d XHead_pageStartNumber %d XHead_mirrorMargins %d "
         "XHead_borderOptions %d XHead_headers %d XHead_viewMode %d XHead_viewScale %d XHead_viewZoom %d "
         "XHead_originalFileType %s XHead_originalFileName %s XHead_originalTitle %s XHead_originalSubject %s "
         "XHead_originalAuthor %s XHead_originalFileSize %u XHead_originalFileCrDt %u XHead_originalFileMdDt %u "
         "XHead_numOfPages %l XHead_numOfWords %l XHead_numOfCharsNoSpace %l XHead_numOfCharsWithSpace %l "
         "XHead_trackRevisions %d XHead_trackFormatting %d XHead_revisionDisplay %d XHead_revisionBar %d "
         "XHead_adjustLineHeightInTable %d XHead_allowSpaceOfSameStyleInTable %d XHead_forgetLastTabAlignment %d "
         "XHead_layoutTableRowsApart %d XHead_useWord97LineBreakRules %d XHead_doNotUseHTMLParaAuSP %d "
         "XHead_balanceSBDB %d XHead_ulTrailSpace %d XHead_backslashToYen %d XHead_spaceForUL %d "
         "XHead_shapeLayoutLikeWW8 %d XHead_footnoteLayoutLikeWW8 %d XHead_characterSpacingControl %d "
         "XHead_applyBreakingRules %d XHead_useWord2002TableStyleRules %d XHead_doNotShadeFormData %d "
         "XHead_alignTablesRowByRow %d XHead_namedLanguages %s"},
    };
    // The helper compares the number of cases with the number of tables, not which tables they
    // are, so each table of the family must be listed exactly once.
    expectAttributeFormats(cases, allRecordTables());
}

// A refusal is -1 together with an emptied buffer, so a caller can't take a cut-off key list for a
// complete one.
TEST(RecordTables, AttributeFormatThatDoesNotFitIsRefused) {
    // Sixteen bytes hold exactly the first entry, "XTab_tabJust %d" with its 15 characters and the
    // terminator, but not the second. The starting text shows that the call itself emptied the
    // buffer.
    char small[16] = "untouched";
    EXPECT_EQ(attributeFormat(kXTabTable, small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    // The whole list is 66 characters and would fit into 100 bytes, so it is the null buffer that
    // is refused here, not the size.
    EXPECT_EQ(attributeFormat(kXTabTable, nullptr, 100), -1);
}

// The children and the fields that keep code of their own, with the names that code stores.
TEST(RecordTables, ChildrenAndHandWrittenFieldsNameWhatTheyStore) {
    // A nullptr means that the row must have no such name, since EXPECT_STREQ takes null as equal
    // to null only. Names with a number in them are printf patterns: "tab%03d" gives "tab003" for
    // 3. The key of columnWidth is formatted twice: the first pass with 3 and 3 gives
    // "XColumn_columnWidth03 %d XColumn_columnSpace03 %d", an attribute format in its turn. The
    // last value is the change bit; rows of tables without a mask have kAlways.
    const StoredAsCase cases[] = {
        {&kXFormTable, "picData", FieldStorage::kNotStored, nullptr, nullptr, 24},
        {&kXFormTable, "field", FieldStorage::kHeldChild, "FIELD", nullptr, 36},
        {&kXFormTable, "ffData", FieldStorage::kHeldChild, "FFDATA", nullptr, 37},
        {&kXFormTable, "cellStyle", FieldStorage::kHandWritten, "CELLSTYLE", nullptr, 38},
        {&kXffDataTable, "dd_listEntry", FieldStorage::kHandWritten, "FFDDLIST%03d", "XffData_dd_listEntry", kAlways},
        {&kXRuleTable, "frame", FieldStorage::kChild, "FRAME", nullptr, 42},
        {&kXRuleTable, "level", FieldStorage::kChild, "LEVEL", nullptr, 43},
        {&kXRuleTable, "tabs", FieldStorage::kChild, "TABSARRAY", nullptr, 44},
        {&kXRuleTable, "rows", FieldStorage::kHandWritten, "ROWSARRAY", nullptr, 45},
        {&kXLevelTable, "text", FieldStorage::kHandWritten, "LEVEL", nullptr, kAlways},
        {&kXTabsTable, "tab", FieldStorage::kHandWritten, "tab%03d", nullptr, kAlways},
        {&kXRowsTable, "grid", FieldStorage::kChild, "TBLGRID", nullptr, kAlways},
        {&kXRowsTable, "tblpPr", FieldStorage::kChild, "TBLPPR", nullptr, kAlways},
        {&kXRowsTable, "tblBorders", FieldStorage::kChild, "TBLBORDERS", nullptr, kAlways},
        {&kXRowsTable, "tblCellMar", FieldStorage::kChild, "TBLCELLMAR", nullptr, kAlways},
        {&kXRowsTable, "defRow", FieldStorage::kChild, "DEFROW", nullptr, kAlways},
        {&kXRowsTable, "cells", FieldStorage::kHandWritten, "row%03d", nullptr, kAlways},
        {&kXTblGridTable, "columnRightPos", FieldStorage::kHandWritten, nullptr, "XTblGrid_columnRightPos%02d",
         kAlways},
        {&kXRowTable, "tcBorders", FieldStorage::kChild, "TCBORDERS", nullptr, kAlways},
        {&kXRowTable, "tcMar", FieldStorage::kChild, "TCMAR", nullptr, kAlways},
        {&kXPageTable, "columnWidth", FieldStorage::kHandWritten, "COLUMNS",
         "XColumn_columnWidth%02d %%d XColumn_columnSpace%02d %%d", 14},
        {&kXPageTable, "footnote", FieldStorage::kChild, "FOOTNOTEFORMAT", nullptr, 21},
        {&kXPageTable, "endnote", FieldStorage::kChild, "ENDNOTEFORMAT", nullptr, 22},
        {&kXPageTable, "lineNumber", FieldStorage::kChild, "LINENUMBER", nullptr, 23},
        {&kXPageTable, "pageNumber", FieldStorage::kChild, "PAGENUMBER", nullptr, 24},
    };
    // A name that findField doesn't know ends the helper at that case, so the cases after it go
    // unchecked until it is mended.
    expectStoredAs(cases);
    // Both note formats, and the table's and every cell's borders and margins, share one table each.
    EXPECT_EQ(findField(kXPageTable, "footnote")->sub, &kXFootnoteTable);
    EXPECT_EQ(findField(kXPageTable, "endnote")->sub, &kXFootnoteTable);
    // The two sides are compared with each other, and two nulls would be equal as well;
    // EveryTableHoldsTogether excludes that by asking for a sub-table on every kChild row.
    EXPECT_EQ(findField(kXRowsTable, "tblBorders")->sub, findField(kXRowTable, "tcBorders")->sub);
    EXPECT_EQ(findField(kXRowsTable, "tblCellMar")->sub, findField(kXRowTable, "tcMar")->sub);
    // An unknown name gives null rather than some default row, which is what the ASSERT_NE in
    // expectStoredAs depends on.
    EXPECT_EQ(findField(kXFormTable, "noSuchField"), nullptr);
}

// What the walkers rely on in every table, of the formatting records and of the document tables alike:
// keys carry the record's prefix, each stored key appears once, and a member compared or started through
// a sub-table is made of whole items of that table.
TEST(RecordTables, EveryTableHoldsTogether) {
    // The begin and end of each range come from separate calls, so both functions have to return
    // views of one lasting sequence and not a fresh container.
    std::vector<const RecordTable*> tables(allRecordTables().begin(), allRecordTables().end());
    tables.insert(tables.end(), documentRecordTables().begin(), documentRecordTables().end());
    // Kept across all tables, unlike the names below: a key must be unique in the whole family, so
    // two tables with the same name and a common field would collide here.
    std::set<std::string> keys;
    for (const RecordTable* table : tables) {
        const std::string prefix = std::string(table->name) + "_";
        // Starts afresh for each table, because findField searches a single table. The name
        // "left", for one, occurs in both the borders and the margins table.
        std::set<std::string> names;
        for (const FieldSpec& field : table->fields) {
            EXPECT_TRUE(names.insert(field.name).second) << table->name << "." << field.name;
            // Hand-written rows are exempt, as their keys may follow another pattern: columnWidth
            // of kXPageTable stores under XColumn_.
            if (field.storage == FieldStorage::kAttribute) {
                EXPECT_EQ(std::string(field.key), prefix + field.name);
                // The letter is what follows the percent sign in the attribute format, so an
                // attribute can't do without one.
                EXPECT_NE(field.letter, 0) << field.key;
                EXPECT_TRUE(keys.insert(field.key).second) << field.key << " appears twice";
            }
            if (field.storage == FieldStorage::kChild || field.compare == FieldCompare::kFields) {
                EXPECT_NE(field.sub, nullptr) << field.name;
            }
            if (field.sub != nullptr) {
                // Walkers find item i at i times size / itemCount, as the filler in
                // RecordFilling.h does. If the sizes did not multiply out exactly, every item
                // after the first could be read or written at the wrong place.
                EXPECT_EQ(field.sub->size * field.itemCount, field.size) << table->name << "." << field.name;
            }
        }
    }
}

// Writers read integer fields through their rows: 16- and 32-bit values keep their signs, unsigned ones
// stay unsigned, and a row that is no integer reads as 0 and is never written through.
TEST(RecordTables, IntegerFieldsReadAndWriteAtTheirOwnWidth) {
    XForm form;
    initXForm(&form);
    const FieldSpec& fontAscii = *findField(kXFormTable, "txtFontAscii");
    const FieldSpec& styleTag = *findField(kXFormTable, "styleTag");
    const FieldSpec& face = *findField(kXFormTable, "txtFace");
    const FieldSpec& colour = *findField(kXFormTable, "txtFore");
    // The numbers are those initXForm sets. Read without its sign, this 16-bit member would give
    // 65437.
    EXPECT_EQ(integerField(fontAscii, &form), -99);
    EXPECT_EQ(integerField(styleTag, &form), -1);
    setIntegerField(face, &form, 0x80000000u);
    EXPECT_EQ(form.txtFace, 0x80000000u);
    // One more than INT32_MAX: the result type has to be wider than 32 bits to return this as well
    // as the -1 above.
    EXPECT_EQ(integerField(face, &form), 2147483648);
    setIntegerField(fontAscii, &form, 0x1FFFF);  // cut to 16 bits
    EXPECT_EQ(form.txtFontAscii, -1);
    // The neighbouring member keeps its fresh value. A 32-bit store through the row of
    // txtFontAscii would reach past its two bytes.
    EXPECT_EQ(form.txtFontHAnsi, -98);
    // A colour row is no integer, so the 5 must not reach the member at all, not even its first
    // bytes.
    setIntegerField(colour, &form, 5);
    EXPECT_TRUE(equalRGBColor(form.txtFore, kBlack));
    EXPECT_EQ(integerField(colour, &form), 0);
}

}  // namespace
