#pragma once
// The places of the bytes that open, end and quote inside XML tags ('<', '>', '"' and '\''), in the order
// they come, for a scan that follows tags and nothing else (XmlTagScan.h). The bytes are sorted 64 at a
// time into a mask of those four (and of '#' and '&', which cost less to take along than to leave out:
// callers pass over them), and the scan steps from one set bit to the next: it never looks at the bytes
// between them, which in a document's main part are most of it (names, character data, attribute values).
// Looking for each delimiter afresh cost about eight instructions a byte of such a part; sorting a block
// costs less than one a byte, and each delimiter about ten.
//
// Byte units only (MarkupUnits.h): in every encoding a split reads, these are ASCII bytes and no byte of a
// longer character is one of them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "package/xml/MarkupUnits.h"

class TagDelimiterScan {
public:
    TagDelimiterScan(const unsigned char* text, std::size_t count) : text(text), count(count) { restartAt(0); }

    // Sets `at` to the offset of the next delimiter (or '#' or '&'); false once there is none, and from then on.
    [[gnu::always_inline]] bool next(std::size_t& at) {
        if (pending == 0 && !nextBlock()) return false;
        at = takeFirst();
        return true;
    }

    // Sets `at` to the offset of the next delimiter that is `wanted` (one of the four), passing over the
    // others; false once there is none.
    [[gnu::always_inline]] bool nextOf(unsigned char wanted, std::size_t& at) {
        do {
            if (pending == 0 && !nextBlock()) return false;
            at = takeFirst();
        } while (text[at] != wanted);
        return true;
    }

    // Goes on from `from` (at most the text's length), as if no byte before it were a delimiter: where
    // another walk has stepped over a construct the scan does not follow.
    [[gnu::always_inline]] void restartAt(std::size_t from) {
        blockBegin = from;
        pending = delimitersFrom(text, from, count);
    }

private:
    static constexpr std::size_t kBlockBytes = 64;

    // Moves on to the next block that holds a delimiter; false when the text ends first.
    [[gnu::always_inline]] bool nextBlock() {
        do {
            if (count - blockBegin <= kBlockBytes) return false;
            blockBegin += kBlockBytes;
            pending = delimitersFrom(text, blockBegin, count);
        } while (pending == 0);
        return true;
    }

    // The first delimiter left in the block, taken from it.
    [[gnu::always_inline]] std::size_t takeFirst() {
        const std::size_t found = blockBegin + static_cast<unsigned>(std::countr_zero(pending));
        pending &= pending - 1;
        return found;
    }

    // Whether a byte goes into the mask (where blocks are sorted a byte at a time).
    static bool isDelimiter(unsigned char byte) { return (byte | 0x02) == '>' || (byte | 0x05) == '\''; }

    // The mask of the delimiters among the 64 bytes from `from` (bit i for byte from + i), those past the
    // text's end counting as none. Called once a block, so that the scan's steps between delimiters, where
    // it spends most, keep no vector registers.
    [[gnu::noinline]] static std::uint64_t delimitersFrom(const unsigned char* text, std::size_t from,
                                                          std::size_t count) {
        if (count - from >= kBlockBytes) return delimitersOfBlock(text + from);
        unsigned char padded[kBlockBytes] = {};
        std::memcpy(padded, text + from, count - from);
        return delimitersOfBlock(padded);
    }

    // The mask of the delimiters among the 64 bytes at block.
    [[gnu::always_inline]] static std::uint64_t delimitersOfBlock(const unsigned char* block) {
#if defined(__SSE2__)
        // '<' and '>' differ in one bit, as do '"' and '\'' with '#' and '&' in two: each pair is found by one
        // compare once those bits are set, at the cost of a few '#' and '&' the scan's callers pass over.
        const auto sixteen = [block](int part) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), _mm_set1_epi8('>'));
            const __m128i quotes = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x05)), _mm_set1_epi8('\''));
            return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(angles, quotes)))}
                   << (16 * part);
        };
        return sixteen(0) | sixteen(1) | sixteen(2) | sixteen(3);
#else
        std::uint64_t mask = 0;
        for (std::size_t index = 0; index < kBlockBytes; ++index)
            mask |= std::uint64_t{isDelimiter(block[index])} << index;
        return mask;
#endif
    }

    const unsigned char* text;
    std::size_t count;
    std::size_t blockBegin = 0;  // the first byte of the block `pending` is of
    std::uint64_t pending = 0;   // the block's delimiters not yet answered
};
