// The progress window while a long document converts, on a real display: the percentages its status
// line shows rise once from 0 to 100 while the document is read (its opening, then its text) and once
// while the output is written, and "Verifying data integrity..." never stands for the reading. Pictures
// of the window at five moments go to the pictures folder (VDK_PROGRESS_MEGABYTES makes the document
// larger, for pictures of a benchmark-sized one). From its first painting it names the file it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/desktop/DesktopWindowSystem.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr std::uint16_t kPhaseLine = 5202;
constexpr std::uint16_t kFileLine = 5203;
constexpr std::uint16_t kStatusLine = 5206;

double megabytes() {
    const char* chosen = std::getenv("VDK_PROGRESS_MEGABYTES");
    const double value = chosen != nullptr ? std::atof(chosen) : 0;
    return value > 0 ? value : 3;
}

// Paragraphs of plain, bold and italic runs, about `megabytes` of them.
std::string paragraphs() {
    std::string body;
    for (int n = 0; body.size() < megabytes() * 1e6; ++n) {
        const std::string number = std::to_string(n);
        body += "<w:p><w:r><w:t xml:space=\"preserve\">Paragraph " + number + " of the long document, plain, </w:t></w:r>"
                "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">bold words " + number + ", </w:t></w:r>"
                "<w:r><w:rPr><w:i/></w:rPr><w:t>and italic ones to end it.</w:t></w:r></w:p>";
    }
    return body;
}

void writeDocx(const std::string& path, const std::string& body) {
    testsupport::ZipBuilder zip(path);
    zip.add("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
            "wordprocessingml.document.main+xml\"/></Types>");
    zip.add("_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    zip.add("word/document.xml", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                 "<w:body>" + body + "</w:body></w:document>");
    ASSERT_TRUE(zip.close());
}

void writeWord2003(const std::string& path, const std::string& body) {
    ASSERT_TRUE(testsupport::writeBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:wordDocument xmlns:w="
                                              "\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" +
                                                  body + "</w:body></w:wordDocument>"));
}

// The percentage a status line shows, or -1 for one without.
int percentOf(const std::string& status) {
    const std::size_t sign = status.rfind('%');
    if (sign == std::string::npos) return -1;
    std::size_t start = sign;
    while (start > 0 && status[start - 1] >= '0' && status[start - 1] <= '9') --start;
    return start == sign ? -1 : std::atoi(status.c_str() + start);
}

// What the progress window showed, phase by phase, with a picture at each moment asked for: the first
// status of the phase whose percentage reaches the moment's.
class ProgressRecorder : public platform::WindowObserver {
public:
    struct Moment {
        std::string phase;
        int percent;
        std::string picture;
        std::string shown;  // the status line pictured
    };

    std::vector<std::pair<std::string, std::string>> statuses;  // (phase, status)
    std::vector<Moment> moments;

    void itemTextChanged(platform::Dialog* dialog, const std::string& name, std::uint16_t id,
                         const std::string& text) override {
        if (name != "ProgWindow" || text.empty()) return;
        if (id == kPhaseLine) phase = text;
        if (id != kStatusLine) return;
        statuses.emplace_back(phase, text);
        for (Moment& moment : moments) {
            if (!moment.shown.empty() || moment.phase != phase || percentOf(text) < moment.percent) continue;
            moment.shown = text;
            // A window shown a moment ago may not be drawn yet, nor the line just changed.
            desktoptest::waitUntilDrawn(dialog);
            EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, desktoptest::pictureFolder() + moment.picture))
                << moment.picture;
        }
    }

    // The percentages shown in the phase, in order. A status without one ("Checking source index...
    // [1]" while the importer gathers its stories) leaves the bar where it stands.
    std::vector<int> percentages(const std::string& inPhase) const {
        std::vector<int> shown;
        for (const auto& [at, status] : statuses) {
            const int percent = percentOf(status);
            if (at == inPhase && percent >= 0) shown.push_back(percent);
        }
        return shown;
    }

private:
    std::string phase;
};

class ProgressFollowsTheReadingTest : public desktoptest::DesktopWindowSystemTest {};

