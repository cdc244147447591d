#include "engine/export/FileCodePage.h"

#include <algorithm>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/memory/Memory.h"
#include "model/params/LanguageEncoding.h"
#include "model/params/NamedLanguages.h"

namespace {

// The code pages of the named languages, each once, in the order named.
std::vector<std::int32_t> namedEncodings(const XHead& head) {
    std::vector<std::int32_t> encodings;
    for (const std::int16_t language : namedLanguages(head)) {
        const auto encoding = static_cast<std::int32_t>(languageEncoding(language));
        if (std::find(encodings.begin(), encodings.end(), encoding) == encodings.end()) encodings.push_back(encoding);
    }
    return encodings;
}

// Every code page the writer writes, each once: two encoding numbers of one charset (Icelandic's and
// Windows Latin 1) are one code page, listed under the first.
std::vector<std::int32_t> writerEncodings() {
    std::vector<std::int32_t> encodings;
    std::vector<std::string_view> charsets;
    for (const std::uint32_t encoding : everyLanguageEncoding()) {
        const std::string_view charset = charsetNameForEncoding(static_cast<std::int32_t>(encoding));
        if (std::find(charsets.begin(), charsets.end(), charset) != charsets.end()) continue;
        charsets.push_back(charset);
        encodings.push_back(static_cast<std::int32_t>(encoding));
    }
    return encodings;
}

// Of the candidates, the one that writes the most of the counted characters; a tie to the preferred one
// when it is among the tied, else to the first.
std::int32_t mostWritingEncoding(const std::vector<std::int32_t>& candidates, const CharacterCensus& counts,
                                 std::int32_t preferred) {
    std::int32_t chosen = candidates.front();
    std::uint64_t mostWritten = 0;
    bool first = true;
    for (const std::int32_t encoding : candidates) {
        const std::uint64_t written = counts.writable(encoding).characters;
        const bool tieWonByDefault = written == mostWritten && encoding == preferred;
        if (first || written > mostWritten || tieWonByDefault) {
            chosen = encoding;
            mostWritten = written;
        }
        first = false;
    }
    return chosen;
}

// Of the candidates, the one that writes the most of the counted characters; of those tied, the one
// that writes them in the fewest bytes (a Russian text goes to Windows Cyrillic, not to an East Asian
// code page that also holds its letters at two bytes each); of those still tied, the first listed.
std::int32_t mostAndShortestWritingEncoding(const std::vector<std::int32_t>& candidates,
                                            const CharacterCensus& counts) {
    std::int32_t chosen = candidates.front();
    WrittenText best;
    bool first = true;
    for (const std::int32_t encoding : candidates) {
        const WrittenText written = counts.writable(encoding);
        const bool shorter = written.characters == best.characters && written.bytes < best.bytes;
        if (first || written.characters > best.characters || shorter) {
            chosen = encoding;
            best = written;
        }
        first = false;
    }
    return chosen;
}

// The census of the text, for the candidates: plain ASCII is left out when it weighs the same in each.
CharacterCensus readCensus(const std::vector<std::int32_t>& candidates, const DocumentTextReader& readText) {
    CharacterCensus census(writeAsciiAlike(candidates) ? PlainAscii::leftOut : PlainAscii::counted);
    readText(census);
    return census;
}

}  // namespace

std::int32_t chooseFileEncoding(const XHead& head, const DocumentTextReader& readText) {
    // A lack of memory for the counts fails the file, as any other does (CFail 12).
    return raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        const std::vector<std::int32_t> candidates = namedEncodings(head);
        if (candidates.size() == 1) return candidates.front();
        // Without a named language nothing narrows the choice: the text alone decides, as a workbook's does.
        if (candidates.empty()) {
            const std::vector<std::int32_t> every = writerEncodings();
            return mostAndShortestWritingEncoding(every, readCensus(every, readText));
        }
        return mostWritingEncoding(candidates, readCensus(candidates, readText),
                                   static_cast<std::int32_t>(languageEncoding(head.defaultLanguage)));
    });
}

std::int32_t chooseWorkbookEncoding(const DocumentTextReader& readText) {
    return raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        const std::vector<std::int32_t> candidates = writerEncodings();
        return mostAndShortestWritingEncoding(candidates, readCensus(candidates, readText));
    });
}
