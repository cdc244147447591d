#pragma once
// How large one output file may grow: 4 GiB, or 1,000 times the file it is converted from where that is
// more. An output past it is refused as soon as the write that would pass it comes (SizeLimitedFile.h),
// so that a runaway conversion fails in words instead of filling the disk.
//
// Why these figures: a packed document unpacks to at most about 1,000 times its size (deflate's best
// ratio is 1,032 to 1), and its output holds about what that unpacked markup says, so a real document
// stays within 1,000 times its input; one that would pass it is damaged or forged to expand without end.
// The 4 GiB floor keeps every small input well clear of the limit, whatever it holds.
//
// Each output file is judged apart: a workbook written as a folder of one CSV file per sheet may hold
// that much in each of its files.
#include <cstdint>

constexpr std::uint64_t kLeastOutputSizeLimit = std::uint64_t{4} << 30;
constexpr std::uint64_t kOutputBytesPerInputByte = 1000;

// The most bytes an output converted from an input of inputBytes may hold (0: an input whose size is not
// known, which gets the floor).
std::uint64_t outputSizeLimitFor(std::uint64_t inputBytes);

// The limit in force for the output files made on this thread: the innermost OutputSizeLimitScope's, or
// the floor outside any.
std::uint64_t outputSizeLimitInForce();

// Puts a limit in force on this thread while it lasts: the export engine sets its input's limit for the
// files its exporters write.
class OutputSizeLimitScope {
public:
    explicit OutputSizeLimitScope(std::uint64_t limit);
    ~OutputSizeLimitScope();
    OutputSizeLimitScope(const OutputSizeLimitScope&) = delete;
    OutputSizeLimitScope& operator=(const OutputSizeLimitScope&) = delete;

private:
    std::uint64_t outerLimit;
    bool outerSet;
};

// Tests put a floor of a few bytes in place of 4 GiB, so that a small document passes it; 0 puts 4 GiB back.
void setLeastOutputSizeLimitForTesting(std::uint64_t bytes);
