#include "model/records/RowsByWord.h"

#include <limits>

namespace {

constexpr std::uint32_t kWordBytes = 8;

}  // namespace

RowsByWord::RowsByWord(const RecordTable& table) {
    if (table.size == 0 || table.size > kLargestRecord || table.fields.size() > std::numeric_limits<std::uint16_t>::max()) {
        usable = false;
        return;
    }
    const std::size_t wordCount = (table.size + kWordBytes - 1) / kWordBytes;
    std::vector<std::vector<std::uint16_t>> byWord(wordCount);
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldSpec& row = table.fields[i];
        if (row.size == 0) continue;
        if (row.offset >= table.size || row.size > table.size - row.offset) {
            usable = false;
            return;
        }
        const std::size_t last = (row.offset + row.size - 1) / kWordBytes;
        for (std::size_t word = row.offset / kWordBytes; word <= last; ++word)
            byWord[word].push_back(static_cast<std::uint16_t>(i));
    }
    firstRow.reserve(wordCount + 1);
    for (const auto& each : byWord) {
        firstRow.push_back(static_cast<std::uint32_t>(rows.size()));
        rows.insert(rows.end(), each.begin(), each.end());
    }
    firstRow.push_back(static_cast<std::uint32_t>(rows.size()));
}
