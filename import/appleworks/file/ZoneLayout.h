#pragma once
// Where a zone of an AppleWorks file keeps what: its tag, its kinds, and the offsets within its data that
// the zone reader (ZoneReader.h) and the readers of a zone's records (PageRecords.h) both read.
#include <cstdint>

namespace appleworks {

constexpr std::uint32_t kZoneTag = 0x44534554u;  // "DSET"

namespace zonekind {
constexpr std::uint8_t kDrawing = 0;
constexpr std::uint8_t kText = 1;
constexpr std::uint8_t kSpreadsheet = 2;
constexpr std::uint8_t kDatabase = 3;
constexpr std::uint8_t kPainting = 4;
constexpr std::uint8_t kKind5 = 5;
constexpr std::uint8_t kTable = 6;
}  // namespace zonekind

// Offsets within zone data.
namespace zone {
constexpr std::int32_t kKind = 12;
// Text zones.
constexpr std::int32_t kPageRecordCount = 0;  // 30-byte page records (PageRecords.h)
constexpr std::int32_t kPageRecords = 54;
constexpr std::int32_t kTextLength = 20;
constexpr std::int32_t kTextBlockCount = 24;
constexpr std::int32_t kParaRunCount = 26;
constexpr std::int32_t kCharRunCount = 28;
constexpr std::int32_t kVariableCount = 30;
constexpr std::int32_t kTextBlocks = 32;     // 10-byte entries: i32 start, i16 length, slot at 6
constexpr std::int32_t kParaRuns = 36;       // 8-byte entries
constexpr std::int32_t kCharRuns = 40;       // 12-byte entries (version 6: 18)
constexpr std::int32_t kVariables = 44;      // 32-byte entries (version 6: 36)
constexpr std::int32_t kSections = 50;       // list block of 78-byte entries from 12
constexpr std::int32_t kPageRecordSlots = 78;  // a slot 24 bytes into each page record
constexpr std::int32_t kTextBlockEntrySize = 10;
constexpr std::int32_t kParaRunEntrySize = 8;
constexpr std::int32_t kSectionEntrySize = 78;
constexpr std::int32_t kPageRecordSize = 30;
// Drawing zones.
constexpr std::int32_t kObjectCount = 0;
constexpr std::int32_t kObjectList = 34;
constexpr std::int32_t kObjectsStart = 84;
constexpr std::int32_t kObjectSize = 46;
constexpr std::int32_t kObjectListEntrySize = 42;
// Lists whose entries start after a 12-byte head.
constexpr std::int32_t kListEntriesStart = 12;
}  // namespace zone

}  // namespace appleworks
