#pragma once
// An embedded plain-text document: its lines, one paragraph each (a line ends at CR LF, LF or CR). Its
// bytes are taken in the encoding its byte order mark says (UTF-8, UTF-16 of either byte order), else in
// the charset its content type names ("text/plain; charset=windows-1251"), else as UTF-8; a charset the
// system does not know is read as UTF-8 too. Bytes that are not UTF-8 where UTF-8 is read become U+FFFD.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The lines as UTF-8; charset may be empty.
std::vector<std::string> textChunkLines(std::span<const std::uint8_t> bytes, const std::string& charset);
