#pragma once
// Opening what a window offers on the desktop (a help page, the guide, a folder, an address) and saying
// so, by name, when it cannot be opened: the item that offered it stays usable, for the desktop may
// have an opener the next time.
#include <string>

// Opens the document, folder or address (http:, https:, file:) with the desktop's default application.
// True when the opener started; its later failure is told apart (NotOpenedNotice.h).
bool openOnTheDesktop(const std::u16string& pathOrAddress);

// Tells that the desktop has nothing to open the item with, naming it.
void tellNothingToOpenWith(const std::u16string& pathOrAddress);

// Opens the item, and tells by name when it cannot be opened. True when it opened.
bool openOrTellNotOpened(const std::u16string& pathOrAddress);
