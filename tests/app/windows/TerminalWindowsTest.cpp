#include "app/TerminalWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/FailureReport.h"
#include "app/WindowQuestions.h"
#include "app/XmlErrorHandler.h"
#include "foundation/CFail.h"
#include "engine/translators/DetectionFlag.h"
#include "model/storage/XmlErrors.h"
#include "resources/UIStringIds.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// A stream whose text the test reads back.
class CapturedStream {
public:
    CapturedStream() : file(std::tmpfile()) {}
    ~CapturedStream() { std::fclose(file); }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    std::FILE* stream() const { return file; }
    std::string text() const {
        std::fflush(file);
        std::rewind(file);
        std::string all;
        for (int c; (c = std::fgetc(file)) != EOF;) all += static_cast<char>(c);
        return all;
    }

private:
    std::FILE* file;
};

// A failure's detail line (where it was raised) is for a bug report: told only when VOSTRANDIMEKO_DEBUG
// asks for it.
TEST(TerminalWindowsTest, MessagesGoToErrorsAndNoticesToOutputWithoutWaiting) {
    const struct {
        const char* debug;
        const char* told;
    } cases[] = {
        {nullptr, "A fatal error.\n\n'bad'\n"},
        {"", "A fatal error.\n\n'bad'\n"},
        {"0", "A fatal error.\n\n'bad'\n"},
        {"1", "A fatal error.\n\n'bad'\nerror 22 at BEngine:3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debug != nullptr ? c.debug : "unset");
        testsupport::ScopedEnvironment debug("VOSTRANDIMEKO_DEBUG", c.debug);
        CapturedStream output;
        CapturedStream errors;
        TerminalWindows windows(output.stream(), errors.stream(), ProgressLines::none);
        EXPECT_EQ(windows.showMessage(u"A fatal error.\r\r'bad'", u"error 22 at BEngine:3", 42), 0);
        windows.showNotification(u"One file was converted successfully.\n\n", 1);
        EXPECT_EQ(errors.text(), c.told);
        EXPECT_EQ(output.text(), "One file was converted successfully.\n");
    }
}

// Progress is for a person watching a terminal: one line rewritten in place there; a line for each file
// from a worker whose run passes them on to its terminal; nothing on a pipe or a file. Every form tells
// an output saved elsewhere than asked, once, on a line of its own.
TEST(TerminalWindowsTest, ProgressShowsOnlyOnATerminalAndAnOutputSavedElsewhereAlways) {
    const struct {
        ProgressLines form;
        const char* shown;  // the whole of standard error; empty: the updating line's, checked below
    } cases[] = {
        {ProgressLines::none, "/home/me/Documents/Vostrandimeko converted files/b.csv\nStopped.\n"},
        {ProgressLines::perFile, "a.docx\nb.xlsx\n/home/me/Documents/Vostrandimeko converted files/b.csv\nStopped.\n"},
        {ProgressLines::updating, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        CapturedStream output;
        CapturedStream errors;
        TerminalWindows windows(output.stream(), errors.stream(), c.form);
        ProgressWindow* window = windows.openProgressWindow();
        ASSERT_NE(window, nullptr);
        window->setCaption(uistring::kRemainingCaption);
        window->setCount(2);
        for (const char16_t* fileName : {u"a.docx", u"a.docx", u"b.xlsx"}) {
            const PascalWString name = makePascal(fileName);
            const UniFormatValue values[] = {name, "Word 2007"};
            window->setPhase(uistring::kReadingPhase);
            window->setFileLine(uistring::kReadingFileLine, values);
        }
        window->tellOutputElsewhere(u"/home/me/Documents/Vostrandimeko converted files/b.csv");
        windows.showMessage(u"Stopped.", nullptr, 2);
        windows.closeProgressWindow(window);
        const std::string shown = errors.text();
        if (c.form == ProgressLines::updating) {
            // One line rewritten in place, ended before the output's line and the message, which keep
            // lines of their own.
            EXPECT_NE(shown.find("\r\x1b[KFiles remaining to be converted: 2  Reading: b.xlsx (Word 2007)  0%\n"
                                 "/home/me/Documents/Vostrandimeko converted files/b.csv\nStopped.\n"),
                      std::string::npos)
                << shown;
            EXPECT_EQ(shown.find('\n'), shown.find("\n/home/")) << shown;
        } else {
            EXPECT_EQ(shown, c.shown);
        }
        EXPECT_EQ(output.text(), "");
    }
}

// A file of a batch that fails while the progress line is on the terminal: its line (and its detail line
// when asked for) start below the progress line, and the progress goes on below them.
TEST(TerminalWindowsTest, AFailedFileOfABatchStartsALineOfItsOwn) {
    const std::string detail = "error 32002 at BTranslator:112\n";
    for (const char* debug : {static_cast<const char*>(nullptr), "1"}) {
        testsupport::ScopedEnvironment debugVariable("VOSTRANDIMEKO_DEBUG", debug);
        CapturedStream output;
        CapturedStream errors;
        TerminalWindows windows(output.stream(), errors.stream(), ProgressLines::updating);
        setReportWindows(&windows);
        ProgressWindow* window = windows.openProgressWindow();
        ASSERT_NE(window, nullptr);
        window->setCaption(uistring::kRemainingCaption);
        window->setCount(2);
        const PascalWString name = makePascal(u"b.docx");
        const UniFormatValue values[] = {name, "Word 2007"};
        window->setPhase(uistring::kReadingPhase);
        window->setFileLine(uistring::kReadingFileLine, values);
        WindowQuestions questions;
        const CFail failure(32002, 112, "BTranslator");
        questions.noteFailedFile(&failure, u"Could not convert the file 'docs/b.docx'.\rIt is damaged.");
        questions.noteFailedFile(&failure, u"Could not convert the file 'c.docx'.");
        window->setCount(1);
        windows.closeProgressWindow(window);
        setReportWindows(nullptr);
        const std::string shown = errors.text();
        const std::string told = debug != nullptr ? detail : "";
        EXPECT_NE(shown.find("0%\nCould not convert the file 'docs/b.docx'. It is damaged.\n" + told +
                             "Could not convert the file 'c.docx'.\n" + told + "\r\x1b[KFiles remaining"),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("error 32002") != std::string::npos, debug != nullptr) << shown;
        EXPECT_EQ(shown.back(), '\n') << "the progress line is ended once the window closes";
        EXPECT_EQ(shown.find("\n\n"), std::string::npos) << "no empty line: " << shown;
    }
}

TEST(XmlErrorHandlerTest, RecordsFatalErrorsOutsideDetectionAndNeverThrows) {
    installXmlErrorHandler();
    takeXmlFatalError();
    const std::string broken = "<a><b></a>";
    const auto parse = [&] {
        xmlDocPtr document = xmlReadMemory(broken.data(), static_cast<int>(broken.size()), nullptr, nullptr, 0);
        if (document != nullptr) xmlFreeDoc(document);
    };
    parse();
    XmlFatalError taken = takeXmlFatalError();
    EXPECT_TRUE(taken.reported);
    EXPECT_FALSE(taken.message.empty());
    EXPECT_NE(taken.message.back(), '\n');
    EXPECT_FALSE(takeXmlFatalError().reported) << "taking clears the record";

    {
        DetectionScope probing;
        parse();
    }
    EXPECT_FALSE(takeXmlFatalError().reported) << "detection probes quietly";
}

}  // namespace
