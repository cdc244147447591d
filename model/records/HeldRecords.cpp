#include "model/records/HeldRecords.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/records/PackedRecord.h"

namespace {

// The held records of one table: number n is held[n - 1]; a record's bytes hash to the numbers that may
// hold it.
class HeldTable {
public:
    explicit HeldTable(const RecordTable& table) : table(table), start(table.size) {
        initRecord(table, start.data());
    }

    std::uint32_t hold(const void* record) {
        if (std::memcmp(record, start.data(), table.size) == 0) return 0;
        const std::size_t hash = hashOf(record);
        const auto [first, last] = numbersByHash.equal_range(hash);
        for (auto candidate = first; candidate != last; ++candidate) {
            if (sameAsHeld(candidate->second, record)) return candidate->second;
        }
        // 0 names the starting record; a table never holds four thousand million others.
        if (held.size() >= 0xFFFFFFFEu) throwFail(result::kOutOfMemory, __LINE__, unit::kStory);
        held.emplace_back(record, table.size);
        const auto number = static_cast<std::uint32_t>(held.size());
        try {
            numbersByHash.emplace(hash, number);
        } catch (...) {
            held.pop_back();
            throw;
        }
        return number;
    }

    bool holds(std::uint32_t number) const { return number <= held.size(); }
    std::size_t count() const { return held.size(); }

    void copy(std::uint32_t number, void* record) const {
        if (number == 0) {
            std::memcpy(record, start.data(), table.size);
            return;
        }
        if (!holds(number) || !held[number - 1].unpack(record, table.size)) {
            throwFail(result::kNullObject, __LINE__, unit::kStory);
        }
    }

private:
    std::size_t hashOf(const void* record) const {
        return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(record), table.size));
    }

    bool sameAsHeld(std::uint32_t number, const void* record) {
        if (scratch.size() < table.size) scratch.resize(table.size);
        copy(number, scratch.data());
        return std::memcmp(scratch.data(), record, table.size) == 0;
    }

    const RecordTable& table;
    std::vector<unsigned char> start;
    std::deque<PackedRecord> held;
    std::unordered_multimap<std::size_t, std::uint32_t> numbersByHash;
    std::vector<unsigned char> scratch;
};

std::mutex heldTablesLock;

// Every table's held records, each made at the table's first use; a handful of tables hold records, so a
// short list searched by address serves. Taken with heldTablesLock only.
using HeldTables = std::vector<std::pair<const RecordTable*, std::unique_ptr<HeldTable>>>;
HeldTables& heldTables() {
    static HeldTables tables;
    return tables;
}

// The conversions that may still read held records (HeldRecordsScope); taken with heldTablesLock only.
std::size_t openScopes = 0;

// The generation of the records held now: a new one each time the tables let their records go. It
// starts at 1, so that a number filled by hand (generation 0) names nothing. Taken with heldTablesLock
// only.
std::uint32_t heldGeneration = 1;

void startNextGeneration() {
    if (++heldGeneration == 0) heldGeneration = 1;
}

// What a number names now, as far as its generation tells; called with heldTablesLock taken.
enum class NumberAge { current, ofEndedConversion, unknown };
NumberAge ageOf(HeldNumber number) {
    if (number.number == 0 || number.generation == heldGeneration) return NumberAge::current;
    if (number.generation != 0 && number.generation < heldGeneration) return NumberAge::ofEndedConversion;
    return NumberAge::unknown;
}

// A number of an ended conversion is never read: the numbers it held name the next conversion's records.
[[noreturn]] void refuseEndedConversion(const RecordTable& table, HeldNumber number) {
    const std::string said = std::string("a held ") + table.name + " record (number " + std::to_string(number.number) +
                             ") was asked for after the conversion that held it had ended";
    throwFailWithReason(result::kNullObject, __LINE__, unit::kStory, std::u16string(said.begin(), said.end()));
}

