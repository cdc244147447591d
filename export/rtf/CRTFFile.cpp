#include "export/rtf/CRTFFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/export/output/OutputTooLargeReason.h"
#include "engine/export/output/SizeLimitedFile.h"
#include "export/rtf/RTFBodyFile.h"
#include "export/rtf/text/RTFComposedWord.h"
#include "export/rtf/text/CRTFUnicode.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"
#include "platform/process/StepHook.h"

namespace {

constexpr std::int32_t kCopyPiece = 32768;
// Most formatted writes fit here; longer ones are formatted again into a buffer of their size.
constexpr std::size_t kFormatRoom = 2048;
// A control word and its number are composed here (composeRTFWord).
constexpr std::size_t kWordRoom = 64;

// Appends the bytes of the plain units from `from` on (knownPlainByte), up to the first other unit or
// `end`, and answers where they stopped. Most story text is such units: they are written in one pass over
// the room the string has, without the string's checks for each byte. The string grows only when it is
// full, by a byte as it would unit by unit, so it takes the room it took unit by unit.
std::int32_t appendPlainBytes(const CRTFUnicode& converter, const char16_t* units, std::int32_t from, std::int32_t end,
                              std::string& escaped) {
    while (from < end) {
        const std::size_t start = escaped.size();
        const std::size_t room = escaped.capacity() - start;
        if (room == 0) {
            const char plain = converter.knownPlainByte(units[from]);
            if (plain == '\0') break;
            escaped.push_back(plain);
            ++from;
            continue;
        }
        const std::size_t piece = std::min(static_cast<std::size_t>(end - from), room);
        escaped.resize(start + piece);
        const std::size_t plain = converter.knownPlainBytes(units + from, piece, escaped.data() + start);
        escaped.resize(start + plain);
        from += static_cast<std::int32_t>(plain);
        if (plain < piece) break;
    }
    return from;
}

}  // namespace

CRTFFile::CRTFFile(XParamBlock* block, CFile* output, RTFStoryPlacer* placer)
    : block(block), output(output), placer(placer) {
    pending.reset(new (std::nothrow) char[kPendingRoom]);
    throwIfNull(pending.get(), __LINE__, unit::kRtfExport);
    createBodyFile();
}

void CRTFFile::createBodyFile() {
    // All of the body goes into the output: a body past the output's limit is refused as it is written,
    // not only once it is copied.
    auto* file = new (std::nothrow) RTFBodyFile();
    throwIfNull(file, __LINE__, unit::kRtfExport);
    body = file;
    if (const std::int16_t code = file->createAndOpen(); code != 0) {
        const std::u16string reason = storageFileNotWrittenReason(code, temporaryFilesFolder());
        disposeObject(body);
        throwFailOfKind(code, FailureKind::disk, __LINE__, unit::kRtfExport, reason);
    }
}

// The body is written in the program's temporary-files folder: a disk there that refuses it is told with
// that folder, never taken for the output's folder, whose fallback could not help. A body too large for
// the output's limit or the system's is the output's failure, and the export engine tells it so.
void CRTFFile::raiseBodyFailure(std::int16_t code, std::int32_t line) {
    if (isOutputTooLarge(code)) throwFail(code, line, unit::kRtfExport);
    throwFailOfKind(code, FailureKind::disk, line, unit::kRtfExport, storageFileNotWrittenReason(code, temporaryFilesFolder()));
}

CRTFFile::~CRTFFile() {
    // The body is a scratch file: it never outlives the emitter, whether the document was finished or not.
    if (body != nullptr) body->remove();
    disposeObject(body);
}

const char* CRTFFile::numberText(std::int16_t value) {
    static char text[8];
    if (value == -1) {
        text[0] = 0;
    } else {
        std::snprintf(text, sizeof text, "%d", value);
    }
    return text;
}

void CRTFFile::writeFormat(const char* format, ...) {
    // Most control words come without a value ("\\par", "}"): they are put as they stand.
    if (format != nullptr && std::strchr(format, '%') == nullptr) {
        put(format, static_cast<std::int32_t>(std::strlen(format)));
        return;
    }
    char text[kFormatRoom];
    va_list arguments;
    va_start(arguments, format);
    const int length = formatPrintfV(text, sizeof text, format, arguments);
    if (length < 0) {
        va_end(arguments);
        throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    }
    if (static_cast<std::size_t>(length) < sizeof text) {
        va_end(arguments);
        put(text, length);
        return;
    }
    std::vector<char> longText;
    try {
        longText.resize(static_cast<std::size_t>(length) + 1);
    } catch (const std::bad_alloc&) {
        va_end(arguments);
        throwFail(result::kOutOfMemory, __LINE__, unit::kRtfExport);
    }
    formatPrintfV(longText.data(), longText.size(), format, arguments);
    va_end(arguments);
    put(longText.data(), length);
}

void CRTFFile::writeWord(std::string_view text) {
    put(text.data(), static_cast<std::int32_t>(text.size()));
}

void CRTFFile::writeWord(std::string_view word, long long value) {
    char text[kWordRoom];
    if (word.size() > kWordRoom - kRTFNumberRoom) {
        // No control word is this long; written in two pieces, the bytes are the same.
        writeWord(word);
        word = {};
    }
    put(text, static_cast<std::int32_t>(composeRTFWord(text, word, value) - text));
}

void CRTFFile::put(const char* bytes, std::int32_t count) {
    if (count <= 0) return;
    if (capture != nullptr) {
        appendRaisingOutOfMemory(*capture, bytes, static_cast<std::size_t>(count), __LINE__, unit::kRtfExport);
        return;
    }
    if (runGroupsWait(writingText)) settleRunGroups(writingText);
    writeBytes(bytes, count);
}

