/*
 * Drives the text commands that one start of the program sends to another: each has a parser and a
 * maker, and the tests check both sides. Tables feed whole strings to the parsers and expect
 * either the carried value or a refusal, and for paths and tokens a refusal must leave the output
 * argument alone. Round trips then run a maker's text through its parser, so that the two cannot
 * drift apart unnoticed. The makers differ on input that no command can carry: an open command
 * comes back empty, while an activate command drops its token and stays valid.
 */
#include "app/requests/OpenCommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct CommandCase {
    const char* what;
    // A std::string and not a character pointer, because some rows hold a NUL, at which a
    // pointer's text would end.
    std::string data;
    std::optional<std::u16string> path;  // none: refused
};

// The NUL is added as a counted one-character string, since inside a plain literal it would cut
// the text short on conversion to std::string. The bytes after it are no valid command, so a row
// passes only if the parser stops at the NUL.
std::string withNul(const std::string& text) {
    return text + std::string(1, '\0') + "trailing bytes after the end";
}

TEST(OpenCommand, OnlyAWellFormedOpenOfAnAbsolutePathIsTaken) {
    // Both strings sit at a bound: the name is one byte too long, and the path is exactly as long
    // as allowed, a slash plus kMaxCommandPathBytes - 1 letters. The last row adds one more p to
    // that path and must be refused.
    const std::string longName(kMaxCommandNameBytes + 1, 'o');
    const std::string longestPath = "/" + std::string(kMaxCommandPathBytes - 1, 'p');
    // The row with a NUL inside gives its length, 18, so that the bytes after the NUL stay in the
    // string. Read up to the NUL it has no closing quote, and so it is refused and not taken as
    // the path /a.
    const CommandCase cases[] = {
        {"the desktop's form", "[Open(\"/home/a/Report.docx\")]", u"/home/a/Report.docx"},
        {"the name in any case", "[oPEN(\"/x.xlsx\")]", u"/x.xlsx"},
        {"blanks inside the path are the path's", "[Open(\"/my docs/a b.docx\")]", u"/my docs/a b.docx"},
        {"UTF-8 in the path", "[Open(\"/t\xC3\xA9st.docx\")]", u"/t\u00E9st.docx"},
        {"the data ends at its first NUL", withNul("[Open(\"/a.docx\")]"), u"/a.docx"},
        {"the longest path", "[Open(\"" + longestPath + "\")]", u"/" + std::u16string(kMaxCommandPathBytes - 1, u'p')},
        {"another command", "[Print(\"/a.docx\")]", std::nullopt},
        {"an empty path", "[Open(\"\")]", std::nullopt},
        {"a relative path", "[Open(\"a.docx\")]", std::nullopt},
        {"no quotes", "[Open(/a.docx)]", std::nullopt},
        {"a blank after '['", "[ Open(\"/a.docx\")]", std::nullopt},
        {"no '['", "Open(\"/a.docx\")]", std::nullopt},
        {"no closing ']'", "[Open(\"/a.docx\")", std::nullopt},
        {"text after the command", "[Open(\"/a.docx\")][Open(\"/b.docx\")]", std::nullopt},
        {"a NUL inside the command", std::string("[Open(\"/a\0.docx\")]", 18), std::nullopt},
        {"ends inside the path", "[Open(\"/a.docx", std::nullopt},
        {"nothing", "", std::nullopt},
        {"a name over its bound", "[" + longName + "(\"/a\")]", std::nullopt},
        {"a path over its bound", "[Open(\"" + longestPath + "p\")]", std::nullopt},
    };
    for (const CommandCase& c : cases) {
        // The preset text shows that a refusal leaves the caller's path alone: value_or expects it
        // back wherever the row has no path.
        std::u16string path = u"untouched";
        const bool taken = parseOpenCommand(c.data, path);
        EXPECT_EQ(taken, c.path.has_value()) << c.what;
        EXPECT_EQ(path, c.path.value_or(u"untouched")) << c.what;
    }
}

TEST(OpenCommand, WhatIsMadeReadsBackAndWhatCannotBeCarriedIsNotMade) {
    std::u16string path;
    // Brackets and parentheses inside the quotes belong to the path and do not end the command.
    ASSERT_TRUE(parseOpenCommand(makeOpenCommand("/home/a/(x) [1].docx"), path));
    EXPECT_EQ(path, u"/home/a/(x) [1].docx");
    EXPECT_EQ(makeOpenCommand("/a\"b.docx"), "") << "a double quote would end the path early";
    EXPECT_EQ(makeOpenCommand(std::string("/a\0b", 4)), "");
    // The slash comes on top of kMaxCommandPathBytes letters, which makes the path one byte too
    // long.
    EXPECT_EQ(makeOpenCommand("/" + std::string(kMaxCommandPathBytes, 'p')), "");
}

