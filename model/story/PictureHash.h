#pragma once
// A hash of a picture's bytes and shape text, for finding the pictures of a document that are the same
// picture drawn again (StoredPictures.h, the importers' picture tables). Equal pictures hash alike; a
// match is only a candidate, confirmed by comparing the bytes (samePictureBytes).
#include <cstdint>

class CPicture;

std::uint64_t pictureHash(const CPicture& picture);
// The hash of the picture bytes alone, without the shape text.
std::uint64_t pictureBytesHash(const CPicture& picture);
// Whether the two pictures hold the same bytes and the same shape text (a null block and an empty one
// alike).
bool samePictureBytes(const CPicture& a, const CPicture& b);
