#pragma once
// An address as a message shows it: its percent-escapes decoded, so that a person reads the names it
// leads to ("file:///home/ann/My%20notes.html" is shown as "file:///home/ann/My notes.html"). What the
// decoding yields is then shown as every name is ('%h', ShownFileName.h): a decoded line break or a
// byte that is not UTF-8 is escaped there. Only an address ("scheme://...") is decoded; a path keeps a
// '%' of its name as it is, and "%00" stays, since a message ends at a 0. The address handed to the
// desktop stays as it was.
#include <string>
#include <string_view>

std::string shownAddress(std::string_view pathOrAddress);
