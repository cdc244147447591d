#pragma once
// The media types of the documents the program registers itself for with the desktop.

namespace apptest {

inline constexpr const char* kWordType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
inline constexpr const char* kSheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

}  // namespace apptest
