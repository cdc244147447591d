// The importer and exporter bases: which answer each request code gets, when the input or output file
// is held, and how failures come back from dispatch.
#include <gtest/gtest.h>

#include <new>

#include "engine/translators/CExporter.h"
#include "engine/translators/CImporter.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/files/CFile.h"
#include "model/params/XParamBlock.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

// Outside every code and answer in the table, so it cannot be mistaken for a real answer.
constexpr std::int16_t kUnchanged = 0x7FFF;  // the table's mark for "the request's own code stays"

// One request code with the two answers expected for it. Importer and exporter have separate
// columns because they number the stories differently: code 11 finds no table story on import but
// takes the main story on export.
struct RequestRow {
    std::int16_t code;
    std::int16_t importerAnswer;
    std::int16_t exporterAnswer;
};

// Request code -> what the defaults answer. -1: answered / present / taken; kUnchanged: absent / not taken
// (no text and no end request follow).
const RequestRow kRequestTable[] = {
    {0, -1, -1},                   // document
    {1, -1, -1},                   // begin sheet
    {2, -1, kUnchanged},           // import: main story present; export: header not taken
    {3, kUnchanged, kUnchanged},   {4, kUnchanged, kUnchanged},  {5, kUnchanged, kUnchanged},
    {6, kUnchanged, kUnchanged},   {7, kUnchanged, kUnchanged},  // import 7: bookmark, no operation
    {8, kUnchanged, kUnchanged},   {9, kUnchanged, kUnchanged},  {10, kUnchanged, kUnchanged},
    {11, kUnchanged, -1},          // import: table story absent; export: main story taken
    {12, -1, -1},                  // special
    {13, -1, -1},                  // text: the importer ends the story at once, the exporter drops the run
    {14, -1, -1}, {15, -1, -1}, {16, -1, -1}, {17, -1, -1}, {18, -1, -1}, {19, -1, -1},
    {20, -1, -1}, {21, -1, -1}, {22, -1, -1}, {23, -1, -1},  // end story
    {24, -1, -1},                  // end sheet
    {25, -1, -1},                  // end document
    {26, kUnchanged, kUnchanged},  // start: hooks only
    {29, kUnchanged, kUnchanged},  {-1, kUnchanged, kUnchanged}, {-9999, kUnchanged, kUnchanged},
};

// Each test gets a new folder with a four-byte input and an empty output file, and a block aimed
// at the input. A test that drives an exporter has to point fileSpec at the output file itself.
class TranslatorBasesTest : public ::testing::Test {
protected:
    // output.txt has to exist beforehand: an exporter whose file is missing fails its begin sheet
    // request, as MissingFilesFailTheOpeningRequest checks.
    void SetUp() override {
        writeBytes(folder.file("input.bin"), "data");
        writeBytes(folder.file("output.txt"), "");
        initXParamBlock(nullptr, &block);
        block.fileSpec = specOf(itemIn(folder, "input.bin"));
    }
    void TearDown() override { disposeXParamBlock(&block); }

    // Sets the selector anew for each request, because dispatch writes its answer into the same
    // field. The text length starts at 99 so that a reset to 0 can be seen.
    std::int32_t send(CBaseTranslator& translator, std::int16_t code) {
        block.selector = code;
        block.textLength = 99;
        return translator.dispatch(&block);
    }

    testsupport::TemporaryFolder folder;
    XParamBlock block{};
};

