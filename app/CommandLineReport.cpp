#include "app/CommandLineReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "foundation/FailureKindWords.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/process/InterruptibleWait.h"

namespace {

void appendUnicodeEscape(std::string& out, std::uint32_t unit) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string jsonString(std::u16string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"') out += "\\\"";
        else if (unit == u'\\') out += "\\\\";
        else if (unit == u'\n') out += "\\n";
        else if (unit == u'\r') out += "\\r";
        else if (unit == u'\t') out += "\\t";
        else if (unit < 0x20) appendUnicodeEscape(out, unit);
        else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf16AsUtf8(out, text.substr(i, 2));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // A lone surrogate has no UTF-8 form: the escape keeps it (a name's byte that is not UTF-8).
            appendUnicodeEscape(out, unit);
        } else {
            appendUtf16AsUtf8(out, text.substr(i, 1));
        }
    }
    return out + "\"";
}

FileFate setAsideFate(const SetAsideEntry& entry) {
    FileFate fate;
    fate.input = entry.shown;
    fate.status = entry.untaken() ? "failed" : "passed over";
    fate.kind = entry.kind;
    fate.reason = entry.reason;
    return fate;
}

std::string reportLine(const FileFate& fate) {
    std::string line = "{\"input\":" + jsonString(fate.input);
    line += ",\"output\":" + (fate.output.empty() ? std::string("null") : jsonString(fate.output));
    const std::string status = fate.status;
    line += ",\"status\":\"" + status + "\"";
    if (status != "converted" && status != "skipped")
        line += ",\"kind\":\"" + std::string(failureKindWord(fate.kind)) + "\"";
    line += ",\"reason\":" + (fate.reason.empty() ? std::string("null") : jsonString(fate.reason));
    line += ",\"warnings\":[";
    for (std::size_t i = 0; i < fate.warnings.size(); ++i) {
        if (i > 0) line += ',';
        line += jsonString(fate.warnings[i]);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", fate.seconds);
    line += "],\"seconds\":" + std::string(seconds) + "}\n";
    return line;
}

bool RunReport::open(const std::string& path, int& error) {
    if (path == "-") {
        stream = stdout;
        return true;
    }
    // A FIFO whose reader has not come yet is waited for, a request to end the run heard meanwhile.
    int descriptor = -1;
    error = platform::openForWritingUnlessInterrupted(path, O_CREAT | O_TRUNC | O_CLOEXEC, 0666, descriptor);
    if (error != 0) return false;
    stream = ::fdopen(descriptor, "w");
    if (stream == nullptr) {
        error = errno;
        ::close(descriptor);
        return false;
    }
    ownsStream = true;
    return true;
}

RunReport::~RunReport() {
    if (ownsStream && stream != nullptr) std::fclose(stream);
}

void RunReport::add(const FileFate& fate) {
    if (stream == nullptr) return;
    const std::string line = reportLine(fate);
    if (std::fwrite(line.data(), 1, line.size(), stream) != line.size() || std::fflush(stream) != 0) {
        if (writeError == 0) writeError = errno != 0 ? errno : EIO;
    }
}
