// Workbooks through the import engine with the spreadsheet importer: the runs of a sheet's story and
// their character formats, and workbooks whose parts are missing, damaged or unusual.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/ProgramPreferences.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/MemoryBudget.h"
#include "model/records/character/XForm.h"
#include "model/story/StoryUnitLimit.h"
#include "package/CUnzipper.h"
#include "tests/import/spreadsheet/WorkbookPackage.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/package/ZipBuilder.h"

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string workbookPart(const std::string& properties = "<workbookPr/>") {
    return "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" + properties +
           "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string sheetPart(const std::string& rows) {
    return "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// Font 1 is bold, red and 14 points, its colour in lower-case digits as some programs write it; format 1
// uses it.
const std::string kBoldRedStyles =
    "<styleSheet xmlns=\"" + kMain + "\"><fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"14\"/><color rgb=\"ffff0000\"/><name val=\"Arial\"/></font></fonts>"
    "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\"/></cellXfs></styleSheet>";

std::map<std::string, std::string> workbook(const std::string& rows) {
    return {
        {"xl/workbook.xml", workbookPart()},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/styles.xml", kBoldRedStyles},
        {"xl/worksheets/sheet1.xml", sheetPart(rows)},
    };
}

const std::string kMacrosheetRelationship = "http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet";
const std::string kExcelMain = "http://schemas.microsoft.com/office/excel/2006/main";

using workbooktest::inlineTextRow;
using workbooktest::SheetOfWorkbook;
using workbooktest::workbookOfSheets;

// A macro sheet part as Excel writes it: the root in Excel's namespace, the rest in SpreadsheetML's.
std::string macroSheetPart(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<xm:macrosheet xmlns=\"" + kMain +
           "\" xmlns:r=\"" + kRel + "\" xmlns:xm=\"" + kExcelMain + "\"><sheetPr/><dimension ref=\"A1\"/><sheetViews>"
           "<sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"1\" "
           "max=\"1\" width=\"12\"/></cols><sheetData>" + rows + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" "
           "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></xm:macrosheet>";
}

std::string dialogSheetPart(const std::string& inside) {
    return "<dialogsheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheetPr/><sheetViews><sheetView "
           "workbookViewId=\"0\"/></sheetViews>" + inside + "</dialogsheet>";
}

using workbooktest::chartSheetPart;

// For one test, the writer workbooks are converted to (the preferences' choice, which the importer is told)
// and whether the storage is shown as the intermediate XML: a rich-text run keeps its own font only where
// the output shows it (import/spreadsheet/RunFontsShown.h).
class WorkbooksWrittenTo {
public:
    explicit WorkbooksWrittenTo(const char* exporterName, bool storageShown = false) {
        copyPreferences(saved, gPreferences);
        std::snprintf(gPreferences.spreadsheet.convertTo, sizeof gPreferences.spreadsheet.convertTo, "%s", exporterName);
        gPreferences.showIntermediateXml = storageShown ? 1 : 0;
    }
    ~WorkbooksWrittenTo() { copyPreferences(gPreferences, saved); }
    WorkbooksWrittenTo(const WorkbooksWrittenTo&) = delete;
    WorkbooksWrittenTo& operator=(const WorkbooksWrittenTo&) = delete;

private:
    Preferences saved{};
};

// The memory budget of the conversions started while it is in force.
struct BudgetInForce {
    explicit BudgetInForce(std::uint64_t bytes) { setMemoryBudget(bytes); }
    ~BudgetInForce() { setMemoryBudget(previous); }
    BudgetInForce(const BudgetInForce&) = delete;
    BudgetInForce& operator=(const BudgetInForce&) = delete;
    std::uint64_t previous = memoryBudget();
};

class WorkbookImportTest : public wordmltest::WordMLImportTest {
protected:
    // An import that was to convert to the text, or, with a reason given, to be refused with it.
    void expectTextOrRefusal(std::int16_t code, const std::u16string& text, const std::u16string& told) {
        if (told.empty()) {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(story()->textString(), text);
            return;
        }
        EXPECT_EQ(code, result::kNullObject);
        ASSERT_NE(lastFailure, nullptr);
        ASSERT_NE(lastFailure->reason, nullptr);
        EXPECT_EQ(*lastFailure->reason, told);
    }

    // The character format in force at a position of the main story.
    const XForm& formAt(const storytest::LoadedStory& story, std::int32_t position) {
        std::int32_t found = 0;
        for (std::int32_t i = 0; i < story.formCount; ++i)
            if (story.forms[i].position <= position) found = i;
        return story.forms[found];
    }
};

// One run per cell, one per run of a rich-text cell: the runs of one cell follow each other without a
// separator, and each carries its own font.
TEST_F(WorkbookImportTest, RunsCarryTheirCellsFontsAndRichTextKeepsItsRunsTogether) {
    const WorkbooksWrittenTo rtf("RTF");
    ASSERT_EQ(importPackage(workbook("<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>big</t></is></c>"
                                     "<c r=\"B1\" t=\"inlineStr\"><is><r><rPr><i/></rPr><t>ab</t></r>"
                                     "<r><t>cd</t></r><rPh><t>x</t></rPh></is></c></row>"),
                            "Book.xlsx"),
              0);
    const auto story = this->story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->textString(), u"big\tabcd\r\r");
    const XForm& big = formAt(*story, 0);
    EXPECT_NE(big.txtFace & kFaceBold, 0u);
    EXPECT_EQ(big.txtSize, 140);
    EXPECT_EQ(big.txtFore.red, 65535);
    EXPECT_EQ(big.txtFore.green, 0);
    EXPECT_NE(formAt(*story, 4).txtFace & kFaceItalic, 0u) << "the run's own properties";
    EXPECT_EQ(formAt(*story, 6).txtFace & (kFaceItalic | kFaceBold), 0u) << "the plain run after it";
}

// A cell takes its face, colour and size from its style's font, never a font of the document's table: a
// style sheet of more fonts than that table could hold converts, each cell in its own font's face.
TEST_F(WorkbookImportTest, AStyleSheetOfMoreFontsThanADocumentHoldsConverts) {
    std::string fonts;
    for (int i = 0; i < 33000; ++i) fonts += "<font><sz val=\"11\"/><name val=\"F" + std::to_string(i) + "\"/></font>";
    auto parts = workbook("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>7</v></c></row>");
    parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + kMain + "\"><fonts>" + fonts +
                             "<font><b/><name val=\"Last\"/></font></fonts><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
                             "<xf numFmtId=\"0\" fontId=\"33000\"/></cellXfs></styleSheet>";
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
    const auto story = this->story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->textString(), u"7\r\r");
    EXPECT_NE(formAt(*story, 0).txtFace & kFaceBold, 0u);
}

