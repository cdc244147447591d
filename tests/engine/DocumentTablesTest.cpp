// The document element "Zevozav": the document information, the head and the document tables, and a
// whole storage against its golden tree.
#include <cstring>

#include "model/tables/CAuthorArray.h"
#include "model/tables/CColorArray.h"
#include "model/tables/CFontArray.h"
#include "model/params/ParamBlockTables.h"
#include "foundation/FieldMask.h"
#include "foundation/memory/Memory.h"
#include "tests/engine/ImportEngineTestSupport.h"
#include "tests/engine/StorageGolden.h"

namespace enginetest {
namespace {

using elementtree::attribute;
using elementtree::child;
using elementtree::childNames;

// Builds a font entry for the importer hooks. Only the name and the number vary; the family and
// the charset of -1 are the same for each font, and the charset is checked again in the written
// table.
XFont fontNamed(const char* name, std::int16_t rtfNumber) {
    XFont font{};
    // The copy stops one byte short of the array, and the value-initialised font has left that
    // byte zero, so a name too long for the field is cut but still ends in a null.
    std::strncpy(font.fontPCName, name, sizeof font.fontPCName - 1);
    font.fontRTFNumber = rtfNumber;
    font.fontFamily = 2;
    font.fontCharset = -1;
    return font;
}

class DocumentTablesTest : public ImportEngineTest {
protected:
    // The returned node belongs to the document's tree, so a test keeps its storage variable alive
    // for as long as it reads nodes. The cast only adapts the pointer type for the libxml2 call;
    // nothing is changed through it.
    const xmlNode* documentElement(const xmlDoc* document) {
        return child(xmlDocGetRootElement(const_cast<xmlDoc*>(document)), "Zevozav");
    }
};

// The hook claims a file name and a type that differ from the input's. The storage must show the
// input's own values for these, while the title and the word count, which the hook also sets, come
// through from the importer.
TEST_F(DocumentTablesTest, TheHeadCarriesTheInputFactsOverWhatTheImporterSaid) {
    makeInput();
    // Hooks run inside runEngine, so they have to be registered before it is called.
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) {
        std::strcpy(block.head.originalFileName, "claimed.doc");
        std::strcpy(block.head.originalFileType, "Claimed");
        std::strcpy(block.head.originalTitle, "Title & more");
        block.head.numOfWords = 42;
    });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* info = child(documentElement(storage.get()), "XInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(attribute(info, "XInfo_fVers"), "4000");
    EXPECT_EQ(attribute(info, "XInfo_fFlag"), "0");
    EXPECT_EQ(attribute(info, "XInfo_fMark"), "");
    EXPECT_EQ(attribute(info, "XHead_originalFileName"), "Report.docx");
    EXPECT_EQ(attribute(info, "XHead_originalFileType"), "Word2007");
    EXPECT_EQ(attribute(info, "XHead_originalFileSize"), "12");
    // Attribute text is percent-escaped: the ampersand, character code hexadecimal 26, comes out
    // as %26 while the spaces stay as they are.
    EXPECT_EQ(attribute(info, "XHead_originalTitle"), "Title %26 more");
    EXPECT_EQ(attribute(info, "XHead_numOfWords"), "42");
    EXPECT_EQ(attribute(info, "XHead_viewMode"), "1");
    EXPECT_EQ(attribute(info, "XHead_viewScale"), "100");
    // The sum keeps the three XInfo attributes apart from the 43 others. It catches an attribute
    // that is added or lost even when no check above names it.
    EXPECT_EQ(elementtree::attributeNames(info).size(), 3u + 43u);
}

// The numbers rise along the table: a larger number the importer set holds (the places it left free stay
// free), a repeated or negative one is raised; the element names carry the places.
TEST_F(DocumentTablesTest, FontNumbersRiseAlongTheTableKeepingTheLargerOnesTheImporterSet) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) {
        block.fonts->add(fontNamed("Times New Roman", 7));
        // The second 7 is not larger than the number before it, so it becomes 8. The -3 that
        // follows then has to pass 8 and becomes 9, while the first 7 is kept and the places 0 to
        // 6 stay unused.
        block.fonts->add(fontNamed("Arial", 7));
        block.fonts->add(fontNamed("Fish & Chips", -3));
    });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* fonts = child(documentElement(storage.get()), "FONTS");
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(attribute(fonts, "fontLength"), "3");
    EXPECT_EQ(childNames(fonts), (elementtree::Lines{"FONT000", "FONT001", "FONT002"}));
    EXPECT_EQ(attribute(child(fonts, "FONT000"), "XFont_fontRTFNumber"), "7");
    EXPECT_EQ(attribute(child(fonts, "FONT001"), "XFont_fontRTFNumber"), "8");
    EXPECT_EQ(attribute(child(fonts, "FONT002"), "XFont_fontRTFNumber"), "9");
    EXPECT_EQ(attribute(child(fonts, "FONT000"), "XFont_fontPCName"), "Times New Roman");
    EXPECT_EQ(attribute(child(fonts, "FONT002"), "XFont_fontPCName"), "Fish %26 Chips");
    EXPECT_EQ(attribute(child(fonts, "FONT002"), "XFont_fontMacFace"), "a0r0");
    EXPECT_EQ(attribute(child(fonts, "FONT002"), "XFont_fontCharset"), "-1");
    EXPECT_EQ(elementtree::attributeNames(child(fonts, "FONT001")).size(), 13u);
}

