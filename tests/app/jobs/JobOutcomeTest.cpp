// A worker's account read back by the run that started it: every field and every unit of its names and
// reasons survive (line breaks, backslashes, bytes of a file name that are not UTF-8, an empty detail),
// and an account cut short (a worker ended while writing it) is no account.
#include "app/jobs/JobOutcome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

BatchOutcome awkwardOutcome() {
    BatchOutcome outcome;
    outcome.wordCount = 1;
    outcome.warned.count = 1;
    outcome.warned.ofKind[1] = 1;
    outcome.fallbacks = {1, 0};
    outcome.stopped = true;
    outcome.leftCount = 2;
    outcome.failuresToldEach = true;
    outcome.files.converted = {u"docs/r\u00e9sum\u00e9.docx"};
    outcome.files.left = {u"a\\b.docx", std::u16string(u"bad-\xDC80-name.docx")};
    outcome.files.renamed = {u"lists1.rtf (from lists.xml)"};
    outcome.skippedCount = 1;
    outcome.files.skipped = {u"minutes.xml"};
    outcome.files.skippedOutputs = {u"/out/minutes1.rtf"};
    // A kind that only says more about damage reads back as damage; tabs and line breaks survive.
    outcome.failures = {{u"Could not convert the file 'x.docx' because\nit is damaged.\r", FailureKind::damaged,
                         u"it is\tdamaged", u""},
                        {u"Could not convert the file 'p.xlsx'. It is protected.", FailureKind::protectedFile,
                         u"It is protected.", u"error -128 at BEncryptedImp:88"}};
    outcome.untoldFailures = {outcome.failures.back()};
    outcome.lackOfMemoryCount = 1;
    outcome.warnings = {u"w.docx: its styles were left out"};
    return outcome;
}

TEST(JobOutcomeTest, AnAccountReadsBackWhole) {
    const BatchOutcome written = awkwardOutcome();
    BatchOutcome read;
    ASSERT_TRUE(outcomeFromText(outcomeText(written), read));
    EXPECT_EQ(read.wordCount, 1);
    EXPECT_EQ(read.sheetCount, 0);
    EXPECT_EQ(read.warned.count, 1);
    EXPECT_EQ(read.warned.ofKind, written.warned.ofKind);
    EXPECT_EQ(read.fallbacks.wordProcessing, 1);
    EXPECT_TRUE(read.stopped);
    EXPECT_EQ(read.leftCount, 2);
    EXPECT_TRUE(read.failuresToldEach);
    EXPECT_FALSE(read.logWritten);
    EXPECT_EQ(read.files.converted, written.files.converted);
    EXPECT_EQ(read.files.left, written.files.left);
    EXPECT_EQ(read.files.renamed, written.files.renamed);
    // A skipped file's output is how its report line names it.
    EXPECT_EQ(read.skippedCount, 1);
    EXPECT_EQ(read.files.skipped, written.files.skipped);
    EXPECT_EQ(read.files.skippedOutputs, written.files.skippedOutputs);
    ASSERT_EQ(read.failures.size(), 2u);
    ASSERT_EQ(read.untoldFailures.size(), 1u);
    for (std::size_t at = 0; at < 2; ++at) {
        EXPECT_EQ(read.failures[at].told, written.failures[at].told);
        EXPECT_EQ(read.failures[at].kind, written.failures[at].kind);
        EXPECT_EQ(read.failures[at].reason, written.failures[at].reason);
        EXPECT_EQ(read.failures[at].detail, written.failures[at].detail);
    }
    EXPECT_EQ(read.untoldFailures.front().detail, u"error -128 at BEncryptedImp:88");
    EXPECT_EQ(read.lackOfMemoryCount, 1);
    EXPECT_EQ(read.warnings, written.warnings);
}

TEST(JobOutcomeTest, AnAccountCutShortOrForeignIsNone) {
    const std::string whole = outcomeText(awkwardOutcome());
    const std::string cases[] = {std::string(), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                 "words x\nend\n", "colour blue\nend\n", "kind 999 1\nend\n"};
    for (const std::string& text : cases) {
        BatchOutcome read;
        EXPECT_FALSE(outcomeFromText(text, read)) << text;
    }
}

// The run's account follows its files: counts add up, lists keep the files' order, a stop stays.
TEST(JobOutcomeTest, FilesAddUpInTheirOrder) {
    BatchOutcome run;
    BatchOutcome first;
    first.wordCount = 1;
    first.files.converted = {u"a.docx"};
    BatchOutcome second;
    second.stopped = true;
    second.leftCount = 1;
    second.files.left = {u"b.docx"};
    second.warned.ofKind[0] = 2;
    addFileOutcome(run, first);
    addFileOutcome(run, second);
    addFileOutcome(run, first);
    EXPECT_EQ(run.wordCount, 2);
    EXPECT_EQ(run.leftCount, 1);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.warned.ofKind[0], 2);
    EXPECT_EQ(run.files.converted, (std::vector<std::u16string>{u"a.docx", u"a.docx"}));
    EXPECT_EQ(run.files.left, (std::vector<std::u16string>{u"b.docx"}));
}

}  // namespace
