// Which files the Word 2003 importer and the protected-document detector take, and how documents that
// go wrong fail: alone, with a code, never through the XML library.
#include "tests/import/wordml/WordMLImportSupport.h"

#include <algorithm>
#include <utility>

#include "resources/UIStringIds.h"
#include "tests/package/CompoundFileBuilder.h"
#include "tests/support/XmlTextBytes.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"

namespace wordmltest {
namespace {

// Nothing is added to WordMLImportTest; the class gives these tests a suite name of their own.
class WordMLDetectionTest : public WordMLImportTest {};

// One paragraph with one run, the least that the tests below need for a document that converts.
const std::string kBody = "<w:p><w:r><w:t>text</w:t></w:r></w:p>";

// The unknown-format code means that no importer took the file. A file that is taken and then
// fails ends with kNullObject instead, as the tests further down expect, so the two codes must not
// be exchanged.
TEST_F(WordMLDetectionTest, FilesThatAreNotWord2003DocumentsFindNoImporter) {
    const std::string document = wordDocument(kBody);
    const struct {
        const char* title;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"three bytes of the declaration", "<?x"},
        {"a Word 2007 main part", "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                                  "wordprocessingml/2006/main\"><w:body/></w:document>"},
        {"the Word 2003 name in a known other namespace",
         "<?xml version=\"1.0\"?><w:wordDocument xmlns:w=\"urn:schemas-microsoft-com:vml\"/>"},
        {"not XML after the declaration's start", "<?xml \x01\x02\x03"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.title);
        EXPECT_EQ(import(item.bytes), result::kErrUnknownFormat);
    }
}

// The UTF-8 text in UTF-16, its units little- or big-endian.
std::string utf16(const std::string& utf8, bool littleEndian) {
    // The mark is left to the caller, who puts it in front where a case needs it.
    return testsupport::utf16Bytes(utf8, littleEndian);
}

// A document in UTF-16 or behind a byte-order mark, with or without its declaration, is taken and read
// whole: its Cyrillic and CJK text arrives as written, past the parser's first blocks of input.
TEST_F(WordMLDetectionTest, EveryEncodingOfADocumentConvertsWithItsText) {
    // The text and its expected form grow side by side. A paragraph is 11 units, its number and a
    // closing \r, so the four hundred come to 5892 units, with the number in each showing where a
    // block was lost or repeated.
    std::string body;
    std::u16string expected;
    for (int paragraph = 1; paragraph <= 400; ++paragraph) {
        const std::string text = "Привет, 你好 " + std::to_string(paragraph);
        body += "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
        expected += utf8ToUtf16String(text) + u"\r";
    }
    const std::string declared = wordDocument(body);
    // This relies on wordDocument() ending its declaration with the first line break. Without any
    // line break find() would give npos, the sum would wrap to 0, and the declaration would stay
    // in the cases meant to lack it.
    const std::string undeclared = declared.substr(declared.find('\n') + 1);
    const std::string utf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    const struct {
        const char* title;
        std::string bytes;
    } cases[] = {
        {"UTF-8, no declaration", undeclared},
        {"UTF-8 behind its mark", "\xEF\xBB\xBF" + declared},
        {"UTF-8 behind its mark, no declaration", "\xEF\xBB\xBF" + undeclared},
        {"UTF-16 LE behind its mark, no declaration", "\xFF\xFE" + utf16(undeclared, true)},
        {"UTF-16 LE behind its mark", "\xFF\xFE" + utf16(utf16Declaration + undeclared, true)},
        {"UTF-16 BE behind its mark, no declaration", "\xFE\xFF" + utf16(undeclared, false)},
        {"UTF-16 LE without a mark", utf16(utf16Declaration + undeclared, true)},
        {"UTF-16 LE without a mark or declaration", utf16(undeclared, true)},
        {"UTF-16 BE without a mark or declaration", utf16(undeclared, false)},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.title);
        // ASSERT ends the test here, since after a failed import there is no text of this case to
        // compare.
        ASSERT_EQ(import(item.bytes), 0);
        const std::u16string text = mainText();
        EXPECT_EQ(text.size(), expected.size());
        // The strings are compared inside EXPECT_TRUE so that a failure prints one position and
        // not thousands of units. When one text is the beginning of the other, that position is
        // the length of the shorter.
        EXPECT_TRUE(text == expected) << "first difference at unit "
                                      << std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first - text.begin();
    }
}