// What a damaged or unusual workbook gives: the code it fails with, or the text it converts to.
TEST_F(WorkbookImportTest, DamagedAndUnusualPartsFailWithACodeOrConvert) {
    const std::string cell = "<row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>";
    struct Case {
        const char* title;
        std::map<std::string, std::string> changes;  // parts replaced; an empty text removes the part
        std::int16_t code;
        std::u16string text;
        // Parts whose directory entry states another unpacked size than their own.
        std::map<std::string, std::uint64_t> claimedSizes = {};
    };
    const std::string packageRelationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"book/main.xml\"/></Relationships>";
    const Case cases[] = {
        {"the plain workbook", {}, 0, u"7\ts0\r\r"},
        // Told as damaged, with the root found (WrongRootPartRunTest), never taken for another format.
        {"a workbook part whose root is not a workbook", {{"xl/workbook.xml", "<other/>"}}, result::kErrInaccessible,
         u""},
        // A damaged main part is told as damaged (and refused with that reason), never taken for another format.
        {"a workbook part that is not well-formed", {{"xl/workbook.xml", "<workbook"}}, result::kErrInaccessible, u""},
        // The package's own relationships name the workbook part; without them (as in the plain workbook), or
        // when they name none, it is looked for at its conventional place.
        {"the workbook part the package relationships name, wherever it lies",
         {{"_rels/.rels", packageRelationships},
          {"book/main.xml", workbookPart()},
          {"book/_rels/main.xml.rels",
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"sheets/first.xml\"/></Relationships>"},
          {"book/sheets/first.xml", sheetPart("<row r=\"1\"><c r=\"A1\"><v>42</v></c></row>")}},
         0, u"42\r\r"},
        {"package relationships that name no workbook part",
         {{"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"}},
         0, u"7\ts0\r\r"},
        // Damaged, they are never taken for missing ones: the file is refused, naming them.
        {"package relationships that are not well-formed", {{"_rels/.rels", "<Relationships"}}, result::kErrInaccessible,
         u""},
        // A part refused for its size before it is unpacked fails the file; an intact part that packs more than
        // 1000 times smaller, as a long attribute does, is read.
        {"a shared-string part whose entry claims 5 GiB",
         {{"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"><si><t>s0</t></si></sst>"}},
         CUnzipper::kRefusedForSize, u"", {{"xl/sharedStrings.xml", std::uint64_t{5} << 30}}},
        {"a worksheet part whose entry claims 5 GiB, never passed over as missing", {}, CUnzipper::kRefusedForSize, u"",
         {{"xl/worksheets/sheet1.xml", std::uint64_t{5} << 30}}},
        {"a shared-string part with an attribute of 8 MiB",
         {{"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\" x=\"" + std::string(8 << 20, 'a') +
                                       "\"><si><t>s0</t></si></sst>"}},
         0, u"7\ts0\r\r"},
        {"no style part: every cell in the General format", {{"xl/styles.xml", ""}}, 0, u"7\ts0\r\r"},
        // A damaged part that carries content fails with the reader's own code (12: it does not parse).
        {"a style part that is not well-formed", {{"xl/styles.xml", "<styleSheet><fonts>"}}, result::kOutOfMemory, u""},
        {"a style part without cellXfs: the default format", {{"xl/styles.xml", "<styleSheet xmlns=\"" + kMain + "\"/>"}},
         0, u"7\ts0\r\r"},
        {"a sheet part cut short", {{"xl/worksheets/sheet1.xml", sheetPart(cell).substr(0, 80)}}, result::kNullObject, u""},
        {"a shared-string part that is not well-formed", {{"xl/sharedStrings.xml", "<sst><si>"}}, result::kOutOfMemory, u""},
        {"a shared-string cell with an empty value is empty, not the first string",
         {{"xl/worksheets/sheet1.xml", sheetPart("<row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"B1\" t=\"s\"><v/></c>"
                                                 "<c r=\"C1\"><v>8</v></c></row>")}},
         0, u"7\t\t8\r\r"},
        {"a cell type the reader does not know keeps the rest of the sheet",
         {{"xl/worksheets/sheet1.xml", sheetPart("<row r=\"1\"><c r=\"A1\" t=\"x\"><v>?</v></c><c r=\"B1\"><v>2</v></c>"
                                                 "</row><row r=\"2\"><c r=\"A2\"><v>3</v></c></row>")}},
         0, u"?\t2\r3\t\r\r"},
        {"a sheet whose empty grid alone would pass the CSV one sheet may make",
         {{"xl/worksheets/sheet1.xml", sheetPart("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                 "<row r=\"10500\"><c r=\"XFD10500\"><v>2</v></c></row>")}},
         result::kNullObject, u""},
        {"a cell past the last column of the sheet has no place in it: the sheet is refused",
         {{"xl/worksheets/sheet1.xml", sheetPart("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c><c><v>2</v></c></row>")}},
         result::kNullObject, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::map<std::string, std::string> parts = workbook(cell);
        parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si><t>s0</t></si></sst>";
        for (const auto& [path, bytes] : c.changes) {
            if (bytes.empty()) {
                parts.erase(path);
            } else {
                parts[path] = bytes;
            }
        }
        {
            testsupport::ZipBuilder zip(folder.file("Book.xlsx"));
            for (const auto& [path, bytes] : parts) {
                const auto claimed = c.claimedSizes.find(path);
                if (claimed == c.claimedSizes.end()) {
                    zip.add(path, bytes);
                } else {
                    zip.addRaw(path, Z_DEFLATED, testsupport::deflateRaw(bytes), claimed->second, testsupport::crcOf(bytes));
                }
            }
            ASSERT_TRUE(zip.close());
        }
        ASSERT_EQ(importWritten("Book.xlsx"), c.code);
        if (c.code == 0) {
            EXPECT_EQ(story()->textString(), c.text);
        }
    }
}

// A worksheet part the package holds but cannot hand out fails the workbook with the zip reader's own code,
// told as a document's part is: the part named, with what is wrong with it, never as data that merely
// does not unpack.
TEST_F(WorkbookImportTest, AWorksheetPartThePackageCannotHandOutIsToldWithItsOwnCause) {
    const std::string sheetPath = "xl/worksheets/sheet1.xml";
    const std::string sheetBytes = sheetPart("<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>");
    const auto packedWith = [&](std::uint16_t method, std::uint16_t flags) {
        testsupport::ZipEntryFields entry = testsupport::storedEntry(sheetPath, sheetBytes);
        entry.method = method;
        entry.flags = flags;
        return entry;
    };
    const std::string told = "the part '" + sheetPath + "' of its package";
    struct Case {
        const char* title;
        testsupport::ZipEntryFields sheet;
        bool localSizeOneMore;  // the local header states one byte more than the directory entry
        std::int16_t code;
        std::string reason;
    };
    const Case cases[] = {
        {"an encrypted sheet", packedWith(0, 0x0001), false, CUnzipper::kEncrypted,
         "it cannot be read: " + told + " is encrypted"},
        {"a sheet packed with bzip2", packedWith(12, 0), false, CUnzipper::kUnreadableMethod,
         "it cannot be read: " + told + " is packed with bzip2, a compression this program does not unpack"},
        {"a sheet whose two headers state different sizes", packedWith(0, 0), true, CUnzipper::kHeadersDisagree,
         "it is damaged: " + told + " states different sizes in its two headers"},
        {"an empty sheet", testsupport::storedEntry(sheetPath, ""), false, CUnzipper::kEmptyMember,
         "it is damaged: " + told + " is empty"},
    };
    const std::map<std::string, std::string> otherParts = workbook("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The sheet comes first, so that its local header opens the package.
        std::vector<testsupport::ZipEntryFields> entries = {c.sheet};
        for (const auto& [path, bytes] : otherParts)
            if (path != sheetPath) entries.push_back(testsupport::storedEntry(path, bytes));
        std::string package = testsupport::zipBytes(entries);
        if (c.localSizeOneMore) {
            // The local header's unpacked size follows its signature, version, flags, method, time, date,
            // checksum and packed size.
            constexpr std::size_t kLocalUnpackedSizeAt = 22;
            const std::uint32_t size = static_cast<std::uint32_t>(sheetBytes.size()) + 1;
            for (std::size_t i = 0; i < 4; ++i) package[kLocalUnpackedSizeAt + i] = static_cast<char>(size >> (8 * i));
        }
        enginetest::writeBytes(folder.file("Book.xlsx"), package);
        ASSERT_EQ(importWritten("Book.xlsx"), c.code);
        ASSERT_NE(lastFailure, nullptr);
        ASSERT_NE(lastFailure->reason, nullptr);
        EXPECT_EQ(utf16ToUtf8String(*lastFailure->reason), c.reason);
    }
}

// A sheet is one story, whose positions count at most 2,147,483,647 units; the test puts the limit low
// (StoryUnitLimit.h). A sheet whose text, with the paragraph end the engine closes it with, would pass the
// limit fails the workbook with a reason that names the sheet and the limit; one that reaches it converts.
TEST_F(WorkbookImportTest, ASheetWhoseTextWouldPassTheStoryLimitFailsNamingTheSheet) {
    const std::map<std::string, std::string> parts =
        workbook("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>abcdefgh</t></is></c><c r=\"B1\"><v>12</v></c></row>");
    const std::u16string text = u"abcdefgh\t12\r\r";
    struct LimitInForce {
        explicit LimitInForce(std::int32_t units) { setStoryUnitLimitForTesting(units); }
        ~LimitInForce() { setStoryUnitLimitForTesting(0); }
    };
    {
        const LimitInForce limit(static_cast<std::int32_t>(text.size()));
        ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
        EXPECT_EQ(story()->textString(), text);
    }
    const LimitInForce limit(static_cast<std::int32_t>(text.size()) - 1);
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), result::kNullObject);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, u"the sheet \"S\" would hold more than 12 characters, the most one sheet can hold");
}

