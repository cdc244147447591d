// A conversion ended by SIGKILL (the test build's seam) while the body of its RTF, the document's text, is
// whole in the temporary-files folder and about to be copied into the output: nothing that holds the
// document's words is left anywhere outside the document's own folder.
#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

class KilledConversionRunTest : public apptest::ProgramRunTest {};

TEST_F(KilledConversionRunTest, NothingOfTheDocumentOutlivesItsConversionOutsideItsFolder) {
    program = VDK_TEST_PROGRAM;
    constexpr const char* kWords = "a sentence only this document holds";
    fs::create_directories(temporary.file("docs"));
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("docs/words.docx"), apptest::authored::paragraph(kWords), ""));
    const int status = finish(start({"--to", "rtf", "docs/words.docx"}, {"VOSTRANDIMEKO_KILL_AT_STEP=copying body"}));
    ASSERT_EQ(status, -1) << "the conversion was killed at the step";
    for (const auto& entry : fs::recursive_directory_iterator(home())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(testsupport::readBytes(entry.path().string()).find(kWords), std::string::npos)
            << entry.path() << " holds the document's words";
    }
}

}  // namespace
