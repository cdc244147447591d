/*
 * Turns a batch's outcome into lines of text and back, and adds one file's outcome to a run's.
 * Tables of names and accessors drive all three: outcomeText walks them to write, readLine looks a
 * line's name up in them, and addFileOutcome walks most of them again to sum counts and join
 * lists. Around that text jobAccountText puts a status line, and jobFileEndText puts two stream
 * positions before it; the readers take these layers off from the outside in. Each reader refuses
 * the whole text at the first line it cannot take, and may by then have filled part of its result.
 */
#include "app/jobs/JobOutcome.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "foundation/FailureKindWords.h"
#include "platform/files/FileName.h"

namespace {

// The account's last line: an account without it was cut short.
constexpr const char* kEndLine = "end\n";

// A text on one line: its line breaks, tabs and backslashes escaped.
std::string escaped(std::u16string_view text) {
    std::string out;
    for (const char byte : platform::fileNameToBytes(text)) {
        // The backslash is doubled so that a name which itself holds a backslash and an n does not
        // come back with a line break in it.
        if (byte == '\\') out += "\\\\";
        else if (byte == '\n') out += "\\n";
        else if (byte == '\r') out += "\\r";
        else if (byte == '\t') out += "\\t";
        else out += byte;
    }
    return out;
}

std::u16string unescaped(std::string_view line) {
    std::string bytes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            bytes += line[i];
            continue;
        }
        const char next = line[++i];
        // Any other character stands for itself, which is how a doubled backslash gives a single
        // one.
        bytes += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return platform::fileNameFromBytes(bytes);
}

