/*
 * Frames the messages between a run and its workers as bytes, and turns the outputs about to be
 * placed into a payload and back. jobMessage puts a kind and a length before a payload;
 * firstJobMessage takes the first message off a stretch of bytes through jobMessageHeader, telling
 * a whole one from a partial or garbled one. A place note has three layers, the frame, the file's
 * number and the NUL-ended fields, which placementsOfFile undoes in that order. No state is kept
 * between calls, and the payload views point into the caller's bytes.
 */
#include "app/jobs/JobMessage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// A header whose kind is not listed here is garbled, so a kind added to JobMessageKind must be
// added here too before it can be read.
constexpr JobMessageKind kKnownKinds[] = {JobMessageKind::choices, JobMessageKind::file, JobMessageKind::place,
                                          JobMessageKind::log, JobMessageKind::account};

std::string littleEndian(std::uint64_t value, std::size_t bytes) {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

std::uint64_t fromLittleEndian(std::string_view text) {
    std::uint64_t value = 0;
    // Goes from the last byte to the first, so that the first ends up lowest: 2C 01 00 00 gives
    // 300. Without the unsigned cast, a byte of 80 hex or more could be sign-extended over the
    // bits above it.
    for (std::size_t i = text.size(); i > 0; --i) value = (value << 8) | static_cast<unsigned char>(text[i - 1]);
    return value;
}

constexpr std::string_view kWorkbookOutputs = "workbook";
constexpr std::string_view kDocumentOutputs = "document";

// "device inode", two decimal numbers that fit in 64 bits.
bool identityFromText(std::string_view text, platform::ItemIdentity& identity) {
    const char* const end = text.data() + text.size();
    const auto device = std::from_chars(text.data(), end, identity.device);
    // The end is tested before the byte is read: a text of one number leaves the pointer past its
    // last byte. from_chars skips no spaces, so a second space fails the inode.
    if (device.ec != std::errc() || device.ptr == end || *device.ptr != ' ') return false;
    const auto inode = std::from_chars(device.ptr + 1, end, identity.inode);
    return inode.ec == std::errc() && inode.ptr == end;
}

// "device inode", in decimal, as identityFromText reads it.
std::string identityText(const platform::ItemIdentity& identity) {
    return std::to_string(identity.device) + " " + std::to_string(identity.inode);
}

}  // namespace

std::string jobMessage(JobMessageKind kind, std::string_view payload) {
    std::string message(1, static_cast<char>(kind));
    message += littleEndian(payload.size(), 4);
    message += payload;
    return message;
}

// Reads header[0] unchecked, so the header must hold its kind byte at least; length bytes that
// have not come yet count as zero.
bool jobMessageHeader(std::string_view header, JobMessageKind& kind, std::size_t& length, std::string& problem) {
    bool known = false;
    for (const JobMessageKind candidate : kKnownKinds) known = known || header[0] == static_cast<char>(candidate);
    if (!known) {
        problem = "a message of an unknown kind (byte " + std::to_string(static_cast<unsigned char>(header[0])) + ")";
        return false;
    }
    kind = static_cast<JobMessageKind>(header[0]);
    length = static_cast<std::size_t>(fromLittleEndian(header.substr(1, 4)));
    // A header short of some length bytes cannot fail here: three of them give at most 16777215,
    // one under the limit.
    if (length > kLongestJobMessage) {
        problem = "a message of " + std::to_string(length) + " bytes, more than any it sends";
        return false;
    }
    return true;
}

JobMessageRead firstJobMessage(std::string_view bytes) {
    JobMessageRead read;
    if (bytes.empty()) return read;
    std::size_t length = 0;
    if (!jobMessageHeader(bytes.substr(0, std::min(bytes.size(), kJobMessageHeader)), read.kind, length, read.problem)) {
        read.state = JobMessageRead::State::garbled;
        return read;
    }
    // The header's size is tested first, as the subtraction would wrap around below five bytes.
    // With a length of 10, 14 bytes are still partial and 15 are whole.
    if (bytes.size() < kJobMessageHeader || bytes.size() - kJobMessageHeader < length) return read;
    read.state = JobMessageRead::State::whole;
    read.payload = bytes.substr(kJobMessageHeader, length);
    read.length = kJobMessageHeader + length;
    return read;
}

std::string joinedFields(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text.append(field).push_back('\0');
    return text;
}

bool splitFields(std::string_view text, std::size_t count, std::vector<std::string>& fields) {
    fields.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        if (end == std::string_view::npos) return false;
        fields.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return fields.size() == count;
}

std::string placementsPayload(const OutputPlacements& placements) {
    std::vector<std::string> fields = {std::string(placements.workbook ? kWorkbookOutputs : kDocumentOutputs)};
    for (const OutputPlacement& output : placements.outputs) {
        fields.push_back(identityText(output.staged));
        fields.push_back(output.finalPath);
    }
    return joinedFields(fields);
}

bool placementsFromPayload(std::string_view payload, OutputPlacements& placements) {
    std::vector<std::string> fields;
    placements = {};
    // As many fields as NULs: every field ended.
    if (!splitFields(payload, static_cast<std::size_t>(std::count(payload.begin(), payload.end(), '\0')), fields)) return false;
    // The word and then pairs make an odd count: one output gives 3 fields, two give 5.
    if (fields.size() < 3 || fields.size() % 2 == 0) return false;
    if (fields[0] != kWorkbookOutputs && fields[0] != kDocumentOutputs) return false;
    placements.workbook = fields[0] == kWorkbookOutputs;
    for (std::size_t at = 1; at < fields.size(); at += 2) {
        OutputPlacement output;
        if (!identityFromText(fields[at], output.staged) || fields[at + 1].empty()) return false;
        output.finalPath = std::move(fields[at + 1]);
        placements.outputs.push_back(std::move(output));
    }
    return true;
}

std::string placementsNote(std::uint64_t file, const OutputPlacements& placements) {
    return jobMessage(JobMessageKind::place, std::to_string(file) + '\0' + placementsPayload(placements));
}

bool placementsOfFile(std::string_view notes, std::uint64_t file, OutputPlacements& placements) {
    placements = {};
    std::string_view last;
    for (JobMessageRead note = firstJobMessage(notes); note.state == JobMessageRead::State::whole;
         note = firstJobMessage(notes)) {
        // A later note replaces an earlier one; a partial or garbled one ends the loop and leaves
        // the last whole one before it.
        if (note.kind == JobMessageKind::place) last = note.payload;
        notes.remove_prefix(note.length);
    }
    const std::size_t numberEnd = last.find('\0');
    if (numberEnd == std::string_view::npos) return false;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + numberEnd, number);
    if (error != std::errc() || end != last.data() + numberEnd || number != file) return false;
    return placementsFromPayload(last.substr(numberEnd + 1), placements);
}
