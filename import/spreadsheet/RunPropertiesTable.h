#pragma once
// The run properties ("rPr") of a workbook's rich-text shared strings, each kept once: a table of
// thousands of rich strings mostly repeats a handful of properties (bold, a colour, the cell's font at
// another size). What a run's font is depends on the cell that shows it (a run's properties change the
// cell's font, and a tint lightens whatever colour it is given), so the properties are kept as written
// and read into a font when a cell is shown (CFont::read): as a small tree of their own holding what the
// font reader reads, elements and attributes, by local name, in their order. Two properties that hold
// the same elements with the same attributes in the same order are one.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/memory/CountedAllocator.h"

class RunPropertiesTable {
public:
    RunPropertiesTable() = default;
    ~RunPropertiesTable();
    RunPropertiesTable(const RunPropertiesTable&) = delete;
    RunPropertiesTable& operator=(const RunPropertiesTable&) = delete;

    // The number of properties like these (0 the first kept), kept now when none is. Raises std::bad_alloc
    // when the memory budget or the heap refuses their room; the table holds what it held before.
    std::uint32_t numberOf(const xmlNode* properties);
    // The properties kept under the number, null for a number not given out.
    const xmlNode* at(std::uint32_t number) const;
    std::size_t size() const { return trees.size(); }

private:
    // The blocks of the table count against the memory budget, its keys' text as well.
    using Key = std::basic_string<char, std::char_traits<char>, CountedAllocator<char>>;
    struct KeyHash {
        std::size_t operator()(const Key& text) const {
            return std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
        }
    };
    std::unordered_map<Key, std::uint32_t, KeyHash, std::equal_to<Key>,
                       CountedAllocator<std::pair<const Key, std::uint32_t>>>
        numbers;
    std::vector<xmlNode*, CountedAllocator<xmlNode*>> trees;  // owned, by number
    Key key;  // the properties being looked up, kept to spare an allocation a run
};