// A table without entries is still written as an element with a length of 0, so a reader finds
// FONTS in the document either way.
TEST_F(DocumentTablesTest, ADocumentWithoutFontsHasAnEmptyFontTable) {
    makeInput();
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* fonts = child(documentElement(storage.get()), "FONTS");
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(attribute(fonts, "fontLength"), "0");
    EXPECT_TRUE(childNames(fonts).empty());
}

// Element names are padded to three digits, but that is a minimum width: the entry at place 1000
// gets four digits and is not cut or wrapped.
TEST_F(DocumentTablesTest, AThousandAndOneFontsNameTheLastWithFourDigits) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) {
        // Each font asks for number 0. The first keeps it and each later one is raised to one more
        // than its predecessor, so the font at place 1000 ends with number 1000.
        for (int i = 0; i < 1001; ++i) block.fonts->add(fontNamed(("Font " + std::to_string(i)).c_str(), 0));
    });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* fonts = child(documentElement(storage.get()), "FONTS");
    EXPECT_EQ(attribute(child(fonts, "FONT1000"), "XFont_fontRTFNumber"), "1000");
}

TEST_F(DocumentTablesTest, ColoursAuthorsBackgroundAndThemeFollowInOrder) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) {
        block.colors->add(RGBColor{65535, 65535, 65535});
        block.colors->add(RGBColor{0, 32768, 1});
        // The name holds a letter outside ASCII and a percent sign. The letter is written as its
        // two UTF-8 bytes, %C3%BC, and the percent sign itself as %25, so that it cannot be taken
        // for the start of an escape.
        block.authors->add("J\u00fcrgen 100%");
        block.authors->add("Ann");
        // A length of 61 is one byte more than fits a full line of the encoded text: 60 bytes give
        // 80 base64 characters, and the last byte has to go on a second line.
        const std::string text(61, 'b');
        std::memcpy(block.backgroundText, text.c_str(), text.size() + 1);
        block.backgroundLength = 61;
    });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* document = documentElement(storage.get());
    // The comparison covers the order as well as the names. STYLES, LISTS and THEME appear
    // although the hook adds nothing to them.
    EXPECT_EQ(childNames(document), (elementtree::Lines{"XInfo", "FONTS", "STYLES", "LISTS", "COLORS", "AUTHORS",
                                                        "BACKGROUND", "THEME"}));
    const xmlNode* colors = child(document, "COLORS");
    // The stories' records add their own colours to the importer's.
    const elementtree::Lines colorNames = childNames(colors);
    EXPECT_EQ(attribute(colors, "colorLength"), std::to_string(colorNames.size()));
    // The white entry is looked up by its red channel, because its place in the table is not
    // assumed. If 65535 were written as a signed 16-bit value it would read -1, nothing would
    // match and the pointer would stay null.
    const xmlNode* white = nullptr;
    for (const xmlNode* color : elementtree::childElements(colors))
        if (attribute(color, "color_red") == "65535") white = color;
    ASSERT_NE(white, nullptr) << "a channel of 65535 is never written as -1";
    EXPECT_EQ(elementtree::attributes(white), (std::vector<std::pair<std::string, std::string>>{
                                                  {"color_red", "65535"}, {"color_green", "65535"}, {"color_blue", "65535"}}));
    const xmlNode* authors = child(document, "AUTHORS");
    EXPECT_EQ(attribute(authors, "authorLength"), "2");
    EXPECT_EQ(attribute(child(authors, "AUTHOR000"), "author_name"), "J%C3%BCrgen 100%25");
    const xmlNode* background = child(document, "BACKGROUND");
    EXPECT_EQ(attribute(background, "backLength"), "61");
    // The terms are the full line of 80 characters, its line break, the four characters for the
    // remaining byte and a closing line break, 88 in all.
    EXPECT_EQ(::elementText(background).size(), 80u + 2u + 4u + 2u);
    // The single byte left over is the letter b, hexadecimal 62, which base64 encodes as Yg with
    // two padding signs. A line break stands before it and another after it, even though it is the
    // last line.
    EXPECT_EQ(::elementText(background).substr(80, 8), "\r\nYg==\r\n");
    EXPECT_TRUE(childNames(child(document, "THEME")).empty());
}

