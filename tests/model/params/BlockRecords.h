#pragma once
// Record arrays for a parameter block's tests to hand to the block, which frees them with its own.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/memory/Memory.h"

namespace paramtest {

// `count` records, every byte 0, in the program's memory.
template <typename Record>
Record* newRecords(std::int32_t count) {
    auto* records = static_cast<Record*>(allocMemory(count * static_cast<std::int32_t>(sizeof(Record))));
    std::memset(static_cast<void*>(records), 0, static_cast<std::size_t>(count) * sizeof(Record));
    return records;
}

}  // namespace paramtest
