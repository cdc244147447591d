#pragma once
// The codes a package's reading fails with where no code of its own says more (CUnzipper.h has those):
// the numbers the program has always told them by, in messages, logs and tests.
#include <cstdint>

namespace zipfailure {
constexpr std::int16_t kReadFailed = -1;       // the package's file could not be read
constexpr std::int16_t kNoSuchMember = -100;   // the directory, walked whole, holds no such part
constexpr std::int16_t kDamaged = -103;        // a header that is not where, or not what, the directory says
constexpr std::int16_t kChecksumDiffers = -105;  // the data does not match its checksum
}  // namespace zipfailure
