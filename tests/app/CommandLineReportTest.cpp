// The JSON lines of --report: every name readable back as the bytes it has on disk, every line one
// valid object.
#include "app/CommandLineReport.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/FileName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(CommandLineReportTest, EscapesWhatJsonReservesAndKeepsBytesThatAreNotUtf8) {
    struct Case {
        std::u16string text;
        const char* json;
    };
    const Case cases[] = {
        {u"plain.docx", "\"plain.docx\""},
        {u"a \"quoted\" \\ name", "\"a \\\"quoted\\\" \\\\ name\""},
        {u"new\nline\ttab\r\x01", "\"new\\nline\\ttab\\r\\u0001\""},
        {u"Über €", "\"\xC3\x9C" "ber \xE2\x82\xAC\""},
        {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
        // A lone surrogate has no UTF-8 form: escaped, as surrogateescape reads it.
        {u"\xDCFF", "\"\\udcff\""},
        {u"\xD83D", "\"\\ud83d\""},
    };
    for (const Case& test : cases) EXPECT_EQ(jsonString(test.text), test.json);
    // A name's byte that is not UTF-8 comes back as the same escape.
    EXPECT_EQ(jsonString(platform::fileNameFromBytes("caf\xE9.docx")), "\"caf\\udce9.docx\"");
}

TEST(CommandLineReportTest, WritesOneLineAFileWithEveryField) {
    testsupport::TemporaryFolder folder;
    {
        RunReport report;
        int error = 0;
        ASSERT_TRUE(report.open(folder.file("r.jsonl"), error));
        FileFate converted;
        converted.input = u"in/a.docx";
        converted.output = u"/out/a.rtf";
        converted.warnings = {u"one", u"two"};
        converted.seconds = 0.25;
        report.add(converted);
        FileFate failed;
        failed.input = u"b.docx";
        failed.status = "failed";
        failed.kind = FailureKind::cutShort;
        failed.reason = u"it is damaged: its package is cut short";
        report.add(failed);
        FileFate left;
        left.input = u"c.docx";
        left.status = "left";
        left.kind = FailureKind::stopped;
        report.add(left);
        EXPECT_TRUE(report.whole());
    }
    EXPECT_EQ(testsupport::readBytes(folder.file("r.jsonl")),
              "{\"input\":\"in/a.docx\",\"output\":\"/out/a.rtf\",\"status\":\"converted\",\"reason\":null,"
              "\"warnings\":[\"one\",\"two\"],\"seconds\":0.250}\n"
              "{\"input\":\"b.docx\",\"output\":null,\"status\":\"failed\",\"kind\":\"damaged\","
              "\"reason\":\"it is damaged: its package is cut short\",\"warnings\":[],\"seconds\":0.000}\n"
              "{\"input\":\"c.docx\",\"output\":null,\"status\":\"left\",\"kind\":\"stopped\",\"reason\":null,"
              "\"warnings\":[],\"seconds\":0.000}\n");
    RunReport unmade;
    int error = 0;
    EXPECT_FALSE(unmade.open(folder.file("missing/r.jsonl"), error));
    EXPECT_NE(error, 0);
}

}  // namespace