// Both translators are made new for every row, so a file held after one request cannot colour the
// result of the next.
TEST_F(TranslatorBasesTest, DefaultAnswerOfEveryRequestCode) {
    for (const RequestRow& row : kRequestTable) {
        SCOPED_TRACE(row.code);
        CImporter importer(&importerDescriptors[importer::kWord2003]);
        // Needed in each round, since the exporter half of the round before left the block aimed
        // at output.txt.
        block.fileSpec = specOf(itemIn(folder, "input.bin"));
        ASSERT_EQ(send(importer, row.code), 0);
        // The mark is turned back into the row's own code: for code 3 the selector must still be
        // 3, while for code 2 the importer must have put -1 there.
        EXPECT_EQ(block.selector, row.importerAnswer == kUnchanged ? row.code : row.importerAnswer);
        if (row.code == request::kSelText) {
            EXPECT_EQ(block.textLength, 0);
        }
        // Of all the codes sent to a new importer, the document request alone leaves an input file
        // held.
        EXPECT_EQ(importer.inputFile() != nullptr, row.code == request::kSelDocument);

        CExporter exporter(&exporterDescriptors[exporter::kText]);
        block.fileSpec = specOf(itemIn(folder, "output.txt"));
        ASSERT_EQ(send(exporter, row.code), 0);
        EXPECT_EQ(block.selector, row.exporterAnswer == kUnchanged ? row.code : row.exporterAnswer);
        // The exporter opens one request later than the importer: its document request answers -1
        // but holds no file yet.
        EXPECT_EQ(exporter.outputFile() != nullptr, row.code == request::kSelBeginSheet);
    }
}

// Import puts the main story first, at 2, and shifts the others by two; export shifts the others
// by one and puts the main story at 11. A story numbered 9 that is not the main one thus begins
// with 11 on import and with 10 on export, so a begin code means nothing without its direction.
TEST_F(TranslatorBasesTest, StoryNumbersBeginInBothNumberings) {
    for (const StoryRequestCodes& kind : storyRequestCodes) {
        SCOPED_TRACE(kind.storageName);
        const bool main = kind.storyNumber == storykind::kMain;
        EXPECT_EQ(importBeginCode(kind.storyNumber), main ? 2 : kind.storyNumber + 2);
        EXPECT_EQ(exportBeginCode(kind.storyNumber), main ? 11 : kind.storyNumber + 1);
    }
    // Numbers that belong to no story, here one at each end of the range, give -1 instead of a
    // shifted code.
    EXPECT_EQ(importBeginCode(0), -1);
    EXPECT_EQ(exportBeginCode(11), -1);
}

TEST_F(TranslatorBasesTest, ExporterHoldsTheOutputFileFromBeginToEndOfSheet) {
    CExporter exporter(&exporterDescriptors[exporter::kText]);
    block.fileSpec = specOf(itemIn(folder, "output.txt"));
    // Document, begin sheet, main story, text, end story: the order of a small export. The file
    // opened by code 1 must outlast the story's end.
    for (std::int16_t code : {0, 1, 11, 13, 23}) ASSERT_EQ(send(exporter, code), 0);
    EXPECT_NE(exporter.outputFile(), nullptr);
    ASSERT_EQ(send(exporter, request::kSelEndSheet), 0);
    EXPECT_EQ(exporter.outputFile(), nullptr);
    EXPECT_EQ(send(exporter, request::kSelEndSheet), 0) << "an end of sheet without a file is no failure";
}

TEST_F(TranslatorBasesTest, MissingFilesFailTheOpeningRequest) {
    CImporter importer(&importerDescriptors[importer::kWord2003]);
    block.fileSpec = specOf(itemIn(folder, "missing.bin"));
    EXPECT_EQ(send(importer, request::kSelDocument), 2);
    // The selector still holds the request, not the -1 of a completed read, which shows that the
    // failed open came first.
    EXPECT_EQ(block.selector, request::kSelDocument) << "readDocument does not run";
    EXPECT_EQ(importer.inputFile(), nullptr);

    // The block still names missing.bin, so the exporter meets a missing output file and fails
    // with the same code.
    CExporter exporter(&exporterDescriptors[exporter::kRTF]);
    EXPECT_EQ(send(exporter, request::kSelBeginSheet), 2);
    EXPECT_EQ(block.selector, request::kSelBeginSheet);
    EXPECT_EQ(exporter.outputFile(), nullptr);
}