// A length of zero or below is written unchanged, so -4 gives "-4", and the element gets no text.
TEST_F(DocumentTablesTest, NoBackgroundLeavesTheLengthAlone) {
    for (std::int32_t length : {0, -4}) {
        makeInput();
        // The hook list is assigned, not appended to, so the second pass runs only its own hook
        // and not the one left from the first.
        importerHooks()[request::kSelDocument] = {[length](XParamBlock& block) { block.backgroundLength = length; }};
        ASSERT_EQ(runEngine(), 0);
        const auto storage = readStorage();
        const xmlNode* background = child(documentElement(storage.get()), "BACKGROUND");
        EXPECT_EQ(attribute(background, "backLength"), std::to_string(length));
        EXPECT_EQ(::elementText(background), "");
    }
}

// The hook sets only the length, one byte over the limit, so the length alone makes the run fail.
TEST_F(DocumentTablesTest, ABackgroundLongerThanTheSideBufferFailsTheFile) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back(
        [](XParamBlock& block) { block.backgroundLength = kTaskSideBufferBytes + 1; });
    EXPECT_EQ(runEngine(), result::kNullObject);
    // The importer still gets its end request as the last document request after the failure, so
    // it has the chance to close what it opened.
    EXPECT_EQ(documentRequests(script).back(), request::kSelEndDocument);
}

TEST_F(DocumentTablesTest, StylesNestTheirSubStylesAndAddTheirColours) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) {
        XStyle* table = newXStyle();
        std::strcpy(table->styleName, "Grid & Table");
        // 70000 does not fit in 16 bits, where it would wrap to 4464, so the check on the written
        // index shows that the full width is kept.
        table->styleIndx = 70000;
        for (int sub = 0; sub < 2; ++sub) {
            table->subStyles[sub] = newXStyle();
            // The two sub-styles get the attributes 1 and 2, so that the nested elements can be
            // told apart in the output.
            table->subStyles[sub]->styleAttr = static_cast<std::int16_t>(sub + 1);
        }
        table->styleSubCount = 2;
        // The form is initialised before the colour and the change bit are set; the other way
        // round, the initialiser could overwrite them.
        initXForm(&table->styleForm);
        table->styleForm.txtFore = RGBColor{4660, 22136, 39612};
        setMaskBit(table->styleForm.changeBits, 17);
        addStyle(table, &block);
        addStyle(newXStyle(), &block);
    });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* styles = child(documentElement(storage.get()), "STYLES");
    // The length counts the two top-level styles only. The two sub-styles are counted in the
    // parent's own styleSubCount.
    EXPECT_EQ(attribute(styles, "styleLength"), "2");
    EXPECT_EQ(childNames(styles), (elementtree::Lines{"STYLE000", "STYLE001"}));
    const xmlNode* table = child(styles, "STYLE000");
    // Sub-styles come after the form, rule and page elements, and their numbering starts again at
    // zero. The same name STYLE000 therefore occurs at both levels, and a lookup has to start from
    // the right parent.
    EXPECT_EQ(childNames(table),
              (elementtree::Lines{"styleForm", "styleRule", "stylePage", "STYLE000", "STYLE001"}));
    EXPECT_EQ(elementtree::attributeNames(table).size(), 11u);
    EXPECT_EQ(attribute(table, "XStyle_styleName"), "Grid %26 Table");
    EXPECT_EQ(attribute(table, "XStyle_styleIndx"), "70000");
    EXPECT_EQ(attribute(table, "XStyle_styleSubCount"), "2");
    EXPECT_EQ(attribute(child(table, "STYLE001"), "XStyle_styleAttr"), "2");
    // The table may hold other colours, so the test searches it for the style's red and blue
    // values and expects no fixed place.
    bool listed = false;
    for (const xmlNode* color : elementtree::childElements(child(documentElement(storage.get()), "COLORS")))
        listed = listed || (attribute(color, "color_red") == "4660" && attribute(color, "color_blue") == "39612");
    EXPECT_TRUE(listed) << "a colour only a style uses reaches the colour table";
}