// The number must fill the text: "12x", an empty text and a value past 32 bits are all false.
bool readNumber(std::string_view text, std::int32_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// The lists of the account, each by the name of its lines.
struct ListField {
    // One of the two member pointers is set in each row and the other is null: `list` reaches a
    // list of the outcome itself, `names` one of its `files`. listOf relies on this.
    const char* name;
    std::vector<std::u16string> BatchOutcome::*list;
    std::vector<std::u16string> BatchFileNames::*names;
};
// A name may hold no space, since a line is split at its first one, and must differ from the names
// in the other tables, which readLine searches in turn. Hence "skippedFile" here beside the count
// "skipped", and "left" beside "leftCount".
constexpr ListField kLists[] = {
    {"warning", &BatchOutcome::warnings, nullptr},
    {"converted", nullptr, &BatchFileNames::converted},
    {"left", nullptr, &BatchFileNames::left},
    {"renamed", nullptr, &BatchFileNames::renamed},
    {"skippedFile", nullptr, &BatchFileNames::skipped},
    {"skippedOutput", nullptr, &BatchFileNames::skippedOutputs},
    {"output", &BatchOutcome::outputs, nullptr},
};

std::vector<std::u16string>& listOf(BatchOutcome& outcome, const ListField& field) {
    return field.list != nullptr ? outcome.*field.list : outcome.files.*field.names;
}

// The failed files of the account, each by the name of its lines. A line holds one file: its kind's
// word, its reason, its detail and its sentence, a tab between them (escaped within each).
struct FailedFileList {
    const char* name;
    std::vector<FailedFile> BatchOutcome::*list;
};
constexpr FailedFileList kFailedFileLists[] = {
    {"failure", &BatchOutcome::failures},
    {"untold", &BatchOutcome::untoldFailures},
};

std::string failedFileText(const FailedFile& file) {
    return std::string(failureKindWord(file.kind)) + "\t" + escaped(file.reason) + "\t" + escaped(file.detail) + "\t" +
           escaped(file.told);
}

bool readFailedFile(std::string_view text, FailedFile& file) {
    std::string_view fields[4];
    // Three tabs are looked for and the rest is the fourth field. The tabs inside a reason, a
    // detail or a sentence were escaped, so a raw one can only separate.
    for (std::size_t at = 0; at < 3; ++at) {
        const std::size_t tab = text.find('\t');
        if (tab == std::string_view::npos) return false;
        fields[at] = text.substr(0, tab);
        text.remove_prefix(tab + 1);
    }
    fields[3] = text;
    const std::optional<FailureKind> kind = failureKindOfWord(fields[0]);
    if (!kind) return false;
    file.kind = *kind;
    file.reason = unescaped(fields[1]);
    file.detail = unescaped(fields[2]);
    file.told = unescaped(fields[3]);
    return true;
}

// The counts of the account, each by the name of its line.
struct CountField {
    const char* name;
    // A function rather than a member pointer, because some counts lie a level deeper, in `warned`
    // or `fallbacks`. It gives a pointer so that the same row serves to write, read and add.
    std::int32_t* (*in)(BatchOutcome&);
};
// A row added here is written, read and summed with no other change. The sum holds for the time
// too: files of 1200 and 800 milliseconds give the run 2000.
constexpr CountField kCounts[] = {
    {"words", [](BatchOutcome& o) { return &o.wordCount; }},
    {"sheets", [](BatchOutcome& o) { return &o.sheetCount; }},
    {"warned", [](BatchOutcome& o) { return &o.warned.count; }},
    {"fallbackWords", [](BatchOutcome& o) { return &o.fallbacks.wordProcessing; }},
    {"fallbackSheets", [](BatchOutcome& o) { return &o.fallbacks.spreadsheet; }},
    {"leftCount", [](BatchOutcome& o) { return &o.leftCount; }},
    {"passedOver", [](BatchOutcome& o) { return &o.passedOverCount; }},
    {"milliseconds", [](BatchOutcome& o) { return &o.milliseconds; }},
    {"skipped", [](BatchOutcome& o) { return &o.skippedCount; }},
    {"lackOfMemory", [](BatchOutcome& o) { return &o.lackOfMemoryCount; }},
    {"runPlaced", [](BatchOutcome& o) { return &o.runPlacedOutputs; }},
};

// The flags of the account, each by the name of its line.
struct OutcomeFlagField {
    const char* name;
    bool BatchOutcome::*flag;
};
// A row added here is written and read, but addFileOutcome joins the flags by name, so a new flag
// needs a line there as well.
constexpr OutcomeFlagField kOutcomeFlags[] = {
    {"stopped", &BatchOutcome::stopped},
    {"toldEach", &BatchOutcome::failuresToldEach},
    {"log", &BatchOutcome::logWritten},
};

// Counts and flags are set while list entries are appended, so the outcome should start out empty.
// A name found in no table is false, which refuses the whole account.
bool readLine(std::string_view name, std::string_view value, BatchOutcome& outcome) {
    for (const FailedFileList& field : kFailedFileLists) {
        if (name != field.name) continue;
        FailedFile file;
        if (!readFailedFile(value, file)) return false;
        (outcome.*field.list).push_back(std::move(file));
        return true;
    }
    for (const ListField& field : kLists) {
        if (name != field.name) continue;
        listOf(outcome, field).push_back(unescaped(value));
        return true;
    }
    for (const CountField& field : kCounts) {
        if (name == field.name) return readNumber(value, *field.in(outcome));
    }
    for (const OutcomeFlagField& field : kOutcomeFlags) {
        if (name == field.name) {
            outcome.*field.flag = value == "1";
            return true;
        }
    }
    if (name == "kind") {
        const std::size_t space = value.find(' ');
        std::int32_t index = 0;
        std::int32_t count = 0;
        // "kind 3 2" sets the count at index 3 to 2. The index comes from the text, so it is held
        // within the array before it is used.
        if (space == std::string_view::npos || !readNumber(value.substr(0, space), index) ||
            !readNumber(value.substr(space + 1), count) || index < 0 ||
            static_cast<std::size_t>(index) >= outcome.warned.ofKind.size())
            return false;
        outcome.warned.ofKind[static_cast<std::size_t>(index)] = count;
        return true;
    }
    return false;
}

}  // namespace

std::string outcomeText(BatchOutcome outcome) {
    std::string text;
    for (const CountField& field : kCounts) text += std::string(field.name) + " " + std::to_string(*field.in(outcome)) + "\n";
    for (const OutcomeFlagField& field : kOutcomeFlags) text += std::string(field.name) + (outcome.*field.flag ? " 1\n" : " 0\n");
    for (std::size_t kind = 0; kind < outcome.warned.ofKind.size(); ++kind) {
        // Zero counts get no line, and the reader leaves those entries as its outcome had them.
        if (outcome.warned.ofKind[kind] != 0)
            text += "kind " + std::to_string(kind) + " " + std::to_string(outcome.warned.ofKind[kind]) + "\n";
    }
    for (const FailedFileList& field : kFailedFileLists) {
        for (const FailedFile& file : outcome.*field.list) text += std::string(field.name) + " " + failedFileText(file) + "\n";
    }
    for (const ListField& field : kLists) {
        for (const std::u16string& entry : listOf(outcome, field)) text += std::string(field.name) + " " + escaped(entry) + "\n";
    }
    return text + kEndLine;
}

