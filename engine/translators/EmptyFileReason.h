#pragma once
// A file of no bytes at all is no document of any kind: the person is told it is empty, which is what
// went wrong (a copy or a save that never wrote it), rather than that its kind is unknown or its package
// damaged.
#include <string>

struct FileSpec;

// "it is empty: ..." for a file that holds no bytes; empty for any other file, a folder, or a file that
// cannot be opened (its own failure tells why).
std::u16string emptyFileReason(const FileSpec& file);