// A sheet is judged by what its relationship names. A worksheet, dialog sheet or macro sheet whose part
// the package lacks, or whose id names no relationship, is left out with a warning naming the part or the
// id, since its cells are lost, and the whole sheets are converted; the only sheet fails the workbook so.
// A chart sheet, told by its relationship's type, has no cells to lose, so a missing one is passed over in
// silence. A styles part the workbook names but lacks fails it; one it does not name is no loss.
TEST_F(WorkbookImportTest, MissingPartsTheWorkbookNamesAreToldNamingThePart) {
    const std::string cell = "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>";
    const auto relationship = [](const std::string& id, const std::string& type, const std::string& target) {
        return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
    };
    const auto relationships = [](const std::string& content) {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + content +
               "</Relationships>";
    };
    const std::string worksheet = relationship("rId1", kRel + "/worksheet", "worksheets/sheet1.xml");
    const std::string styles = relationship("rId5", kRel + "/styles", "styles.xml");
    // The first sheet, then a second one of the given type whose part is missing.
    const auto secondSheetOfType = [&](const std::string& type) {
        return std::map<std::string, std::string>{
            {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>"
                                "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" "
                                "r:id=\"rId2\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels", relationships(worksheet + relationship("rId2", type, "other/sheet2.xml"))}};
    };
    struct Case {
        const char* title;
        std::map<std::string, std::string> changes;  // parts replaced; an empty text removes the part
        std::int16_t code;
        std::u16string told;  // the failure's reason; converted, the sheet left out (none: no warning)
    };
    const std::u16string otherLeftOut = u"the sheet \"Other\" was left out with its cells, for the part "
                                        u"'xl/other/sheet2.xml' of the workbook is missing: the workbook names it as "
                                        u"the sheet 'Other'";
    const Case cases[] = {
        {"a missing worksheet", secondSheetOfType(kRel + "/worksheet"), 0, otherLeftOut},
        {"a worksheet of a type the reader does not know is a worksheet", secondSheetOfType(kRel + "/unknownSheet"), 0,
         otherLeftOut},
        {"a missing chart sheet", secondSheetOfType(kRel + "/chartsheet"), 0, u""},
        {"a missing strict chart sheet", secondSheetOfType("http://purl.oclc.org/ooxml/officeDocument/relationships/chartsheet"),
         0, u""},
        {"a missing dialog sheet", secondSheetOfType(kRel + "/dialogsheet"), 0, otherLeftOut},
        {"a missing macro sheet", secondSheetOfType(kMacrosheetRelationship), 0, otherLeftOut},
        {"a missing international macro sheet",
         secondSheetOfType("http://schemas.microsoft.com/office/2006/relationships/xlIntlMacrosheet"), 0, otherLeftOut},
        {"the only sheet missing", {{"xl/worksheets/sheet1.xml", ""}}, -100,
         u"the part 'xl/worksheets/sheet1.xml' of the workbook is missing: the workbook names it as the sheet 'S'"},
        {"the only sheet, whose id names no relationship",
         {{"xl/_rels/workbook.xml.rels", relationships(relationship("rId9", kRel + "/worksheet", "worksheets/sheet1.xml"))}},
         result::kNullObject,
         u"the part of the sheet 'S' is missing: the workbook names it by the relationship 'rId1', which the "
         u"workbook's relationships do not hold"},
        {"a worksheet outside the package is never read, and told", {{"xl/_rels/workbook.xml.rels",
          relationships(worksheet + relationship("rId2", kRel + "/worksheet", "../../other.xml"))},
          {"xl/workbook.xml", secondSheetOfType("")["xl/workbook.xml"]}}, 0,
         u"the sheet \"Other\" was left out with its cells, for the part of the sheet 'Other' is not read: the workbook "
         u"names it by the relationship 'rId2', whose target '../../other.xml' names no part inside the package"},
        {"a chart sheet outside the package holds no cells to lose", {{"xl/_rels/workbook.xml.rels",
          relationships(worksheet + relationship("rId2", kRel + "/chartsheet", "../../chart.xml"))},
          {"xl/workbook.xml", secondSheetOfType("")["xl/workbook.xml"]}}, 0, u""},
        {"a styles part named and missing", {{"xl/_rels/workbook.xml.rels", relationships(worksheet + styles)},
                                             {"xl/styles.xml", ""}},
         -100,
         u"the part 'xl/styles.xml' of the workbook is missing: the workbook names it as its styles, which decide "
         u"what every number shows"},
        {"a styles part named elsewhere and missing, while one stands at the usual place",
         {{"xl/_rels/workbook.xml.rels", relationships(worksheet + relationship("rId5", kRel + "/styles", "s2.xml"))}},
         -100,
         u"the part 'xl/s2.xml' of the workbook is missing: the workbook names it as its styles, which decide "
         u"what every number shows"},
        {"no styles part named, none there: General", {{"xl/styles.xml", ""}}, 0, u""},
        {"the workbook's relationships missing", {{"xl/_rels/workbook.xml.rels", ""}}, -100,
         u"the part 'xl/_rels/workbook.xml.rels' of the workbook is missing: it names the parts that hold the "
         u"workbook's sheets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::map<std::string, std::string> parts = workbook(cell);
        for (const auto& [path, bytes] : c.changes) {
            if (bytes.empty()) {
                parts.erase(path);
            } else {
                parts[path] = bytes;
            }
        }
        const std::int16_t code = importPackage(parts, "Book.xlsx");
        ASSERT_EQ(code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(story()->textString(), u"7\r\r") << "the worksheet converts, alone";
            const std::string told = warningsTold();
            if (c.told.empty()) EXPECT_EQ(told, "");
            else EXPECT_NE(told.find(utf16ToUtf8String(c.told)), std::string::npos) << told;
            continue;
        }
        ASSERT_NE(lastFailure, nullptr);
        ASSERT_NE(lastFailure->reason, nullptr);
        EXPECT_EQ(*lastFailure->reason, c.told);
    }
}

// A worksheet, a dialog sheet and an Excel 4 macro sheet that hold cells are sheets of the conversion, in
// the workbook's order and under their own names, whatever their relationship calls them; a chart sheet,
// and a dialog or macro sheet without cells, are passed over.
TEST_F(WorkbookImportTest, EverySheetKindThatHoldsCellsIsConvertedInWorkbookOrder) {
    const std::string worksheet = kRel + "/worksheet";
    const std::string dialog = kRel + "/dialogsheet";
    const std::string chart = kRel + "/chartsheet";
    const std::string macroCells = "<row r=\"1\"><c r=\"A1\"><f>SUM(1,2)</f><v>3</v></c><c r=\"B1\" t=\"str\">"
                                   "<f>\"x\"</f><v>x</v></c></row><row r=\"2\"><c r=\"A2\"><f>RETURN()</f><v>0</v></c></row>";
    const struct {
        const char* title;
        std::vector<SheetOfWorkbook> sheets;
        std::vector<StoredSheet> stored;
    } cases[] = {
        {"two worksheets and a macro sheet",
         {{"Sheet A", worksheet, "worksheets/sheet1.xml", sheetPart(inlineTextRow("a"))},
          {"Sheet B", worksheet, "worksheets/sheet2.xml", sheetPart(inlineTextRow("b"))},
          {"Macro Sheet", kMacrosheetRelationship, "macrosheets/sheet1.xml", macroSheetPart(macroCells)}},
         {{"Sheet A", u"a\r\r"}, {"Sheet B", u"b\r\r"}, {"Macro Sheet", u"3\tx\r0\t\r\r"}}},
        {"a macro sheet between worksheets keeps its place",
         {{"First", worksheet, "worksheets/sheet1.xml", sheetPart(inlineTextRow("1"))},
          {"Macro1", kMacrosheetRelationship, "macrosheets/sheet1.xml", macroSheetPart(macroCells)},
          {"Last", worksheet, "worksheets/sheet2.xml", sheetPart(inlineTextRow("2"))}},
         {{"First", u"1\r\r"}, {"Macro1", u"3\tx\r0\t\r\r"}, {"Last", u"2\r\r"}}},
        {"an international macro sheet",
         {{"Intl", "http://schemas.microsoft.com/office/2006/relationships/xlIntlMacrosheet", "macrosheets/intl1.xml",
           macroSheetPart(inlineTextRow("i"))}},
         {{"Intl", u"i\r\r"}}},
        {"a dialog sheet with cells, one without, and a chart sheet",
         {{"Dialog cells", dialog, "dialogsheets/sheet1.xml", dialogSheetPart("<sheetData>" + inlineTextRow("d") + "</sheetData>")},
          {"Dialog", dialog, "dialogsheets/sheet2.xml", dialogSheetPart("<drawing r:id=\"rId1\"/>")},
          {"Chart", chart, "chartsheets/sheet1.xml", chartSheetPart()},
          {"Cells", worksheet, "worksheets/sheet1.xml", sheetPart(inlineTextRow("w"))}},
         {{"Dialog cells", u"d\r\r"}, {"Cells", u"w\r\r"}}},
        {"a macro sheet without cells, beside a worksheet",
         {{"Macro", kMacrosheetRelationship, "macrosheets/sheet1.xml", macroSheetPart("")},
          {"Cells", worksheet, "worksheets/sheet1.xml", sheetPart(inlineTextRow("w"))}},
         {{"Cells", u"w\r\r"}}},
        {"the strict vocabulary",
         {{"Strict dialog", "http://purl.oclc.org/ooxml/officeDocument/relationships/dialogsheet", "dialogsheets/sheet1.xml",
           "<dialogsheet xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><sheetData>" + inlineTextRow("s") +
               "</sheetData></dialogsheet>"},
          {"Strict macros", kMacrosheetRelationship, "macrosheets/sheet1.xml",
           "<xm:macrosheet xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\" xmlns:xm=\"" + kExcelMain +
               "\"><sheetData>" + inlineTextRow("m") + "</sheetData></xm:macrosheet>"}},
         {{"Strict dialog", u"s\r\r"}, {"Strict macros", u"m\r\r"}}},
        {"sheets judged by their parts, not their relationships",
         {{"Macro as worksheet", worksheet, "worksheets/sheet1.xml", macroSheetPart(inlineTextRow("m"))},
          {"Worksheet as macro sheet", kMacrosheetRelationship, "macrosheets/sheet1.xml", sheetPart(inlineTextRow("w"))}},
         {{"Macro as worksheet", u"m\r\r"}, {"Worksheet as macro sheet", u"w\r\r"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(importPackage(workbookOfSheets(c.sheets), "Book.xlsx"), 0);
        const std::vector<StoredSheet> stored = storedSheets();
        ASSERT_EQ(stored.size(), c.stored.size());
        for (std::size_t index = 0; index < stored.size(); ++index) {
            EXPECT_EQ(stored[index].name, c.stored[index].name);
            EXPECT_EQ(stored[index].text, c.stored[index].text) << stored[index].name;
        }
    }
}

// A workbook whose sheets hold no cells at all (rows without cells hold none) converts to one empty sheet,
// named after its first sheet (or as an unnamed sheet's file is named), with nothing in its story but the
// engine's closing paragraph end. A workbook with cells still leaves its empty sheets out.
TEST_F(WorkbookImportTest, AWorkbookWithoutCellsIsOneEmptySheet) {
    const std::string worksheet = kRel + "/worksheet";
    const std::string settings = "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><dimension ref=\"A1\"/><sheetViews>"
                                 "<sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews><sheetFormatPr "
                                 "defaultRowHeight=\"15\"/><sheetData/>";
    const auto worksheetWith = [](const std::string& inside) {
        return "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" + inside + "</worksheet>";
    };
    const struct {
        const char* title;
        std::vector<SheetOfWorkbook> sheets;
        std::vector<StoredSheet> stored;
    } cases[] = {
        {"a drawing alone",
         {{"Picture", worksheet, "worksheets/sheet1.xml", worksheetWith("<sheetData/><drawing r:id=\"rId1\"/>")}},
         {{"Picture", u"\r"}}},
        {"headers, footers and settings",
         {{"Printed", worksheet, "worksheets/sheet1.xml",
           worksheetWith(settings + "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                                    "footer=\"0.3\"/><headerFooter><oddHeader>&amp;CTitle</oddHeader><oddFooter>Page "
                                    "&amp;P</oddFooter></headerFooter>")},
          {"Second", worksheet, "worksheets/sheet2.xml", worksheetWith(settings)}},
         {{"Printed", u"\r"}}},
        {"protection alone",
         {{"Locked", worksheet, "worksheets/sheet1.xml",
           worksheetWith("<sheetData/><sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>")}},
         {{"Locked", u"\r"}}},
        {"chart sheets alone",
         {{"Chart1", kRel + "/chartsheet", "chartsheets/sheet1.xml", chartSheetPart()},
          {"Chart2", kRel + "/chartsheet", "chartsheets/sheet2.xml", chartSheetPart()}},
         {{"Chart1", u"\r"}}},
        {"a dialog sheet without cells", {{"Dialog1", kRel + "/dialogsheet", "dialogsheets/sheet1.xml", dialogSheetPart("")}},
         {{"Dialog1", u"\r"}}},
        {"no sheet at all", {}, {{"Sheet1", u"\r"}}},
        {"a first sheet without a name", {{"", worksheet, "worksheets/sheet1.xml", sheetPart("")}}, {{"Sheet1", u"\r"}}},
        {"rows alone hold no cells", {{"Rows", worksheet, "worksheets/sheet1.xml",
                                        sheetPart("<row r=\"1\"/><row r=\"2\" s=\"1\" customFormat=\"1\"/>")}},
         {{"Rows", u"\r"}}},
        {"a worksheet of rows alone beside one with cells",
         {{"Rows", worksheet, "worksheets/sheet1.xml", sheetPart("<row r=\"1\"/>")},
          {"Full", worksheet, "worksheets/sheet2.xml", sheetPart(inlineTextRow("f"))}},
         {{"Full", u"f\r\r"}}},
        {"an empty worksheet beside one with cells",
         {{"Empty", worksheet, "worksheets/sheet1.xml", sheetPart("")},
          {"Full", worksheet, "worksheets/sheet2.xml", sheetPart(inlineTextRow("f"))}},
         {{"Full", u"f\r\r"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(importPackage(workbookOfSheets(c.sheets), "Book.xlsx"), 0);
        EXPECT_EQ(storedSheets(), c.stored);
    }
}

// A shared-string cell names a string of the table by its number. One whose value names none (a number
// past the table, a sign, letters, an exponent, any number in a workbook without shared strings) would
// come out empty in silence: the workbook fails, naming the sheet, the first such cell in row order and
// its index as written. An empty or blank value is an empty cell; blanks around the digits are not part
// of the number.
TEST_F(WorkbookImportTest, ASharedStringCellThatNamesNoStringFailsTheWorkbookNamingTheCell) {
    const std::string twoStrings = "<sst xmlns=\"" + kMain + "\"><si><t>s0</t></si><si><t>s1</t></si></sst>";
    // A1 holds a number; the cell under test stands at B3, after an empty row.
    const auto sheetWith = [](const std::string& cell) {
        return sheetPart("<row r=\"1\"><c r=\"A1\"><v>7</v></c></row><row r=\"3\">" + cell + "<c r=\"C3\"><v>8</v></c></row>");
    };
    const auto stringCell = [](const std::string& value) { return "<c r=\"B3\" t=\"s\"><v>" + value + "</v></c>"; };
    const std::u16string before = u"the sheet \"S\" holds at B3 the shared-string index ";
    struct Case {
        const char* title;
        std::string sheet;
        std::string strings;  // the shared-string part; empty for none
        std::u16string told;  // the failure's reason; empty when the workbook converts
        std::u16string text;  // the sheet's text when it converts
    };
    const Case cases[] = {
        {"a string of the table", sheetWith(stringCell("1")), twoStrings, u"", u"7\t\t\r\t\t\r\ts1\t8\r\r"},
        {"blanks around the digits", sheetWith(stringCell(" 1\n")), twoStrings, u"", u"7\t\t\r\t\t\r\ts1\t8\r\r"},
        {"leading zeros", sheetWith(stringCell("01")), twoStrings, u"", u"7\t\t\r\t\t\r\ts1\t8\r\r"},
        {"an empty value is an empty cell", sheetWith("<c r=\"B3\" t=\"s\"><v/></c>"), twoStrings, u"",
         u"7\t\t\r\t\t\r\t\t8\r\r"},
        {"a blank value is an empty cell", sheetWith(stringCell("  ")), twoStrings, u"", u"7\t\t\r\t\t\r\t\t8\r\r"},
        {"no value is an empty cell", sheetWith("<c r=\"B3\" t=\"s\"/>"), twoStrings, u"", u"7\t\t\r\t\t\r\t\t8\r\r"},
        {"an empty value needs no shared strings", sheetWith("<c r=\"B3\" t=\"s\"><v></v></c>"), "", u"",
         u"7\t\t\r\t\t\r\t\t8\r\r"},
        {"the number past the last string", sheetWith(stringCell("2")), twoStrings,
         before + u"\"2\", but the workbook holds only shared strings 0 to 1", u""},
        {"a negative number", sheetWith(stringCell("-1")), twoStrings,
         before + u"\"-1\", but the workbook holds only shared strings 0 to 1", u""},
        {"a number past 64 bits", sheetWith(stringCell("99999999999999999999999")), twoStrings,
         before + u"\"99999999999999999999999\", but the workbook holds only shared strings 0 to 1", u""},
        {"letters", sheetWith(stringCell("abc")), twoStrings, before + u"\"abc\", which is not a number in digits", u""},
        {"an exponent", sheetWith(stringCell("1e0")), twoStrings, before + u"\"1e0\", which is not a number in digits",
         u""},
        {"digits after the first word", sheetWith(stringCell("1 2")), twoStrings,
         before + u"\"1 2\", which is not a number in digits", u""},
        {"a long value is shown cut", sheetWith(stringCell(std::string(40, 'x'))), twoStrings,
         before + u"\"" + std::u16string(32, u'x') + u"\u2026\", which is not a number in digits", u""},
        {"a workbook without shared strings", sheetWith(stringCell("0")), "",
         before + u"\"0\", but the workbook has no shared strings: its package holds no part for them", u""},
        {"a shared-string part without strings", sheetWith(stringCell("0")), "<sst xmlns=\"" + kMain + "\"/>",
         before + u"\"0\", but the workbook's shared-string part holds no strings", u""},
        {"a table of one string", sheetWith(stringCell("1")), "<sst xmlns=\"" + kMain + "\"><si><t>s0</t></si></sst>",
         before + u"\"1\", but the workbook holds only shared string 0", u""},
        {"the first in row order of two, though written after the other",
         sheetPart("<row r=\"4\"><c r=\"A4\" t=\"s\"><v>9</v></c></row><row r=\"3\">" + stringCell("x") + "</row>"),
         twoStrings, before + u"\"x\", which is not a number in digits", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::map<std::string, std::string> parts = workbook("");
        parts["xl/worksheets/sheet1.xml"] = c.sheet;
        if (!c.strings.empty()) parts["xl/sharedStrings.xml"] = c.strings;
        const std::int16_t code = importPackage(parts, "Book.xlsx");
        expectTextOrRefusal(code, c.text, c.told);
    }
}

// Excel's escapes in the text of shared and inline strings, plain or in rich-text runs, read the same by
// the byte scanner and by the parser (a sheet with prefixed elements goes to the parser): each stands
// for its UTF-16 unit, "_x005F_" for the underscore that would begin one; an escaped line end is a line
// end of the cell; what is not a whole escape is text. A formula's value is not escaped text.
TEST_F(WorkbookImportTest, ExcelEscapesInStringTextAreDecodedByBothPasses) {
    struct Case {
        const char* title;
        std::string written;
        std::u16string read;
    };
    const Case cases[] = {
        {"CR before LF: one line end", "a_x000D_\nb", u"a\u0005b"},
        {"CR alone: a line end", "a_x000D_b", u"a\u0005b"},
        {"LF escaped after a letter beyond ASCII", "\xD0\x96_x000A_\xD0\xB6", u"\u0416\u0005\u0436"},
        {"two escapes side by side", "_x0041__x0062_", u"Ab"},
        {"hex digits of either case", "_x00e9__x00E9_", u"\u00E9\u00E9"},
        {"an escaped underscore keeps the escape after it as text", "_x005F_x0041_", u"_x0041_"},
        {"an escaped underscore in lower case", "a_x005f_b", u"a_b"},
        {"not whole escapes stay text", "_x41_ _x004G_ _X0041_ _x0041 x0041_ _x_", u"_x41_ _x004G_ _X0041_ _x0041 x0041_ _x_"},
        {"an escaped pair of surrogates is one character", "_xD83D__xDE00_", u"\U0001F600"},
        {"a lone high surrogate", "_xD83D_z", u"\uFFFDz"},
        {"a lone low surrogate", "_xDE00_", u"\uFFFD"},
        {"a pair in the wrong order", "_xDE00__xD83D_", u"\uFFFD\uFFFD"},
        // U+0000 is text to the story; the writers leave it out. A unit the story takes for a code of its
        // own is kept as an escaped unit, its code in the text (CellCharactersImportTest holds its record).
        {"a tab is the cell's own tab, the story's own codes are kept escaped", "a_x0009_b_x0001__x0000_c",
         std::u16string(u"a\u0004b\u001C\0c", 6)},
    };
    const auto sheet = [](const std::string& p, const std::string& text) {
        const std::string ns = p.empty() ? "" : p + ":";
        return "<" + ns + "worksheet xmlns" + (p.empty() ? "" : ":" + p) + "=\"" + kMain + "\"><" + ns + "sheetData><" + ns +
               "row r=\"1\"><" + ns + "c r=\"A1\" t=\"s\"><" + ns + "v>0</" + ns + "v></" + ns + "c><" + ns +
               "c r=\"B1\" t=\"s\"><" + ns + "v>1</" + ns + "v></" + ns + "c><" + ns + "c r=\"C1\" t=\"inlineStr\"><" + ns +
               "is><" + ns + "t>" + text + "</" + ns + "t></" + ns + "is></" + ns + "c><" + ns +
               "c r=\"D1\" t=\"inlineStr\"><" + ns + "is><" + ns + "r><" + ns + "t>" + text + "</" + ns + "t></" + ns +
               "r></" + ns + "is></" + ns + "c><" + ns + "c r=\"E1\" t=\"str\"><" + ns + "v>_x0041_</" + ns + "v></" + ns +
               "c></" + ns + "row></" + ns + "sheetData></" + ns + "worksheet>";
    };
    for (const Case& c : cases) {
        for (const std::string prefix : {"", "x"}) {
            SCOPED_TRACE(std::string(c.title) + (prefix.empty() ? " (scanner)" : " (parser)"));
            std::map<std::string, std::string> parts = workbook("");
            parts["xl/worksheets/sheet1.xml"] = sheet(prefix, c.written);
            parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si><t>" + c.written + "</t></si><si><r><t>" +
                                            c.written + "</t></r></si></sst>";
            ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
            const std::u16string& r = c.read;
            EXPECT_EQ(story()->textString(), r + u"\t" + r + u"\t" + r + u"\t" + r + u"\t_x0041_\r\r");
        }
    }
}

// A date cell's ISO text is the serial of the workbook's date system, shown through the cell's format as
// a number cell would be; a text that is no ISO date shows as written.
// A text cell shows through its format's text section: the fourth section, or else one that holds '@',
// with every '@' the text and the literals around it; an empty fourth section hides the text. Inline,
// formula and shared texts alike, a rich text's runs joined; a number under such a code shows through its
// number sections, a text the section would stretch past a cell's 32767 characters shows as it stands, and
// an empty text is an empty field (AnEmptyTextIsAnEmptyFieldWhateverItsFormat).
TEST_F(WorkbookImportTest, TextCellsShowThroughTheTextSectionOfTheirFormat) {
    const char* const codes[] = {"&quot;x&quot;@", "@&quot; kg&quot;", "&quot;&lt;&quot;@&quot;&gt;&quot;", "@@",
                                 "0;0;0;&quot;t:&quot;@", ";;;", "0.00", "@", "[Red]@ *-"};
    std::string styles = "<styleSheet xmlns=\"" + kMain + "\"><numFmts>";
    std::string xfs = "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>";
    for (std::size_t k = 0; k < std::size(codes); ++k) {
        styles += "<numFmt numFmtId=\"" + std::to_string(164 + k) + "\" formatCode=\"" + codes[k] + "\"/>";
        xfs += "<xf numFmtId=\"" + std::to_string(164 + k) + "\" fontId=\"0\"/>";
    }
    styles += "</numFmts><fonts><font><sz val=\"11\"/></font><font><b/><sz val=\"11\"/></font></fonts>" + xfs +
              "</cellXfs></styleSheet>";
    const auto text = [](int style, const std::string& value) {
        return "<c s=\"" + std::to_string(style) + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
    };
    const std::string longText(20000, 'a');
    std::string rows = "<row r=\"1\">";
    for (int style = 1; style <= 9; ++style) rows += text(style, "abc");
    rows += "</row><row r=\"2\"><c s=\"1\" t=\"str\"><v>f</v></c><c s=\"3\" t=\"inlineStr\"><is><r><t>a</t></r>"
            "<r><rPr><b/></rPr><t>bc</t></r></is></c><c s=\"1\"><v>5</v></c><c s=\"6\"><v>5</v></c>" +
            text(4, longText) + text(2, "") + "</row>";
    std::map<std::string, std::string> parts = workbook(rows);
    parts["xl/styles.xml"] = styles;
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
    const std::u16string longUnits(longText.begin(), longText.end());
    EXPECT_EQ(story()->textString(), u"xabc\tabc kg\t<abc>\tabcabc\tt:abc\t\tabc\tabc\tabc \r"
                                     u"xf\t<abc>\t5\t\t" + longUnits + u"\t\t\t\t\r\r");
}

// An empty text is an empty field whatever its format, as the formula "" of IF(A1>0,"",A1) under an
// accounting format, whose text section "_(@_)" would write its spaces round it: a formula's stored "", an
// empty inline or shared string, a rich text of empty runs. The same section still shows a text.
TEST_F(WorkbookImportTest, AnEmptyTextIsAnEmptyFieldWhateverItsFormat) {
    const std::string styles =
        "<styleSheet xmlns=\"" + kMain + "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"_(@_)\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"@&quot; kg&quot;\"/><numFmt numFmtId=\"166\" formatCode=\"0;0;0;&quot;n/a&quot;\"/>"
        "</numFmts><fonts><font><sz val=\"11\"/></font></fonts><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\"/><xf numFmtId=\"165\" fontId=\"0\"/><xf numFmtId=\"166\" fontId=\"0\"/>"
        "</cellXfs></styleSheet>";
    std::string rows;
    for (const char* style : {"1", "2", "3"}) {
        const std::string s = std::string(" s=\"") + style + "\"";
        rows += std::string("<row r=\"") + style + "\"><c" + s + " t=\"str\"><f>IF(1,\"\",1)</f><v></v></c>" +
                "<c" + s + " t=\"inlineStr\"><is><t/></is></c><c" + s + " t=\"s\"><v>0</v></c>" +
                "<c" + s + " t=\"inlineStr\"><is><r><rPr><b/></rPr><t/></r><r><t></t></r></is></c>" +
                "<c" + s + " t=\"s\"><v>1</v></c></row>";
    }
    std::map<std::string, std::string> parts = workbook(rows);
    parts["xl/styles.xml"] = styles;
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si><t/></si><si><t>x</t></si></sst>";
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
    EXPECT_EQ(story()->textString(), u"\t\t\t\t x \r\t\t\t\tx kg\r\t\t\t\tn/a\r\r");
}

// A string item's pieces show one after the other, in shared and inline strings alike and whichever pass
// reads the sheet (a prefixed one goes to the parser): a plain text and the runs after it, each in its own
// font; a text after a run, or a second text. A phonetic run is a reading guide, no text. Under a text
// section the pieces are one text.
TEST_F(WorkbookImportTest, APlainTextAndTheRunsAfterItShowOneAfterTheOther) {
    const std::string styles =
        "<styleSheet xmlns=\"" + kMain + "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"&quot;&lt;&quot;@&quot;&gt;&quot;\"/>"
        "</numFmts><fonts><font><sz val=\"11\"/></font></fonts><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\"/></cellXfs></styleSheet>";
    struct Case {
        const char* title;
        std::string item;  // the pieces, each element's prefix written as "{p}"
        std::u16string shown;
    };
    const Case cases[] = {
        {"a plain text, then a run in its own font",
         "<{p}t xml:space=\"preserve\">ARREST BOOKINGS for </{p}t><{p}r><{p}rPr><{p}b/></{p}rPr><{p}t>01/30/17</{p}t></{p}r>",
         u"ARREST BOOKINGS for 01/30/17"},
        {"a plain text, then two runs", "<{p}t>tval</{p}t><{p}r><{p}t>rval1</{p}t></{p}r><{p}r><{p}t>rval2</{p}t></{p}r>",
         u"tvalrval1rval2"},
        {"a phonetic run between them is no text",
         "<{p}t>x</{p}t><{p}rPh sb=\"0\" eb=\"1\"><{p}t>PH</{p}t></{p}rPh><{p}r><{p}t>y</{p}t></{p}r><{p}phoneticPr fontId=\"0\"/>",
         u"xy"},
        {"a text after a run", "<{p}r><{p}t>a</{p}t></{p}r><{p}t>b</{p}t>", u"ab"},
        {"two texts", "<{p}t>a</{p}t><{p}t>b</{p}t>", u"ab"},
        {"runs alone", "<{p}r><{p}t>a</{p}t></{p}r><{p}r><{p}t>b</{p}t></{p}r>", u"ab"},
    };
    const auto withPrefix = [](std::string text, const std::string& prefix) {
        for (std::size_t at = text.find("{p}"); at != std::string::npos; at = text.find("{p}", at + prefix.size()))
            text.replace(at, 3, prefix);
        return text;
    };
    for (const Case& c : cases) {
        for (const std::string prefix : {"", "x:"}) {
            SCOPED_TRACE(std::string(c.title) + (prefix.empty() ? " (scanner)" : " (parser)"));
            const std::string p = prefix;
            const std::string inlineCell = "<" + p + "c r=\"B1\" t=\"inlineStr\"><" + p + "is>" + withPrefix(c.item, p) +
                                           "</" + p + "is></" + p + "c>";
            const auto sharedCell = [&](const char* reference, const char* style) {
                return "<" + p + "c r=\"" + reference + "\" s=\"" + style + "\" t=\"s\"><" + p + "v>0</" + p + "v></" + p + "c>";
            };
            std::map<std::string, std::string> parts = workbook("");
            parts["xl/worksheets/sheet1.xml"] = "<" + p + "worksheet xmlns" + (p.empty() ? "" : ":x") + "=\"" + kMain + "\"><" +
                                                p + "sheetData><" + p + "row r=\"1\">" + sharedCell("A1", "0") + inlineCell +
                                                sharedCell("C1", "1") + "</" + p + "row></" + p + "sheetData></" + p + "worksheet>";
            parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si>" + withPrefix(c.item, "") + "</si></sst>";
            parts["xl/styles.xml"] = styles;
            ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
            const auto story = this->story();
            ASSERT_NE(story, nullptr);
            EXPECT_EQ(story->textString(), c.shown + u"\t" + c.shown + u"\t<" + c.shown + u">\r\r");
        }
    }
    // The first case's fonts: the plain text in the cell's own, the run bold, in either string.
    const WorkbooksWrittenTo rtf("RTF");
    std::map<std::string, std::string> parts = workbook(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is>" + withPrefix(cases[0].item, "") +
        "</is></c></row>");
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si>" + withPrefix(cases[0].item, "") + "</si></sst>";
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
    const auto story = this->story();
    ASSERT_NE(story, nullptr);
    for (const std::int32_t cellStart : {0, 29}) {
        EXPECT_EQ(formAt(*story, cellStart).txtFace & kFaceBold, 0u) << cellStart;
        EXPECT_NE(formAt(*story, cellStart + 20).txtFace & kFaceBold, 0u) << cellStart;
    }
}

// A run's properties change the font of the cell that shows it, whichever cell that is: one string shown
// in a plain cell and in a bold, red, 14-point one has its italic run bold, red and large only in the
// second; another string whose run has the same properties shows them the same way.
TEST_F(WorkbookImportTest, ASharedStringsRunChangesTheFontOfEachCellShowingIt) {
    const WorkbooksWrittenTo rtf("RTF");
    std::map<std::string, std::string> parts = workbook(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\" t=\"s\"><v>0</v></c>"
        "<c r=\"C1\" s=\"1\" t=\"s\"><v>1</v></c></row>");
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si><r><t>a</t></r><r><rPr><i/></rPr><t>b</t></r></si>"
                                    "<si><r><rPr><i/></rPr><t>c</t></r></si></sst>";
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
    const auto story = this->story();
    ASSERT_NE(story, nullptr);
    ASSERT_EQ(story->textString(), u"ab\tab\tc\r\r");
    const struct {
        std::int32_t position;
        bool italic, bold;
        std::int16_t size;
    } cases[] = {
        {0, false, false, 110}, {1, true, false, 110},  // the plain cell: its plain run, its italic run
        {3, false, true, 140},  {4, true, true, 140},   // the bold red cell
        {6, true, true, 140},                           // the other string in a bold red cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const XForm& form = formAt(*story, c.position);
        EXPECT_EQ((form.txtFace & kFaceItalic) != 0, c.italic);
        EXPECT_EQ((form.txtFace & kFaceBold) != 0, c.bold);
        EXPECT_EQ(form.txtSize, c.size);
        EXPECT_EQ(form.txtFore.red, c.bold ? 65535 : 0);
    }
}

// A rich-text run keeps its own font only for an output that shows it, or an output not named: written to
// CSV, text or UTF-16 text, which show no font, a string's runs go in the cell's font and join it, so a
// workbook of many rich-text strings is not held as a run record a run. The storage shown as the
// intermediate XML keeps them all the same. The text is the same either way.
TEST_F(WorkbookImportTest, ARunKeepsItsOwnFontOnlyWhereTheOutputShowsIt) {
    const struct {
        const char* output;
        bool storageShown;
        bool fontsKept;
    } cases[] = {
        {"RTF", false, true},  {"CSV", false, false}, {"text", false, false}, {"Unicode", false, false},
        {"CSV", true, true},   {"", false, true},     {"Unknown", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output) + (c.storageShown ? ", storage shown" : ""));
        const WorkbooksWrittenTo output(c.output, c.storageShown);
        std::map<std::string, std::string> parts = workbook(
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\" t=\"inlineStr\"><is><t>c</t>"
            "<r><rPr><i/></rPr><t>d</t></r></is></c><c r=\"C1\" t=\"s\"><v>0</v></c></row>");
        parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si><t>a</t><r><rPr><i/><sz val=\"20\"/></rPr>"
                                        "<t>b</t></r></si></sst>";
        ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
        const auto story = this->story();
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->textString(), u"ab\tcd\tab\r\r");
        for (const std::int32_t run : {1, 4, 7}) {
            SCOPED_TRACE(run);
            const XForm& form = formAt(*story, run);
            EXPECT_EQ((form.txtFace & kFaceItalic) != 0, c.fontsKept);
            EXPECT_EQ((form.txtFace & kFaceBold) != 0, run == 4) << "the cell's own font";
            EXPECT_EQ(&form == &formAt(*story, run - 1), !c.fontsKept) << "one run with the text before it";
        }
        EXPECT_EQ(formAt(*story, 1).txtSize, c.fontsKept ? 200 : 110);
    }
}

// The shared strings are kept for the whole conversion, their room counted against the memory budget: a
// table of 8 MiB of text, read a piece at a time from its part, passes a budget of 4 MiB and fails the
// workbook, named by its importer, with it; under 64 MiB the same workbook converts. (Between those, what
// the process holds past the counted room decides where the budget is found passed.)
TEST_F(WorkbookImportTest, ASharedStringTablePastTheBudgetFailsTheWorkbookWithIt) {
    std::string strings = "<sst xmlns=\"" + kMain + "\">";
    const std::string text(1024, 'x');
    for (int item = 0; item < 8192; ++item) strings += "<si><t>" + text + "</t></si>";
    strings += "</sst>";
    std::map<std::string, std::string> parts = workbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>8191</v></c></row>");
    parts["xl/sharedStrings.xml"] = strings;
    for (const std::uint64_t mebibytes : {4, 64}) {
        SCOPED_TRACE(mebibytes);
        const BudgetInForce budget(mebibytes << 20);
        const ConversionBudgetScope conversion;
        const std::int16_t code = importPackage(parts, "Book.xlsx");
        if (mebibytes == 64) {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(story()->textString(), utf8ToUtf16String(text) + u"\r\r");
            continue;
        }
        EXPECT_EQ(code, result::kOutOfMemory);
        EXPECT_TRUE(conversionPassedBudget());
        ASSERT_NE(lastFailure, nullptr);
        EXPECT_STREQ(lastFailure->fileName, unit::kXLMLImport);
    }
}

// A sheet whose read ran out of memory is not damaged: the workbook fails for the memory it lacked, and
// the sheet is never left out as one that does not parse. The sheet's comment leaves it to the parser,
// which must hold its long attribute whole, past the budget.
TEST_F(WorkbookImportTest, ASheetWhoseParseRunsOutOfMemoryFailsTheWorkbookAndIsNotLeftOut) {
    std::map<std::string, std::string> parts = workbookOfSheets(
        {{"Whole", workbooktest::kWorksheetRelationship, "worksheets/sheet1.xml",
          workbooktest::worksheetOfRows(inlineTextRow("whole"))},
         {"Long", workbooktest::kWorksheetRelationship, "worksheets/sheet2.xml",
          "<!-- long -->" + workbooktest::worksheetOfRows("<row r=\"1\" x=\"" + std::string(8 << 20, 'a') +
                                                          "\"><c r=\"A1\"><v>1</v></c></row>")}});
    const BudgetInForce budget(std::uint64_t{4} << 20);
    const ConversionBudgetScope conversion;
    EXPECT_EQ(importPackage(parts, "Book.xlsx"), result::kOutOfMemory);
    ASSERT_NE(lastFailure, nullptr);
    EXPECT_EQ(lastFailure->kind, FailureKind::outOfMemory);
    EXPECT_EQ(warningsTold().find("left out"), std::string::npos) << warningsTold();
}

// A cell outside the grid has no place to be written at: a reference at row 0 ("A0", as programs that
// count rows from 0 write), a cell without a reference in a row numbered 0 or less, a cell past XFD or
// row 1048576. The workbook fails naming the sheet and counting the cells on each side of the grid, where
// they would otherwise have been dropped or moved onto other cells' places. A cell with a reference of its
// own in such a row stands at it, an empty cell outside holds nothing to lose, and a row without a number
// after row 0 is row 1.
TEST_F(WorkbookImportTest, CellsOutsideTheGridFailTheWorkbookCountedOnEachSide) {
    const std::u16string before = u" before row 1, where a sheet begins";
    const std::u16string past = u" past column XFD or row 1048576, where a sheet ends";
    struct Case {
        const char* title;
        std::string rows;
        std::u16string told;  // the failure's reason; empty when the workbook converts
        std::u16string text;  // the sheet's text when it converts
    };
    const Case cases[] = {
        {"rows counted from 0", "<row r=\"0\"><c r=\"A0\"><v>1</v></c><c r=\"B0\"><v>2</v></c></row>"
                                "<row r=\"1\"><c r=\"A1\"><v>3</v></c></row>",
         u"the sheet \"S\" holds 2 cells" + before, u""},
        {"a reference at row 0 in row 1, and the cell that would follow it",
         "<row r=\"1\"><c r=\"A0\"><v>1</v></c><c><v>2</v></c><c r=\"C1\"><v>3</v></c></row>",
         u"the sheet \"S\" holds 2 cells" + before, u""},
        {"cells without references in rows numbered 0 and -1",
         "<row r=\"0\"><c><v>1</v></c></row><row r=\"-1\"><c><v>2</v></c></row><row r=\"1\"><c><v>3</v></c></row>",
         u"the sheet \"S\" holds 2 cells" + before, u""},
        {"both sides", "<row r=\"0\"><c r=\"A0\"><v>1</v></c></row><row r=\"1\"><c r=\"XFE1\"><v>2</v></c></row>",
         u"the sheet \"S\" holds 1 cell" + before + u", and 1 cell" + past, u""},
        {"a reference of its own in row 0's row, and the row after it",
         "<row r=\"0\"><c r=\"B2\"><v>1</v></c></row><row r=\"0\"/><row><c><v>2</v></c></row>", u"", u"2\t\r\t1\r\r"},
        {"an empty cell at row 0", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A0\" s=\"1\"/></row>", u"", u"1\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::int16_t code = importPackage(workbook(c.rows), "Book.xlsx");
        expectTextOrRefusal(code, c.text, c.told);
    }
}

// A sheet's shared-string text is judged before any of its cells is read, whatever order its rows come in.
// Under a budget of 16 MiB, 6,000 rows written last to first, each showing one string of 4,000 bytes, are refused
// by that judgement, the importer's own; written so that a number replaces each string at its place, the
// same cells show almost nothing and convert, though their strings counted alone would pass the budget.
TEST_F(WorkbookImportTest, SharedTextIsJudgedByWhatEachPlaceShowsWhateverTheRowOrder) {
    // Too short for a later showing to be kept as a record of the first (model/story/RepeatedText.h): each
    // place's showing is counted whole.
    std::string text;
    for (int piece = 0; piece < 250; ++piece) text += "shared text 0123";
    std::string lastToFirst;
    std::string replaced;
    std::u16string replacedText;
    for (int row = 1; row <= 6000; ++row) {
        const std::string r = std::to_string(row);
        const std::string stringCell = "<c r=\"A" + r + "\" t=\"s\"><v>0</v></c>";
        lastToFirst = "<row r=\"" + r + "\">" + stringCell + "</row>" + lastToFirst;
        replaced += "<row r=\"" + r + "\">" + stringCell + "<c r=\"A" + r + "\"><v>7</v></c></row>";
        replacedText += u"7\r";
    }
    struct BudgetInForce {
        explicit BudgetInForce(std::uint64_t bytes) { setMemoryBudget(bytes); }
        ~BudgetInForce() { setMemoryBudget(previous); }
        std::uint64_t previous = memoryBudget();
    };
    const BudgetInForce budget(std::uint64_t{16} << 20);
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "rows last to first" : "each string replaced at its place");
        std::map<std::string, std::string> parts = workbook(refused ? lastToFirst : replaced);
        parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + kMain + "\"><si><t>" + text + "</t></si></sst>";
        // A conversion of its own for each workbook: one that passed the budget leaves it passed.
        const ConversionBudgetScope conversion;
        const std::int16_t code = importPackage(parts, "Book.xlsx");
        if (!refused) {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(story()->textString(), replacedText + u"\r");
            continue;
        }
        EXPECT_EQ(code, result::kOutOfMemory);
        ASSERT_NE(lastFailure, nullptr);
        EXPECT_STREQ(lastFailure->fileName, unit::kXLMLImport);
    }
}

TEST_F(WorkbookImportTest, IsoDateCellsGoThroughTheirFormatsInEitherDateSystem) {
    const std::string styles =
        "<styleSheet xmlns=\"" + kMain + "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/>"
        "</numFmts><fonts><font><sz val=\"11\"/></font></fonts><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
        "<xf numFmtId=\"14\" fontId=\"0\"/><xf numFmtId=\"22\" fontId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\"/>"
        "</cellXfs></styleSheet>";
    const auto cell = [](const char* reference, int style, const char* value) {
        return std::string("<c r=\"") + reference + "\" s=\"" + std::to_string(style) + "\" t=\"d\"><v>" + value + "</v></c>";
    };
    const std::string rows = "<row r=\"1\">" + cell("A1", 1, "2015-01-01T00:00:00") + cell("B1", 2, "2009-05-28T18:00") +
                             cell("C1", 3, "2015-01-01T13:45:30+02:00") + cell("D1", 0, "2015-01-01T12:00") +
                             cell("E1", 3, "13:45:30") + cell("F1", 1, "2015-02-30") +
                             "<c r=\"G1\" s=\"1\" t=\"d\"/>" + cell("H1", 0, "soon") + "</row>";
    struct Case {
        const char* title;
        std::string workbookProperties;
        std::u16string text;
    };
    const Case cases[] = {
        {"1900 date system", "<workbookPr/>",
         u"1/1/2015\t5/28/2009 18:00\t2015-01-01 11:45:30\t42005.5\t1900-01-00 13:45:30\t2015-02-30\t\tsoon\r\r"},
        // The formats show the same dates; only General shows the serial, counted from 1904-01-01.
        {"1904 date system", "<workbookPr date1904=\"1\"/>",
         u"1/1/2015\t5/28/2009 18:00\t2015-01-01 11:45:30\t40543.5\t1904-01-01 13:45:30\t2015-02-30\t\tsoon\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::map<std::string, std::string> parts = workbook(rows);
        parts["xl/workbook.xml"] = workbookPart(c.workbookProperties);
        parts["xl/styles.xml"] = styles;
        ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
        EXPECT_EQ(story()->textString(), c.text);
    }
}

}  // namespace

namespace {

// A workbook's own format code names the language of its month and day names.
TEST_F(WorkbookImportTest, LocalePrefixesOfTheWorkbooksFormatsNameTheirLanguage) {
    const std::string styles =
        "<styleSheet xmlns=\"" + kMain + "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"[$-407]mmmm dddd\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"[$-419]d mmmm yyyy\"/><numFmt numFmtId=\"166\" formatCode=\"[$-411]dddd\"/>"
        "</numFmts><fonts><font><sz val=\"11\"/></font></fonts><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\"/><xf numFmtId=\"165\" fontId=\"0\"/><xf numFmtId=\"166\" fontId=\"0\"/>"
        "<xf numFmtId=\"15\" fontId=\"0\"/></cellXfs></styleSheet>";
    std::string rows = "<row r=\"1\">";
    for (const char* cell : {"A1", "B1", "C1", "D1"})
        rows += std::string("<c r=\"") + cell + "\" s=\"" + std::to_string(cell[0] - 'A' + 1) + "\"><v>39961</v></c>";
    std::map<std::string, std::string> parts = workbook(rows + "</row>");
    parts["xl/styles.xml"] = styles;
    ASSERT_EQ(importPackage(parts, "Book.xlsx"), 0);
    EXPECT_EQ(story()->textString(), u"Mai Donnerstag\t28 мая 2009\t木曜日\t28-May-09\r\r");
}

}  // namespace
