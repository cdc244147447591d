#pragma once
// A style as read from its packed form (PackedRecord): a plain copy of the record that was packed, its
// sub-style pointers those of the packed record (never released through the copy), kept alive while
// a caller holds it.
#include <memory>

#include "model/tables/XStyle.h"

class PackedRecord;

using StyleRecord = std::shared_ptr<const XStyle>;

// The style the packed form holds; lacking memory raises CFail 12 in unit "BCommon". A form packed from
// no style reads as a style of zeros.
StyleRecord unpackStyleRecord(const PackedRecord& packed);
// The record shared without being owned: for a record that outlives every holder of the answer.
StyleRecord borrowStyleRecord(const XStyle& record);