bool outcomeFromText(std::string_view text, BatchOutcome& outcome) {
    // A worker ended while it wrote its account (or before) left none.
    if (!text.ends_with(kEndLine)) return false;
    text.remove_suffix(std::string_view(kEndLine).size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // This also catches a text cut where an entry happens to finish like the end line:
        // "converted /tmp/weekend" and its line break lose "end" above, and "converted /tmp/week"
        // is left with no line break.
        if (end == std::string_view::npos) return false;  // cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || !readLine(line.substr(0, space), line.substr(space + 1), outcome)) return false;
    }
    return true;
}

// Lists are joined in the order of the calls, so the files' accounts must be added in the files'
// order. `file` is a copy, so insert never reads from the list it is growing.
void addFileOutcome(BatchOutcome& run, BatchOutcome file) {
    for (const CountField& field : kCounts) *field.in(run) += *field.in(file);
    for (std::size_t kind = 0; kind < run.warned.ofKind.size(); ++kind) run.warned.ofKind[kind] += file.warned.ofKind[kind];
    for (const FailedFileList& field : kFailedFileLists) {
        std::vector<FailedFile>& list = run.*field.list;
        const std::vector<FailedFile>& more = file.*field.list;
        list.insert(list.end(), more.begin(), more.end());
    }
    for (const ListField& field : kLists) {
        std::vector<std::u16string>& list = listOf(run, field);
        const std::vector<std::u16string>& more = listOf(file, field);
        list.insert(list.end(), more.begin(), more.end());
    }
    run.stopped = run.stopped || file.stopped;
    run.logWritten = run.logWritten || file.logWritten;
    run.failuresToldEach = run.failuresToldEach || file.failuresToldEach;
}

// Shaped to go through addFileOutcome like a converted file's account: three files left add 3 to
// the run's leftCount and their three names to its list.
BatchOutcome leftFileOutcome(const std::u16string& shown) {
    BatchOutcome outcome;
    outcome.stopped = true;
    outcome.leftCount = 1;
    outcome.files.left.push_back(shown);
    return outcome;
}

std::string jobAccountText(int status, const std::string& outcome) {
    return "status " + std::to_string(status) + "\n" + outcome;
}

bool jobAccountFromText(std::string_view text, JobAccount& account) {
    const std::size_t end = text.find('\n');
    if (!text.starts_with("status ") || end == std::string_view::npos) return false;
    std::int32_t status = 0;
    // 7 is the length of "status ". That start holds no line break, so `end` is at least 7 and the
    // subtraction cannot wrap around.
    if (!readNumber(text.substr(7, end - 7), status)) return false;
    account.status = status;
    return outcomeFromText(text.substr(end + 1), account.outcome);
}

namespace {

// Takes one line off the front of `text`, so calls must follow the order of the lines. `name`
// includes its space, and at least one character must come after it.
bool readStreamEnd(std::string_view& text, std::string_view name, std::uint64_t& end) {
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos || !text.starts_with(name) || lineEnd <= name.size()) return false;
    const std::string_view digits = text.substr(name.size(), lineEnd - name.size());
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), end);
    text.remove_prefix(lineEnd + 1);
    return error == std::errc() && stop == digits.data() + digits.size();
}

}  // namespace

// The order jobFileEndFromText expects: "output 120", "errors 0", "status 0", then the outcome's
// lines. `outcome` is text already, and must be outcomeText's, end line included.
std::string jobFileEndText(std::uint64_t outputEnd, std::uint64_t errorsEnd, int status, const std::string& outcome) {
    return "output " + std::to_string(outputEnd) + "\nerrors " + std::to_string(errorsEnd) + "\n" +
           jobAccountText(status, outcome);
}

bool jobFileEndFromText(std::string_view text, JobFileEnd& end) {
    if (!readStreamEnd(text, "output ", end.outputEnd) || !readStreamEnd(text, "errors ", end.errorsEnd)) return false;
    // Read into a fresh account, so that list entries are not appended to what `end` already held;
    // its status and outcome change only once the whole text has been read.
    JobAccount account;
    if (!jobAccountFromText(text, account)) return false;
    end.status = account.status;
    end.outcome = std::move(account.outcome);
    return true;
}