CRTFUnicode& CRTFFile::textConverter(std::int32_t textEncoding) {
    for (const auto& [encoding, converter] : textConverters)
        if (encoding == textEncoding) return *converter;
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
        textConverters.emplace_back(textEncoding, std::make_unique<CRTFUnicode>(textEncoding));
    });
    return *textConverters.back().second;
}

void CRTFFile::writeText(const char16_t* units, std::int32_t count, std::int32_t textEncoding) {
    if (units == nullptr || count <= 0) return;
    CRTFUnicode& converter = textConverter(textEncoding);
    settleRunGroups(true);
    // The header line declares one fallback byte, and so does a group when it opens; text that goes on in
    // a run group goes on with what the group's text announced last.
    const bool inRunGroup = runGroup == RunGroup::kText;
    std::int16_t fallbackState = inRunGroup ? runGroupFallbackBytes : std::int16_t{1};
    std::string& escaped = escapedText;
    char bytes[CRTFUnicode::kRoom];
    // One run may hold hundreds of megabytes of text: it is escaped and written a piece at a time, with
    // Stop asked between pieces.
    constexpr std::int32_t kPieceUnits = 1 << 20;
    for (std::int32_t from = 0; from < count; from += kPieceUnits) {
        if (from > 0) raiseIfStopRequested(__LINE__, unit::kRtfExport);
        const std::int32_t end = count - from > kPieceUnits ? from + kPieceUnits : count;
        raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
            escaped.clear();
            escaped.reserve(static_cast<std::size_t>(end - from) * 2);
            for (std::int32_t i = from; i < end;) {
                if (converter.knownPlainByte(units[i]) != '\0') {
                    i = appendPlainBytes(converter, units, i, end, escaped);
                    continue;
                }
                const std::int16_t n = converter.escapeUnit(units[i], bytes, CRTFUnicode::kRoom, fallbackState);
                escaped.append(bytes, static_cast<std::size_t>(n));
                ++i;
            }
        });
        const RaisedFlag marked(writingText);
        put(escaped.data(), static_cast<std::int32_t>(escaped.size()));
    }
    // The room of a long run's text is not kept for the short runs after it.
    if (escaped.capacity() > kKeptEscapedTextBytes) std::string().swap(escaped);
    if (inRunGroup) runGroupFallbackBytes = fallbackState;
}

void CRTFFile::writeBytes(const void* bytes, std::int32_t count) {
    if (count <= 0) return;
    if (runGroupsWait(writingText)) settleRunGroups(writingText);
    gather(static_cast<const char*>(bytes), static_cast<std::size_t>(count));
}

void CRTFFile::gather(const char* bytes, std::size_t count) {
    if (count > kPendingRoom - pendingCount) [[unlikely]] {
        gatherBeyondRoom(bytes, count);
        return;
    }
    std::memcpy(pending.get() + pendingCount, bytes, count);
    pendingCount += count;
    if (pendingCount == kPendingRoom) writePending();
}

void CRTFFile::gatherBeyondRoom(const char* bytes, std::size_t count) {
    writePending();
    if (count >= kPendingRoom) {
        writeToFile(bytes, count);
        return;
    }
    std::memcpy(pending.get(), bytes, count);
    pendingCount = count;
}

void CRTFFile::flush() {
    settleRunGroups(false);
    writePending();
}

void CRTFFile::writePending() {
    if (pendingCount == 0) return;
    // What was gathered goes whether the write succeeds or not: a failed write fails the document.
    const std::size_t count = pendingCount;
    pendingCount = 0;
    writeToFile(pending.get(), count);
}

void CRTFFile::writeToFile(const char* bytes, std::size_t count) {
    CFile* destination = toOutput == 1 ? output : body;
    throwIfNull(destination, __LINE__, unit::kRtfExport);
    // One run's escaped text is at most a few megabytes (writeText writes it a piece at a time).
    if (count > static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kRtfExport);
    const std::int16_t code = destination->write(bytes, static_cast<std::int32_t>(count), kFromCurrent, 0);
    if (code != 0 && destination == body) raiseBodyFailure(code, __LINE__);
    throwIfError(code, __LINE__, unit::kRtfExport);
}

void CRTFFile::writeDocumentStart() {
    flush();
    toOutput = 1;
    writeFormat("{\\rtf1\\ansi\\uc%d\\deff0\\deflang%d\r\n", 1, selectLanguageByHint(block->form));
}

void CRTFFile::writeDocumentEnd() {
    endSection();
    writeFormat("}\r\n");
    flush();
}

void CRTFFile::finishHeader() {}

void CRTFFile::copyBody() {
    throwIfNull(output, __LINE__, unit::kRtfExport);
    flush();
    platform::reachStep("copying body");
    void* piece = allocMemory(kCopyPiece);
    throwIfNull(piece, __LINE__, unit::kRtfExport);
    try {
        // The full size: a body of 4 GiB or more is copied as any other.
        std::uint64_t size = 0;
        if (const std::int16_t code = body->getFullSize(size); code != 0) raiseBodyFailure(code, __LINE__);
        if (const std::int16_t code = body->seek(kFromStart, 0); code != 0) raiseBodyFailure(code, __LINE__);
        // The body of a long document is hundreds of megabytes: Stop is asked between pieces.
        while (size > 0) {
            raiseIfStopRequested(__LINE__, unit::kRtfExport);
            const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(size, kCopyPiece));
            if (const std::int16_t code = body->read(piece, n, kFromCurrent, 0); code != 0) raiseBodyFailure(code, __LINE__);
            throwIfError(output->write(piece, n, kFromCurrent, 0), __LINE__, unit::kRtfExport);
            size -= static_cast<std::uint64_t>(n);
        }
    } catch (const CFail&) {
        freeMemory(piece);
        throw;
    }
    freeMemory(piece);
}
