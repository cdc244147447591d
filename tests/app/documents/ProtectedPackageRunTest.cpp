// Protected Office packages through the program: one protected with the built-in password converts as
// the workbook or document it holds, to that family's format, beside one that needs a password of its own,
// which fails alone.
#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;

const std::string kFixtures = VDK_TEST_DATA_DIR "/../import/encrypted/";

class ProtectedPackageRunTest : public apptest::ProgramRunTest {
protected:
    void copyFixture(const std::string& fixture, const std::string& name) {
        std::filesystem::copy_file(kFixtures + fixture, temporary.file(name), std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(ProtectedPackageRunTest, BuiltInPasswordFilesConvertAsTheirFamilyAndTheBatchGoesOn) {
    copyFixture("velvet-agile.xlsx", "Accounts.xlsx");
    copyFixture("velvet-standard-aes256.docx", "Letter.docx");
    copyFixture("password-standard.xlsx", "Locked.xlsx");
    const RunResult result = run({"Accounts.xlsx", "Letter.docx", "Locked.xlsx"});
    EXPECT_EQ(result.status, 1) << "one file failed";
    // Workbooks to CSV and documents to RTF, as the preferences have them.
    EXPECT_EQ(readBytes(temporary.file("Accounts.csv")), "\"Item\",\"Amount\"\r\n\"Velvet\",\"42\"\r\n\"Sweatshop\",\"7.5\"\r\n")
        << result.errors;
    const std::string rtf = readBytes(temporary.file("Letter.rtf"));
    EXPECT_NE(rtf.find("Opened without a password."), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("Locked.csv")));
    EXPECT_NE(result.errors.find("This workbook of Office 2007 is protected by a password of its own (standard "
                                 "encryption). Vostrandimeko does not ask for passwords"),
              std::string::npos)
        << result.errors;
}

}  // namespace