TEST_F(DocumentTablesTest, ListsWriteDefinitionsOverridesAndBulletsInOrder) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) {
        block.listDefs = static_cast<XListDef*>(allocMemory(2 * sizeof(XListDef)));
        // The records are cleared first because the hook fills in only a few fields; the first
        // definition stays entirely zero and is written without levels.
        std::memset(block.listDefs, 0, 2 * sizeof(XListDef));
        block.listDefCount = 2;
        block.listDefs[1].listDefId = 77;
        std::strcpy(block.listDefs[1].listName, "Numbers");
        // The result is kept in a named variable for as long as the reference taken from it is in
        // use. The edit of level 4 further down needs only one statement and does without.
        auto firstEdit = editDefinitionLevel(block.listDefs[1], 0);
        XListLevel& first = *firstEdit;
        first.levelText = static_cast<char16_t*>(allocMemory(3 * sizeof(char16_t)));
        // The text begins with a null character, so it is copied by size and its length is stored
        // beside it; a function that looks for a terminator would find an empty text. The three
        // characters are written as %00, a plain dot and %29.
        std::memcpy(first.levelText, u"\0.)", 3 * sizeof(char16_t));
        first.levelTextLength = 3;
        first.levelStartAt = 3;
        editDefinitionLevel(block.listDefs[1], 4)->levelStartAt = 5;
        block.listOvrs = static_cast<XListOvr*>(allocMemory(2 * sizeof(XListOvr)));
        std::memset(block.listOvrs, 0, 2 * sizeof(XListOvr));
        block.listOvrCount = 2;
        // Index 8 is the last of the nine start overrides and comes out as the attribute ending in
        // 008. A start override replaces no level, so this record is written without level
        // elements.
        block.listOvrs[0].startOverride[8] = -2;
        (*ownOverrideLevels(block.listOvrs[1]))[2].levelStartAt = 4;
        block.listPics = static_cast<XListPic*>(allocMemory(sizeof(XListPic)));
        std::memset(block.listPics, 0, sizeof(XListPic));
        block.listPicCount = 1;
        block.listPics[0].listPicBulletId = 9;
    });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* lists = child(documentElement(storage.get()), "LISTS");
    EXPECT_EQ(elementtree::attributes(lists), (std::vector<std::pair<std::string, std::string>>{
                                                  {"listDefCount", "2"}, {"listOvrCount", "2"}, {"listPicCount", "1"}}));
    EXPECT_EQ(childNames(lists),
              (elementtree::Lines{"LISTDEF000", "LISTDEF001", "LISTOVR000", "LISTOVR001", "LISTPIC000"}));
    // A definition stores the levels it sets and no others; an override its nine levels only when it
    // replaces one.
    EXPECT_EQ(childNames(child(lists, "LISTDEF000")), elementtree::Lines{});
    const xmlNode* numbers = child(lists, "LISTDEF001");
    EXPECT_EQ(attribute(numbers, "XListDef_listDefId"), "77");
    // The element names carry the level's index and not its position among the written ones, so
    // the second element is LEVEL004.
    EXPECT_EQ(childNames(numbers), (elementtree::Lines{"LEVEL000", "LEVEL004"}));
    const xmlNode* level = child(numbers, "LEVEL000");
    EXPECT_EQ(::elementText(level), "%00.%29");
    EXPECT_EQ(elementtree::attributeNames(level).size(), 18u);
    EXPECT_EQ(childNames(level), (elementtree::Lines{"levelForm", "levelRule"}));
    EXPECT_EQ(attribute(child(numbers, "LEVEL004"), "XListLevel_levelStartAt"), "5");
    const xmlNode* listOverride = child(lists, "LISTOVR000");
    EXPECT_EQ(elementtree::attributeNames(listOverride).size(), 3u + 9u);
    EXPECT_EQ(attribute(listOverride, "XListOvr_startOverride008"), "-2");
    EXPECT_EQ(childNames(listOverride), elementtree::Lines{});
    // Only level 2 was changed here, yet all nine levels are written.
    EXPECT_EQ(childNames(child(lists, "LISTOVR001")), (elementtree::Lines{"LEVEL000", "LEVEL001", "LEVEL002", "LEVEL003",
                                                                          "LEVEL004", "LEVEL005", "LEVEL006", "LEVEL007",
                                                                          "LEVEL008"}));
    EXPECT_EQ(elementtree::attributes(child(lists, "LISTPIC000")),
              (std::vector<std::pair<std::string, std::string>>{{"XListPic_listPicBulletId", "9"}}));
}

// The count of -1 is written as it stands, and no definition is read for it: the hook sets only
// the count and supplies no array.
TEST_F(DocumentTablesTest, NegativeListCountsAreWrittenAndWriteNoRecords) {
    makeInput();
    importerHooks()[request::kSelDocument].push_back([](XParamBlock& block) { block.listDefCount = -1; });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* lists = child(documentElement(storage.get()), "LISTS");
    EXPECT_EQ(attribute(lists, "listDefCount"), "-1");
    EXPECT_TRUE(childNames(lists).empty());
}

}  // namespace
}  // namespace enginetest
