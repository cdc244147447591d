// The channel's framing as the run reads a worker's bytes: whole, not yet whole, or garbled (a kind it
// does not know, a length past any message), never trusted past the header; the run's choices read back
// as sent, and refused when a field is missing, repeated or unknown.
#include "app/jobs/JobMessage.h"

#include <gtest/gtest.h>

#include "app/jobs/JobChoices.h"

namespace {

using State = JobMessageRead::State;

TEST(JobMessageTest, BytesReadAsWholePartialOrGarbledMessages) {
    const std::string account = jobMessage(JobMessageKind::account, "status 0\n");
    const struct Case {
        const char* what;
        std::string bytes;
        State state;
        std::string payload;
        std::string problem;
    } cases[] = {
        {"a whole message, the next one's start after it", account + "L", State::whole, "status 0\n", ""},
        {"nothing yet", "", State::partial, "", ""},
        {"a header cut short", account.substr(0, 3), State::partial, "", ""},
        {"a payload cut short", account.substr(0, account.size() - 1), State::partial, "", ""},
        {"an empty payload", jobMessage(JobMessageKind::log, ""), State::whole, "", ""},
        {"an unknown kind, whatever follows", std::string("Z\0\0\0\0", 5), State::garbled, "",
         "a message of an unknown kind (byte 90)"},
        {"a length past any message", std::string("L\x01\x00\x00\x01", 5), State::garbled, "",
         "a message of 16777217 bytes, more than any it sends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JobMessageRead read = firstJobMessage(c.bytes);
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(std::string(read.payload), c.payload);
        EXPECT_EQ(read.problem, c.problem);
        if (c.state == State::whole) {
            EXPECT_EQ(read.length, kJobMessageHeader + c.payload.size());
        }
    }
}

TEST(JobMessageTest, FieldsReadBackAsSent) {
    std::vector<std::string> fields;
    EXPECT_TRUE(splitFields(joinedFields({"a.docx", "", "shown", ""}), 4, fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"a.docx", "", "shown", ""}));
    EXPECT_FALSE(splitFields(joinedFields({"a.docx", "", "shown"}), 4, fields)) << "a field missing";
    EXPECT_FALSE(splitFields(std::string("a.docx\0b", 8), 2, fields)) << "the last field not ended";
}

// The outputs a worker is about to put in place: read back as sent, and refused whole when any identity,
// path or the family is not one (the run then ends the worker rather than keep a name it cannot check).
TEST(JobMessageTest, PlacementsReadBackAsSentAndRefusedWhenGarbled) {
    OutputPlacements sent;
    sent.workbook = true;
    sent.outputs = {{{2049, 18446744073709551615u}, "/docs/book/Sheet 1.csv"}, {{7, 1}, "/docs/book/a\nb.csv"}};
    OutputPlacements read;
    ASSERT_TRUE(placementsFromPayload(placementsPayload(sent), read));
    EXPECT_TRUE(read.workbook);
    ASSERT_EQ(read.outputs.size(), 2u);
    for (std::size_t at = 0; at < 2; ++at) {
        EXPECT_EQ(read.outputs[at].staged, sent.outputs[at].staged);
        EXPECT_EQ(read.outputs[at].finalPath, sent.outputs[at].finalPath);
    }
    const struct {
        const char* what;
        std::string payload;
    } refused[] = {
        {"no output", joinedFields({"document"})},
        {"a family it does not know", joinedFields({"drawing", "1 2", "/a.rtf"})},
        {"an identity without its inode", joinedFields({"document", "1", "/a.rtf"})},
        {"an identity past 64 bits", joinedFields({"document", "1 18446744073709551616", "/a.rtf"})},
        {"an identity with more after it", joinedFields({"document", "1 2 3", "/a.rtf"})},
        {"a path missing", joinedFields({"document", "1 2"})},
        {"an empty path", joinedFields({"document", "1 2", ""})},
        {"the last field not ended", joinedFields({"document", "1 2"}) + "/a.rtf"},
    };
    for (const auto& c : refused) {
        OutputPlacements placements;
        EXPECT_FALSE(placementsFromPayload(c.payload, placements)) << c.what;
    }
}

// A dead worker's notes: the last whole one counts, and only for the file it was noted for; a note cut
// short (the worker died writing it, before any rename) or garbled tells nothing.
TEST(JobMessageTest, TheLastWholeNoteTellsTheOutputsOfItsFileAlone) {
    OutputPlacements first;
    first.outputs = {{{1, 2}, "/docs/first.rtf"}};
    OutputPlacements second;
    second.outputs = {{{1, 3}, "/docs/second.rtf"}};
    const std::string notes = placementsNote(1, first) + placementsNote(2, second);
    const struct {
        const char* what;
        std::string notes;
        std::uint64_t file;
        const char* found;  // the path of the outputs found; empty: none
    } cases[] = {
        {"the last note, of the file in hand", notes, 2, "/docs/second.rtf"},
        {"the last note, of another file", notes, 3, ""},
        {"an earlier note", notes, 1, ""},
        {"a note cut short after one of another file", notes.substr(0, notes.size() - 1), 2, ""},
        {"a note cut short after one of the file", placementsNote(2, first) + placementsNote(2, second).substr(0, 9), 2,
         "/docs/first.rtf"},
        {"no note", "", 1, ""},
        {"a note without its number", jobMessage(JobMessageKind::place, placementsPayload(first)), 1, ""},
        {"a number past 64 bits", jobMessage(JobMessageKind::place, "18446744073709551617" + std::string(1, '\0') +
                                                                        placementsPayload(first)), 1, ""},
        {"a garbled note after a whole one", placementsNote(1, first) + "Z garbled", 1, "/docs/first.rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OutputPlacements found;
        EXPECT_EQ(placementsOfFile(c.notes, c.file, found), *c.found != '\0');
        EXPECT_EQ(found.outputs.empty() ? std::string() : found.outputs[0].finalPath, c.found);
    }
}

TEST(JobMessageTest, TheRunsChoicesReadBackAsSentAndNothingLess) {
    JobChoices sent;
    sent.run.documentsExporter = "Text";
    sent.run.keepLog = true;
    sent.run.noSummary = true;
    sent.quiet = true;
    sent.progressLines = true;
    sent.logFolder = "/cache/jobs-x/1 two\nlines/";
    const std::string text = jobChoicesText(sent);
    JobChoices read;
    ASSERT_TRUE(jobChoicesFromText(text, read));
    EXPECT_EQ(read.run.documentsExporter, "Text");
    EXPECT_EQ(read.run.workbooksExporter, "");
    EXPECT_TRUE(read.run.keepLog && read.run.noSummary && read.quiet && read.progressLines);
    EXPECT_FALSE(read.run.showSummary || read.openConverted);
    EXPECT_EQ(read.logFolder, sent.logFolder);

    const std::string firstField = text.substr(0, text.find('\0') + 1);
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"a field missing", text.substr(firstField.size())},
        {"a field repeated", text + firstField},
        {"an unknown field", text + std::string("colour blue\0", 12)},
        {"a flag neither 0 nor 1", std::string(text).replace(text.find("quiet 1"), 7, "quiet 2")},
        {"cut short", text.substr(0, text.size() - 1)},
    };
    for (const auto& c : refused) {
        JobChoices choices;
        EXPECT_FALSE(jobChoicesFromText(c.text, choices)) << c.what;
    }
}

}  // namespace
