#pragma once
// What a record reader or writer makes once per record table and asks for at every record (an index of
// its keys, its colour rows, its rows by change bit). A handful of tables are each asked thousands of
// times: a short list on this thread, searched by the table's address, answers faster than a hash map.
// Entries stay where they are while another table's is added. Made is constructed from the table; a
// failure to make it raises std::bad_alloc.
#include <memory>
#include <utility>
#include <vector>

#include "model/records/RecordTable.h"

template <typename Made>
Made& madeOncePerTable(const RecordTable& table) {
    thread_local std::vector<std::pair<const RecordTable*, std::unique_ptr<Made>>> known;
    for (const auto& [each, made] : known)
        if (each == &table) return *made;
    auto made = std::make_unique<Made>(table);
    known.emplace_back(&table, std::move(made));
    return *known.back().second;
}
