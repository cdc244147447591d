#pragma once
// The marker that names a text box in a picture's shape text (CPicture.h): " UUTT8SS", the text box's
// name and "VV9WW". The picture translators write it where a drawing holds a text box; the RTF writer
// puts the text box's content in its place, and the export engine finds by it the text boxes it gives
// in place to the writers that do not place them. A marker without its end marks nothing.
#include <string_view>

inline constexpr std::string_view kTextBoxMarkerStart = "UUTT8SS";
inline constexpr std::string_view kTextBoxMarkerEnd = "VV9WW";
