#include "model/dumps/ParamBlockDump.h"

#include <cstdio>
#include <new>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/Paths.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "model/dumps/RecordDumps.h"
#include "resources/UIStringIds.h"

namespace {

constexpr std::uint32_t kTextType = fourCharCode("TEXT");
constexpr std::uint32_t kTextCreator = fourCharCode("ttxt");

constexpr const char* kRecordRule =
    "--------------------------------------------------------------------------------";
constexpr const char* kEndRule =
    "================================================================================";

// The line told last and the log it went to.
struct ToldFailure {
    std::u16string line;
    const CFile* log = nullptr;
};

ToldFailure& toldFailure() {
    static ToldFailure told;
    return told;
}

// One line on standard error and in the log; not again while the same failure repeats.
void tell(const std::u16string& line, CFile* log) {
    ToldFailure& told = toldFailure();
    if (told.line == line && told.log == log) return;
    const std::string text = utf16ToUtf8String(line);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (log != nullptr) log->printLine("%s", text.c_str());
    told.line = line;
    told.log = log;
}

// A full disk, a used-up quota, a read-only disk and a refused permission each have their words.
std::u16string folderFailureReason(std::int16_t code) {
    return fileFailureCause(code, FileAccess::writing);
}

void tellFolderNotMade(const PascalWString& folder, std::int16_t code, CFile* log) {
    char16_t format[kLoadStringSize];
    loadUniText(format, uistring::kDumpFolderNotMade);
    const std::u16string reason = folderFailureReason(code);
    tell(formatUniToString(format, folder, reason.c_str()), log);
}

void tellDumpNotWritten(const PascalWString& folder, const PascalWString& name, std::int16_t code, CFile* log) {
    char16_t format[kLoadStringSize];
    loadUniText(format, uistring::kDumpNotWritten);
    const std::u16string path = std::u16string(folder.view()) + std::u16string(name.view());
    tell(formatUniToString(format, path.c_str(), code), log);
}

// "blocks of 'report'" for the input "report.docx"; a name too long for a folder name is cut.
PascalWString dumpFolderName(const PascalWString& source) {
    PascalWString baseName;
    copyPString(baseName, source);
    stripPStringExtension(baseName);
    PascalWString folderName;
    assignWString(folderName, formatUniToString(u"blocks of '%h'", baseName).c_str());
    return folderName;
}

// The dump folder, made with every missing folder above it; 0, or the code with the folder that could
// not be made in `failed`.
std::int16_t makeDumpFolder(const PascalWString& source, PascalWString& folder, PascalWString& failed) {
    const PascalWString& desktop = desktopFolder();
    const PascalWString name = dumpFolderName(source);
    std::int16_t code = joinPath(name, desktop, folder);
    if (code == result::kSuccess) code = appendSeparator(folder);
    if (code != result::kSuccess) {
        // The whole path does not fit a name: the message names the desktop folder it was to go in.
        failed = desktop;
        return code;
    }
    code = setUpFolder(folder);
    if (code != result::kSuccess) failed = folderSetUpFailurePath().length() > 0 ? folderSetUpFailurePath() : folder;
    return code;
}

void writeDump(CFile& file, const XParamBlock& block) {
    // The engine's text buffer is never null while a conversion runs; a block without one shows 0.
    const char16_t firstUnit = block.textBuffer != nullptr ? block.textBuffer[0] : u'\0';
    file.printLine("textLength=%d", block.textLength);
    file.printLine("textBuffer[0]=0x%04X", static_cast<unsigned>(firstUnit));
    file.printLine("%s", kRecordRule);
    dumpXForm(block.form, file);
    file.printLine("%s", kRecordRule);
    dumpXRule(block.rule, file);
    file.printLine("%s", kRecordRule);
    dumpXPage(block.page, file);
    file.printLine("%s", kEndRule);
}

// Writes the dump file into the folder; 0, or the code of the step that failed (what was written stays).
std::int16_t writeDumpFile(const PascalWString& folder, const PascalWString& name, const XParamBlock& block) {
    CFile* file = new (std::nothrow) CFile(name, folder, kTextType, kTextCreator, 1, 0, kGenericReadWrite, kGenericReadWrite);
    if (file == nullptr) return result::kOutOfMemory;
    std::int16_t code = file->create(1);
    if (code == result::kSuccess) code = file->open();
    if (code == result::kSuccess) code = failureCode([&] { writeDump(*file, block); });
    disposeObject(file);
    return code;
}

void dump(const PascalWString& source, const XParamBlock& block, std::int16_t number, CFile* log) {
    PascalWString folder;
    PascalWString failed;
    if (const std::int16_t code = makeDumpFolder(source, folder, failed); code != result::kSuccess) {
        tellFolderNotMade(failed, code, log);
        return;
    }
    char fileName[32];
    formatString(fileName, "ParamBlock%03d.txt", number);
    PascalWString name;
    assignCString(name, fileName);
    if (const std::int16_t code = writeDumpFile(folder, name, block); code != result::kSuccess) {
        tellDumpNotWritten(folder, name, code, log);
        return;
    }
    toldFailure() = ToldFailure{};
}

}  // namespace

void dumpXParamBlock(const PascalWString& source, const XParamBlock& block, std::int16_t number, CFile* log) {
    // A diagnostic must never harm the conversion: a failure ends this run's dump (what was written
    // stays), and telling about it cannot fail the conversion either.
    failureCode([&] { dump(source, block, number, log); });
}