TEST_F(ProgressFollowsTheReadingTest, TheBarRisesOnceWhileReadingAndOnceWhileWriting) {
    struct Case {
        const char* name;
        void (*write)(const std::string& path, const std::string& body);
    };
    const Case cases[] = {{"long.docx", writeDocx}, {"long.xml", writeWord2003}};
    const std::string body = paragraphs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TemporaryFolder folder;
        c.write(folder.file(c.name), body);
        ProgressRecorder recorder;
        const std::string stem = std::string("Progress-") + (c.name + 5);
        for (const auto& [phase, percent, number] :
             {std::tuple{"Reading:", 10, 1}, {"Reading:", 31, 2}, {"Reading:", 60, 3}, {"Reading:", 100, 4},
              {"Writing:", 50, 5}}) {
            recorder.moments.push_back({phase, percent, stem + "-" + std::to_string(number) + ".png", ""});
        }
        ASSERT_EQ(testsupport::convertWithWindows({folder.file(c.name)}, recorder), 0);
        ASSERT_TRUE(std::filesystem::exists(folder.file(std::string(c.name, 4) + ".rtf")));

        for (const char* phase : {"Reading:", "Writing:"}) {
            SCOPED_TRACE(phase);
            const std::vector<int> shown = recorder.percentages(phase);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), 0);
            EXPECT_EQ(shown.back(), 100);
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
        }
        // The reading shows its parse as it goes, not a still bar until the text comes.
        const auto opening = std::count_if(recorder.statuses.begin(), recorder.statuses.end(), [](const auto& shown) {
            return shown.second.rfind("Opening the document... ", 0) == 0 && percentOf(shown.second) >= 0;
        });
        EXPECT_GE(opening, 10);
        for (const auto& [phase, status] : recorder.statuses)
            EXPECT_NE(status, "Verifying data integrity...") << "shown while " << phase;
        for (const auto& moment : recorder.moments) {
            EXPECT_FALSE(moment.shown.empty()) << moment.picture << " was never taken";
            std::printf("%s: %s %s\n", moment.picture.c_str(), moment.phase.c_str(), moment.shown.c_str());
        }
    }
}

// The progress window's lines as each repaint that the program asked for left them on the screen: what
// a person sees until the next.
class PaintedLines : public platform::WindowObserver {
public:
    struct Lines {
        std::string phase;
        std::string file;
        std::string status;
    };
    std::vector<Lines> painted;

    void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t id, const std::string& text) override {
        if (name != "ProgWindow") return;
        if (id == kPhaseLine) current.phase = text;
        if (id == kFileLine) current.file = text;
        if (id == kStatusLine) current.status = text;
    }
    void dialogRepainted(platform::Dialog* dialog, const std::string& name) override {
        if (name != "ProgWindow") return;
        painted.push_back(current);
        if (current.phase == "Loading:" && !current.status.empty() && !pictured) {
            pictured = platform::desktop::saveDialogPicture(dialog, desktoptest::pictureFolder() + "Progress-Loading.png");
        }
    }

private:
    Lines current;
    bool pictured = false;
};

// A file taken for conversion (dropped, or handed over by a later start, which the running program
// converts the same way) is named with a status from the window's first painting on: finding the
// importer reads the whole file without a poll, so lines left to the next due repaint would stand
// unpainted meanwhile.
TEST_F(ProgressFollowsTheReadingTest, TheWindowNamesTheFileFromItsFirstPainting) {
    testsupport::TemporaryFolder folder;
    writeDocx(folder.file("long.docx"), paragraphs());
    PaintedLines recorder;
    ASSERT_EQ(testsupport::convertWithWindows({folder.file("long.docx")}, recorder), 0);
    const auto named = std::find_if(recorder.painted.begin(), recorder.painted.end(),
                                    [](const PaintedLines::Lines& lines) { return !lines.file.empty(); });
    ASSERT_NE(named, recorder.painted.end()) << "the file was never painted";
    EXPECT_EQ(named->phase, "Loading:");
    EXPECT_EQ(named->file, "long.docx");
    EXPECT_EQ(named->status, "Looking at the file...");
}

}  // namespace