// The activate command shares the open command's form and bounds; its token is printable ASCII and may
// be empty. Neither parser takes the other's command.
TEST(OpenCommand, AnActivateCommandCarriesAPrintableTokenOrNone) {
    struct ActivateCase {
        const char* what;
        std::string data;
        // An accepted empty token is an optional that holds an empty string, which keeps it apart
        // from a refusal.
        std::optional<std::string> token;  // none: refused
    };
    const std::string longestToken(kMaxActivationTokenBytes, 't');
    const ActivateCase cases[] = {
        {"a desktop startup id", "[Activate(\"gnome-shell/Terminal/2931-2-host_TIME1234\")]",
         "gnome-shell/Terminal/2931-2-host_TIME1234"},
        {"no token", "[Activate(\"\")]", ""},
        {"the name in any case", "[aCTIVATE(\"x\")]", "x"},
        {"the data ends at its first NUL", withNul("[Activate(\"x\")]"), "x"},
        {"the longest token", "[Activate(\"" + longestToken + "\")]", longestToken},
        {"a token over its bound", "[Activate(\"" + longestToken + "t\")]", std::nullopt},
        {"a control character", "[Activate(\"a\tb\")]", std::nullopt},
        {"a byte beyond ASCII", "[Activate(\"t\xC3\xA9\")]", std::nullopt},
        {"no quotes", "[Activate()]", std::nullopt},
        {"text after the command", "[Activate(\"x\")][Open(\"/a.docx\")]", std::nullopt},
        {"an open command", "[Open(\"/a.docx\")]", std::nullopt},
    };
    for (const ActivateCase& c : cases) {
        std::string token = "untouched";
        const bool taken = parseActivateCommand(c.data, token);
        EXPECT_EQ(taken, c.token.has_value()) << c.what;
        EXPECT_EQ(token, c.token.value_or("untouched")) << c.what;
        std::u16string path;
        // The open parser may take a row only where the activate parser has to refuse it, as in
        // the row with an open command.
        EXPECT_FALSE(parseOpenCommand(c.data, path) && c.token.has_value()) << c.what << ": taken as both";
    }
}

TEST(OpenCommand, AnActivateCommandMadeReadsBackAndATokenItCannotCarryIsLeftOut) {
    std::string token;
    ASSERT_TRUE(parseActivateCommand(makeActivateCommand("kwin-123_TIME99"), token));
    EXPECT_EQ(token, "kwin-123_TIME99");
    // A quote, a control character and one byte over the bound each keep a token from being
    // carried. The preset text must give way to an empty token, which shows that the parser wrote
    // its output.
    for (const std::string& uncarried : {std::string("a\"b"), std::string("a\nb"), std::string(kMaxActivationTokenBytes + 1, 'x')}) {
        token = "untouched";
        ASSERT_TRUE(parseActivateCommand(makeActivateCommand(uncarried), token)) << uncarried;
        EXPECT_EQ(token, "") << "the window still comes forward, without the token";
    }
}

// The longer open command carries the path as the start was given it; the finish carries a count and
// the abandon nothing. Each is refused in any other shape, and none is taken for another.
TEST(OpenCommand, TheGivenPathTheFinishAndTheAbandonReadBackInTheirOwnShapesOnly) {
    HandedFile file;
    ASSERT_TRUE(parseOpenCommand(makeOpenCommand("/home/a/left/same.xlsx", "left/same.xlsx"), file));
    EXPECT_EQ(file, (HandedFile{u"/home/a/left/same.xlsx", u"left/same.xlsx"}));
    EXPECT_EQ(makeOpenCommand("/a.docx", "a\"b"), "[Open(\"/a.docx\")]") << "a given path that cannot be carried is left out";

    struct ShapeCase {
        const char* what;
        std::string data;
        bool open;
        bool finish;
        bool abandon;
    };
    // No row sets more than one flag, so a command taken by two parsers fails. An empty second
    // argument is refused, which is why a maker without a usable given path has to leave the
    // argument out.
    const ShapeCase cases[] = {
        {"open with a given path", "[Open(\"/a/b.docx\",\"b.docx\")]", true, false, false},
        {"open with an empty given path", "[Open(\"/a/b.docx\",\"\")]", false, false, false},
        {"open with three arguments", "[Open(\"/a\",\"b\",\"c\")]", false, false, false},
        {"a blank between the arguments", "[Open(\"/a\", \"b\")]", false, false, false},
        {"a finish", "[Finish(\"12\")]", false, true, false},
        {"a finish in any case", "[fINISH(\"0\")]", false, true, false},
        {"a finish without a count", "[Finish(\"\")]", false, false, false},
        {"a finish with a sign", "[Finish(\"-1\")]", false, false, false},
        {"a finish over its digits", "[Finish(\"1234567890\")]", false, false, false},
        {"a finish with two arguments", "[Finish(\"1\",\"2\")]", false, false, false},
        {"an abandon", "[Abandon(\"\")]", false, false, true},
        {"an abandon with an argument", "[Abandon(\"x\")]", false, false, false},
    };
    for (const ShapeCase& c : cases) {
        HandedFile opened;
        std::size_t count = 99;
        EXPECT_EQ(parseOpenCommand(c.data, opened), c.open) << c.what;
        EXPECT_EQ(parseFinishCommand(c.data, count), c.finish) << c.what;
        EXPECT_EQ(parseAbandonCommand(c.data), c.abandon) << c.what;
        std::string token;
        EXPECT_FALSE(parseActivateCommand(c.data, token)) << c.what;
    }
    // 10000 has five digits and reads back, while the ten digits of 1234567890 in the table are
    // too many.
    std::size_t count = 0;
    ASSERT_TRUE(parseFinishCommand(makeFinishCommand(10000), count));
    EXPECT_EQ(count, 10000u);
    EXPECT_TRUE(parseAbandonCommand(makeAbandonCommand()));
}

}  // namespace