// Each case still starts as a Word 2003 document does, so the importer takes it and the failure
// comes from reading it.
TEST_F(WordMLDetectionTest, ADocumentThatGoesWrongFailsWithBadData) {
    const std::string document = wordDocument(kBody);
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE w:wordDocument [<!ENTITY a \"aaaaaaaaaa\">";
    // Entity a is ten letters, and each entity from b to j names the one before it ten times. So b
    // stands for 100 letters, c for 1000 and j for 10,000,000,000, out of a very short file.
    for (char level = 'b'; level <= 'j'; ++level) {
        bomb += std::string("<!ENTITY ") + level + " \"";
        // The cast is needed because level - 1 is an int, which cannot be appended to a string as
        // a letter.
        for (int i = 0; i < 10; ++i) bomb += std::string("&") + static_cast<char>(level - 1) + ";";
        bomb += "\">";
    }
    // The document type must stand between the declaration and the root, so the document's own
    // first line is cut off. The offset is measured in the other document, which works because
    // both begin with the same line.
    bomb += "]>\n" + wordDocument("<w:p><w:r><w:t>&j;</w:t></w:r></w:p>").substr(document.find('\n') + 1);
    const struct {
        const char* title;
        std::string bytes;
    } cases[] = {
        {"not well-formed", wordDocument("<w:p><w:r><w:t>text</w:r></w:p>")},
        {"cut short", document.substr(0, document.size() / 2)},
        {"an entity bomb", bomb},
        {"no body", "<?xml version=\"1.0\"?><w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"/>"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.title);
        EXPECT_EQ(import(item.bytes), result::kNullObject);
        ASSERT_NE(lastFailure, nullptr);
        EXPECT_STRNE(lastFailure->fileName, "BEngineImp") << "the failure tells what went wrong";
    }
    EXPECT_EQ(import(document), 0) << "the importer goes on with the next file";
    EXPECT_EQ(import(wordDocument("<w:p></w:body>")), result::kNullObject);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, u"line 7: Opening and ending tag mismatch: p line 7 and body")
        << "the parser's message, for the message and the report log's line";
    EXPECT_STREQ(lastFailure->fileName, "BL_WordML(imp)") << "the unit stays in its own place";
    EXPECT_TRUE(asker.shown.empty()) << "a failed document shows no message of its own";
}

// Here the importer is driven without import(), by a single document request, to look at the block
// itself. That request already parses the file, so the reason is there before any story is asked
// for.
TEST_F(WordMLDetectionTest, TheParsersMessageIsLeftAsTheReason) {
    enginetest::writeBytes(folder.file("Bad.xml"), wordDocument("<w:p></w:body>"));
    CWinWord2003Importer importer(&importerDescriptors[importer::kWord2003]);
    XParamBlock block{};
    initXParamBlock(nullptr, &block);
    block.fileSpec = enginetest::specOf(enginetest::itemIn(folder, "Bad.xml"));
    block.selector = ::request::kSelDocument;
    EXPECT_EQ(importer.dispatch(&block), result::kNullObject);
    ASSERT_NE(block.reasonText, nullptr);
    const std::u16string reason(block.reasonText);
    EXPECT_NE(reason.find(u"line 7: Opening and ending tag mismatch"), std::u16string::npos) << std::string(reason.begin(), reason.end());
    disposeXParamBlock(&block);
}

std::string compoundFile(const std::u16string& streamName) {
    testsupport::CompoundFileBuilder builder;
    // The literal is split because a hex escape takes every hex digit that follows. Written as
    // one, \x06 would swallow the D and the a of DataSpaces.
    const std::int32_t info = builder.addStream(u"\x06" u"DataSpaces", std::string(64, 'd'));
    const std::int32_t stream = builder.addStream(streamName, std::string(5000, 'e'));
    // Both streams are hung under entry 0 by the numbers addStream() returned, and the bytes are
    // taken only after the layout is done.
    builder.setChildren(0, {info, stream});
    builder.layOut();
    return builder.bytes();
}

TEST_F(WordMLDetectionTest, AProtectedDocumentIsRefusedAloneWithItsMessage) {
    // A package with a password of its own (agile encryption): the built-in password does not open it.
    const std::string needsPassword = fixture("encrypted/password-agile.docx");
    char16_t agile[64];
    loadUniText(agile, uistring::kAgileEncryptionName);
    const std::u16string message = formatUniResourceToString(uistring::kProtectedDocumentMessage, agile);
    // This guards the comparisons below: if the resource text were missing, an empty message could
    // match an empty reason.
    EXPECT_NE(message.find(u"password"), std::u16string::npos);
    // The failure carries the text; the file's report tells it with the file's name, alone as in a batch.
    EXPECT_EQ(import(needsPassword, "Secret.docx"), result::kErrCancelled)
        << "the code that ends the file without a second message";
    EXPECT_TRUE(asker.shown.empty());
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, message);
    FileSpec secret = enginetest::specOf(enginetest::itemIn(folder, "Secret.docx"));
    // Only this call shows something to the user. The import left the reason in the failure, and
    // the report puts the sentence with the file's name before it.
    task->reportFileFailure(secret, *lastFailure, 0, -1);
    ASSERT_EQ(asker.shown.size(), 1u);
    EXPECT_EQ(asker.shown[0].text, u"Could not convert the file 'Secret.docx'. " + message);

    EXPECT_EQ(import(wordDocument(kBody)), 0);
    // This file has a DataSpaces stream too, but beside it stands WordDocument, and it is not
    // taken for a protected document.
    EXPECT_EQ(import(compoundFile(u"WordDocument"), "Old.doc"), result::kErrUnknownFormat)
        << "an old compound document is not convertible";

    // A workbook is called a workbook; only its name can tell, as the package is sealed.
    const std::u16string workbookMessage = formatUniResourceToString(uistring::kProtectedWorkbookMessage, agile);
    // The same sealed bytes are written under every name, so the name alone changes the message.
    // The upper-case BOOK.XLSM is still a workbook, and a name without an extension gets the
    // document's message. Each pair decays its literal to const char*, which gives the list one
    // type despite names of different lengths.
    for (const auto& [name, told] : {std::pair{"Secret.docx", message}, std::pair{"Book.xlsx", workbookMessage},
                                     std::pair{"BOOK.XLSM", workbookMessage}, std::pair{"noextension", message}}) {
        enginetest::writeBytes(folder.file(name), needsPassword);
        CEncryptedImporter importer(&importerDescriptors[importer::kEncryptedDocument]);
        XParamBlock block{};
        initXParamBlock(nullptr, &block);
        block.fileSpec = enginetest::specOf(enginetest::itemIn(folder, name));
        block.selector = ::request::kSelDocument;
        EXPECT_EQ(importer.dispatch(&block), static_cast<std::uint16_t>(result::kErrCancelled)) << name;
        ASSERT_NE(block.reasonText, nullptr) << name;
        EXPECT_EQ(std::u16string(block.reasonText), told) << name;
        disposeXParamBlock(&block);
    }
    // If both messages had the same wording, the loop above would prove nothing about telling
    // workbooks apart.
    EXPECT_NE(workbookMessage.find(u"This workbook"), std::u16string::npos);
}

}  // namespace
}  // namespace wordmltest
