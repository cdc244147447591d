#pragma once
// Why a workbook fails, or leaves a sheet out, for a part it needs that its package lacks. A missing part
// is the plainest damage: the sheet, or the formats its numbers are shown in, would be gone from the
// conversion without a word. Each reason names the part (or, where no part can be named, the relationship
// id) and what the workbook needs it for.
#include <cstdint>
#include <string>

// A worksheet whose part is not in the package.
std::u16string missingSheetPartReason(const std::string& part, const std::string& sheetName);

// A sheet whose relationship id names no relationship of the workbook.
std::u16string unknownSheetRelationshipReason(const std::string& sheetName, const std::string& relationshipId);

// A sheet whose entry in the workbook names no relationship at all.
std::u16string sheetWithoutRelationshipReason(const std::string& sheetName);

// A sheet whose relationship names no part inside the package (CRelationship's mode): a link, or a target
// that climbs out of the package or does not decode. Nothing outside the package is ever read.
std::u16string sheetTargetOutsideReason(const std::string& sheetName, const std::string& relationshipId,
                                        std::int16_t mode, const std::string& target);

// The styles part the workbook's relationships name, not in the package.
std::u16string missingStylesReason(const std::string& part);

// The workbook's relationships part, which names its sheets' parts, not in the package.
std::u16string missingWorkbookRelationshipsReason(const std::string& part);
