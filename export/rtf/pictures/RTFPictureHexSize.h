#pragma once
// The bytes a picture's data adds to an RTF file each time it is drawn: its data in hexadecimal, two
// digits a byte, in lines of 65 bytes (CRTFFilePicture.cpp writes them). RTF has no way to draw one
// picture twice, so a picture drawn four hundred times is written four hundred times: a writer told its
// drawings beforehand can refuse a file past its size limit before writing gigabytes of it.
#include <cstdint>

class CPicture;

// The hexadecimal bytes the picture group of a plain picture holds; 0 for a drawing's shape and for a
// picture the writer leaves out. Never more than the group writes: the group's words are not counted.
// Lack of memory (re-encoding a picture as PNG) raises CFail 12.
std::uint64_t rtfPictureHexBytes(const CPicture& picture);
