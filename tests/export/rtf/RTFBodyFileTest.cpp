// The RTF writer keeps the document's body in a file of the program's temporary-files folder until the
// head is written. A disk there that refuses it, from the start or once full, fails the document naming
// that folder and its cause: the output's folder is not to blame, and no other folder could help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "export/rtf/CRTFFile.h"
#include "foundation/CFail.h"
#include "foundation/files/CFile.h"
#include "foundation/text/PascalWString.h"
#include "model/params/XParamBlock.h"
#include "platform/files/FileName.h"
#include "tests/export/rtf/RTFTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RefusedChanges.h"

namespace rtftest {
namespace {

TEST(RTFBodyFileTest, ARefusedBodyFileNamesTheTemporaryFolderAndItsCause) {
    const struct {
        const char* what;
        int errnoValue;
        bool creating;  // refused when the body file is made, or only when it is written
        std::int16_t code;
        std::u16string cause;
    } cases[] = {
        {"a folder this user may not write", EACCES, true, 5, u"it may not be written by this user"},
        {"a read-only disk", EROFS, true, 5, u"the disk is read-only"},
        {"a disk that fills", ENOSPC, false, 112, u"the disk is full"},
    };
    for (const auto& c : cases) {
        TemporaryFilesScope temporaryFiles;
        const std::string folder = temporaryFiles.folder().file("Vostrandimeko temporary files/");
        CFile output(platform::fileNameFromBytes(temporaryFiles.folder().file("out.rtf")).c_str(),
                     makePascal(u""), kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead | kGenericWrite, 0);
        XParamBlock block{};
        std::unique_ptr<CFail> failure;
        {
            const testsupport::RefusedChanges refusal(folder, c.errnoValue, c.creating);
            try {
                CRTFFile emitter(&block, &output, nullptr);
                const std::string text = "body text";
                emitter.writeBytes(text.data(), static_cast<std::int32_t>(text.size()));
                emitter.flush();
            } catch (const CFail& raised) {
                failure = std::make_unique<CFail>(raised);
            }
        }
        ASSERT_NE(failure, nullptr) << c.what;
        EXPECT_EQ(failure->error, c.code) << c.what;
        ASSERT_NE(failure->reason, nullptr) << c.what;
        EXPECT_EQ(*failure->reason, u"the program's temporary file cannot be written in the folder '" +
                                        platform::fileNameFromBytes(folder) + u"': " + c.cause)
            << c.what;
        EXPECT_TRUE(temporaryFiles.files().empty()) << c.what << ": the body file is gone";
    }
}

// The body's bytes are gathered in a block and handed to the file as the block fills: pieces that fill
// it exactly, cross its end, or are longer than it by themselves all reach the file whole and in order.
TEST(RTFBodyFileTest, PiecesOfEverySizeReachTheBodyWholeAndInOrder) {
    const std::size_t pieceSizes[] = {1, 65534, 1, 65536, 3, 65535, 40000, 40000, 70000, 2, 200000, 5, 0, 65531};
    TemporaryFilesScope temporaryFiles;
    const std::string path = temporaryFiles.folder().file("out.rtf");
    std::string expected;
    ASSERT_TRUE(testsupport::writeBytes(path, ""));
    {
        PascalWString name;
        assignCString(name, path.c_str());
        CFile output(name, 0, 0, 0, 0, kGenericRead | kGenericWrite, kGenericRead | kGenericWrite);
        ASSERT_EQ(output.open(), 0);
        XParamBlock block{};
        CRTFFile emitter(&block, &output, nullptr);
        for (const std::size_t size : pieceSizes) {
            // Each byte tells its place in the whole, so a piece out of place or cut shows.
            std::string piece(size, ' ');
            for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<char>('a' + (expected.size() + i) % 23);
            emitter.writeBytes(piece.data(), static_cast<std::int32_t>(size));
            expected += piece;
        }
        emitter.copyBody();
    }
    const std::string written = testsupport::readBytes(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the first difference is at byte "
                                     << std::mismatch(written.begin(), written.end(), expected.begin()).first - written.begin();
}

}  // namespace
}  // namespace rtftest