// The held records of the table; called with heldTablesLock taken.
HeldTable& heldTableOf(const RecordTable& table) {
    HeldTables& tables = heldTables();
    for (const auto& [each, held] : tables)
        if (each == &table) return *held;
    auto made = std::make_unique<HeldTable>(table);
    tables.emplace_back(&table, std::move(made));
    return *tables.back().second;
}

// The held records of the table if it holds any; called with heldTablesLock taken. Counting never makes
// a table.
const HeldTable* existingHeldTable(const RecordTable& table) {
    for (const auto& [each, held] : heldTables())
        if (each == &table) return held.get();
    return nullptr;
}

}  // namespace

HeldNumber holdRecord(const RecordTable& table, const void* record) {
    return raisingOutOfMemory(__LINE__, unit::kStory, [&] {
        const std::lock_guard<std::mutex> guard(heldTablesLock);
        const std::uint32_t number = heldTableOf(table).hold(record);
        return HeldNumber{number, number == 0 ? 0 : heldGeneration};
    });
}

void copyHeldRecord(const RecordTable& table, HeldNumber number, void* record, std::size_t size) {
    if (size != table.size) throwFail(result::kNullObject, __LINE__, unit::kStory);
    raisingOutOfMemory(__LINE__, unit::kStory, [&] {
        const std::lock_guard<std::mutex> guard(heldTablesLock);
        const NumberAge age = ageOf(number);
        if (age == NumberAge::ofEndedConversion) refuseEndedConversion(table, number);
        if (age == NumberAge::unknown) throwFail(result::kNullObject, __LINE__, unit::kStory);
        heldTableOf(table).copy(number.number, record);
    });
}

bool findHeldRecord(const RecordTable& table, HeldNumber number, void* record, std::size_t size) {
    if (size != table.size) return false;
    try {
        const std::lock_guard<std::mutex> guard(heldTablesLock);
        HeldTable& held = heldTableOf(table);
        if (ageOf(number) != NumberAge::current || !held.holds(number.number)) return false;
        held.copy(number.number, record);
        return true;
    } catch (...) {  // lacking memory for the table's first use: nothing to show
        return false;
    }
}

bool equalHeldRecords(const RecordTable& table, HeldNumber a, HeldNumber b) {
    if (a == b) return true;
    {
        const std::lock_guard<std::mutex> guard(heldTablesLock);
        const HeldTable& held = heldTableOf(table);
        const auto namesHeld = [&](HeldNumber number) {
            return ageOf(number) == NumberAge::current && held.holds(number.number);
        };
        if (!namesHeld(a) || !namesHeld(b)) return false;
    }
    const HeldCopy left(table, a);
    const HeldCopy right(table, b);
    return equalRecords(table, left.data(), right.data());
}

HeldCopy::HeldCopy(const RecordTable& table, HeldNumber number) : table(table) {
    const std::size_t words = (table.size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    bytes = raisingOutOfMemory(__LINE__, unit::kStory, [&] { return std::make_unique<std::max_align_t[]>(words); });
    copyHeldRecord(table, number, bytes.get(), table.size);
}

HeldNumber HeldCopy::hold() const {
    return holdRecord(table, bytes.get());
}

HeldRecordsScope::HeldRecordsScope() noexcept {
    const std::lock_guard<std::mutex> guard(heldTablesLock);
    ++openScopes;
}

HeldRecordsScope::~HeldRecordsScope() {
    HeldTables gone;
    {
        const std::lock_guard<std::mutex> guard(heldTablesLock);
        if (--openScopes == 0) {
            gone.swap(heldTables());
            startNextGeneration();
        }
    }
    // The records are given back outside the lock: another conversion may be starting.
}

std::size_t heldRecordCount(const RecordTable& table) {
    const std::lock_guard<std::mutex> guard(heldTablesLock);
    const HeldTable* held = existingHeldTable(table);
    return held == nullptr ? 0 : held->count();
}
