#include "app/WindowQuestions.h"

#include <algorithm>
#include <string>

#include "app/FailureReport.h"
#include "app/windows/StandardErrorText.h"
#include "foundation/CFail.h"

// The texts come formatted: they go through the report as an argument, so a '%' in a file name stays
// as it is.
std::int16_t WindowQuestions::showConfirmation(std::uint16_t, const char16_t* text, std::int16_t,
                                               std::int16_t*) {
    return reportFailureText(nullptr, u"%u", messageflags::kYesNo, text) == 1 ? 1 : 0;
}

std::int16_t WindowQuestions::showMessage(const CFail* failure, std::uint16_t, std::uint32_t options,
                                          const char16_t* text) {
    return static_cast<std::int16_t>(reportFailureText(failure, u"%u", options, text));
}

namespace {
// The text as one line: a file's line in a list of failures never breaks inside.
std::u16string oneLine(const char16_t* text) {
    std::u16string line = text != nullptr ? text : u"";
    std::replace(line.begin(), line.end(), u'\n', u' ');
    std::replace(line.begin(), line.end(), u'\r', u' ');
    return line;
}

// Through the terminal's windows, which end an updating progress line first, so the line starts a line of
// its own.
void writeErrorLines(const std::u16string& line, const std::u16string* detail) {
    const char16_t* detailLine = detail != nullptr ? detail->c_str() : nullptr;
    if (MessageWindows* windows = reportWindows()) {
        windows->showMessage(line.c_str(), detailLine, messageflags::kStopOk);
    } else {
        writeToStandardError(line.c_str(), detailLine);
    }
}
}  // namespace

// The failure's detail line follows the file's line, in a batch as for a file alone.
void WindowQuestions::noteFailedFile(const CFail* failure, const char16_t* text) {
    if (text == nullptr) return;
    const std::u16string detail = failure != nullptr ? failureDetailText(*failure) : std::u16string();
    writeErrorLines(oneLine(text), failure != nullptr ? &detail : nullptr);
}

void WindowQuestions::noteWarning(const char16_t* text) {
    if (text == nullptr) return;
    writeErrorLines(oneLine(text), nullptr);
}
