#pragma once
// The codes a package's reading fails with where no code of its own says more (CUnzipper.h has those),
// and those a member's data raises as it is read (ZipMemberData.h), which CUnzipper answers by the same
// numbers: the numbers the program has always told them by, in messages, logs and tests.
#include <cstdint>

namespace zipfailure {
constexpr std::int16_t kReadFailed = -1;       // the package's file could not be read
constexpr std::int16_t kNoSuchMember = -100;   // the directory, walked whole, holds no such part
constexpr std::int16_t kDamaged = -103;        // a header that is not where, or not what, the directory says
constexpr std::int16_t kChecksumDiffers = -105;  // the data does not match its checksum
// A member whose local header states other sizes than its directory entry: which of the two is true is
// unknown, so none of its data is trusted.
constexpr std::int16_t kHeadersDisagree = -115;
// A member whose local header, where its directory entry points, names another member (a crafted
// package, or one read at shifted offsets): none of the data there is this member's.
constexpr std::int16_t kLocalHeaderNamesAnother = -116;
}  // namespace zipfailure