TEST_F(TranslatorBasesTest, FolderItemIsNotOpenedButRead) {
    std::filesystem::create_directory(folder.file("package"));
    CImporter importer(&importerDescriptors[importer::kWord2007]);
    block.fileSpec = specOf(itemIn(folder, "package"));
    EXPECT_EQ(send(importer, request::kSelDocument), 0);
    EXPECT_EQ(block.selector, -1);
    // A folder still gets a file object, but one that was not opened. Code that uses inputFile()
    // therefore cannot take a non-null pointer as proof of an open file; asking for the position
    // answers kNotOpen.
    ASSERT_NE(importer.inputFile(), nullptr);
    std::int32_t position = 0;
    EXPECT_EQ(importer.inputFile()->getPosition(position), result::kNotOpen);
}

// Operations that fail in the ways a translator can: a CFail of any code, or running out of memory.
class FailingImporter : public CImporter {
public:
    using CImporter::CImporter;
    // The failure to raise: 0 means std::bad_alloc, any other value is thrown as the code of a
    // CFail.
    std::int16_t code = 0;

protected:
    // Runs inside dispatch on a text request, so the exception has to be caught and turned into a
    // return value there.
    void readText() override {
        if (code == 0) throw std::bad_alloc();
        throwFail(code, __LINE__, "Test");
    }
};

class FailingExporter : public CExporter {
public:
    using CExporter::CExporter;

protected:
    void doText() override { throwFail(result::kStopQuietly, __LINE__, "Test"); }
};

TEST_F(TranslatorBasesTest, FailuresComeBackAsUnsignedCodesAndReleaseTheFile) {
    struct Case {
        std::int16_t raised;
        std::int32_t dispatched;
    };
    // Codes are raised as signed 16-bit values and come back as unsigned ones: -9999 becomes 65536
    // - 9999 = 55537, while 32003 fits both ways and stays as it is. The bad_alloc comes back as
    // kOutOfMemory.
    for (const Case& c : {Case{result::kStopQuietly, 55537}, Case{result::kErrInaccessible, 32003},
                          Case{0, result::kOutOfMemory}}) {
        SCOPED_TRACE(c.raised);
        FailingImporter importer(&importerDescriptors[importer::kWord2003]);
        importer.code = c.raised;
        // The document request goes first so that a file is held when the text request fails;
        // without it the check for release would prove nothing.
        ASSERT_EQ(send(importer, request::kSelDocument), 0);
        ASSERT_NE(importer.inputFile(), nullptr);
        EXPECT_EQ(send(importer, request::kSelText), c.dispatched);
        EXPECT_EQ(importer.inputFile(), nullptr);
        EXPECT_EQ(send(importer, request::kSelEndSheet), 0) << "the end requests cope with no input file";
    }

    FailingExporter exporter(&exporterDescriptors[exporter::kText]);
    block.fileSpec = specOf(itemIn(folder, "output.txt"));
    // The exporter follows the same rule with its output file, which begin sheet opens and the
    // failed text request must let go.
    ASSERT_EQ(send(exporter, request::kSelBeginSheet), 0);
    EXPECT_EQ(send(exporter, request::kSelText), 55537);
    EXPECT_EQ(exporter.outputFile(), nullptr);
}

// The base class handles no request itself: it returns 1 and leaves the selector alone. A null
// block is refused with a code before anything is read from it, even in an importer that has no
// descriptor.
TEST_F(TranslatorBasesTest, BaseTranslatorAnswersOneAndNullBlockIsRefused) {
    CBaseTranslator base(nullptr);
    block.selector = 0;
    EXPECT_EQ(base.dispatch(&block), 1);
    EXPECT_EQ(block.selector, 0);
    CImporter importer(nullptr);
    EXPECT_EQ(importer.dispatch(nullptr), result::kNullObject);
}

}  // namespace
}  // namespace enginetest
