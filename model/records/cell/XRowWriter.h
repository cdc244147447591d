#pragma once
// Stores one table cell: the default cell of a row set ("DEFROW") or one of its cells ("row000"
// onward), as a new child element of the row set's "ROWSARRAY" element, holding what differs from the
// fresh cell (every cell of freshRowSet(), XRow.h): a cell is read on top of that, so it costs the storage
// what the document gave it. XRowReader.h reads it back.
//
// What one call leaves under the parent: nothing for a cell equal to the fresh one; otherwise a new
// element of the given name (a second one when the parent already has one of that name) with the keys
// that differ (kXRowTable, in table order: "XRow_attributes", "XRow_tcW", ..., "XRow_vAlign"), then
// "TCBORDERS" with the borders that differ (left, right, top, bottom, insideH, insideV) when any does, and
// "TCMAR" with the margins that differ (left, right, top, bottom) when any does.
//
// With a block, the cell's eight colours then go to the block's colour table, in the order of the cell
// record: the tints of the borders top, left, bottom, right, insideH and insideV, then the shading's tint
// and fill, whatever the line styles and pattern say (the table keeps each colour once and never the
// automatic colour). Without a block no colour is offered.
#include <cstdint>

#include "model/records/cell/XRow.h"
#include "model/storage/CStream.h"

struct XParamBlock;

// 0 when the whole cell was written and its colours offered. Otherwise the code of the failure that
// stopped it: 12 when an element or an attribute could not be made (or a colour not stored), 22 for a
// null parent, name or cell. The write stops where it failed: what was written before stays in the
// storage, and no colour is offered when the failure came before the colours. Only CFail is caught.
std::int16_t writeXRow(CStream* parent, const char* name, const XRow* cell, XParamBlock* block);
