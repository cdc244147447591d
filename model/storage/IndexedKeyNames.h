#pragma once
// The names of one field's keys for the indexes 0 to kCount - 1, as IndexedName spells them from the
// field's pattern ("XTblGrid_columnRightPos07" for column 7), and the index a name stands for. A reader
// that walks an element's attributes once tells each index's key by it, where a search of the attributes
// for each index walked all of them again: an element carries dozens of keys.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "model/storage/IndexedName.h"

template <int kCount>
class IndexedKeyNames {
public:
    explicit IndexedKeyNames(const char* pattern) {
        for (int index = 0; index < kCount; ++index) names[index] = IndexedName(pattern, index).c_str();
        const auto sharedAt = [this](std::size_t at) {
            return std::all_of(names.begin(), names.end(), [&](const std::string& name) { return name[at] == names[0][at]; });
        };
        while (sharedStart < names[0].size() && sharedAt(sharedStart)) ++sharedStart;
    }

    const char* name(int index) const { return names[index].c_str(); }

    // The index whose key has this name; -1 for any other name. Most names leave the start the keys share
    // early; the number after it picks the one name it can be, which must then be the name exactly.
    int indexOf(const char* name) const {
        if (name == nullptr || std::strncmp(name, names[0].c_str(), sharedStart) != 0) return -1;
        int index = 0;
        for (const char* digit = name + sharedStart; *digit >= '0' && *digit <= '9' && index < kCount; ++digit)
            index = index * 10 + (*digit - '0');
        return index < kCount && names[index] == name ? index : -1;
    }

private:
    std::array<std::string, kCount> names;
    std::size_t sharedStart = 0;
};
