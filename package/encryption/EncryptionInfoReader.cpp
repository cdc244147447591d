/*
 * Picks the reader for an encryption stream by the two 16-bit version numbers in its first four
 * bytes and hands that reader the whole stream, so the reader's offsets still count from the
 * version.
 */
#include "package/encryption/EncryptionInfoReader.h"

#include <string>

#include "package/encryption/EncryptionDamage.h"
#include "package/encryption/LittleEndianBytes.h"

namespace {

constexpr std::size_t kVersionBytes = 4;

struct Version {
    std::uint16_t major;
    std::uint16_t minor;
};

bool isStandard(Version version) {
    return (version.major == 3 || version.major == 4) && version.minor == 2;
}

bool isAgile(Version version) {
    return version.major == 4 && version.minor == 4;
}

}  // namespace

EncryptionHeader readEncryptionInfo(std::span<const std::uint8_t> info) {
    if (info.size() < kVersionBytes) raiseEncryptionDamage(EncryptionDamage::infoCutShort, __LINE__);
    // The major number comes first: 04 00 02 00 is 4.2, standard, and 04 00 04 00 is 4.4, agile.
    const Version version{littleEndian16(info, 0), littleEndian16(info, 2)};
    if (isStandard(version)) return readStandardEncryption(info);
    if (isAgile(version)) return readAgileEncryption(info);
    raiseEncryptionDamage(EncryptionDamage::unknownVersion, __LINE__,
                          std::to_string(version.major) + "." + std::to_string(version.minor));
}
