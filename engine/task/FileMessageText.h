#pragma once
// A message about one file, with the file shown by the name it is given (the path the user typed, or its
// path from the folder they named): whole however long that name is, which a PascalWString could not
// hold, and shown as "%h" shows every name.
#include <cstdint>
#include <string>

#include "foundation/text/TextFormat.h"

// The UI string messageId, whose first value is the file ("%h"), filled with shownName and then extra (a
// reason, a format's explanation; a null text where the message has no second value).
std::u16string fileMessageText(std::uint16_t messageId, const std::u16string& shownName, const UniFormatValue& extra);
