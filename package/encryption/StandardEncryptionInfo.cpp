// The binary header of standard encryption: after the version, flags and the header's size, the header
// (flags, algorithm ids, key size, provider, provider name) and then the verifier (salt, encrypted
// verifier, encrypted verifier hash). Only AES with SHA-1, in CryptoAPI form, is written by Office.
#include <string>

#include "package/encryption/AesCipher.h"
#include "package/encryption/EncryptionDamage.h"
#include "package/encryption/EncryptionInfoReader.h"
#include "package/encryption/LittleEndianBytes.h"

namespace {

constexpr std::size_t kHeaderSizeAt = 8;
constexpr std::size_t kHeaderAt = 12;
// flags, sizeExtra, algID, algIDHash, keySize, providerType, two reserved words.
constexpr std::size_t kFixedHeaderBytes = 32;
constexpr std::uint32_t kCryptoApiFlag = 0x04;
constexpr std::uint32_t kExternalFlag = 0x10;
constexpr std::uint32_t kAesFlag = 0x20;
constexpr std::uint32_t kSha1Id = 0x8004;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kVerifierBytes = 16;
constexpr std::size_t kSha1Bytes = 20;
constexpr std::size_t kVerifierHashBytes = 32;  // the SHA-1 padded to whole AES blocks
constexpr std::size_t kVerifierTotalBytes = 4 + kSaltBytes + kVerifierBytes + 4 + kVerifierHashBytes;

struct AesId {
    std::uint32_t algorithm;
    std::uint32_t keyBits;
};
constexpr AesId kAesIds[] = {{0x660E, 128}, {0x660F, 192}, {0x6610, 256}};

// The key size the algorithm id stands for; 0 for an id that is no AES. An id of 0 leaves the choice to
// the key size.
std::uint32_t keyBitsOf(std::uint32_t algorithm, std::uint32_t statedBits) {
    if (algorithm == 0) return statedBits;
    for (const AesId& id : kAesIds)
        if (id.algorithm == algorithm) return id.keyBits;
    return 0;
}

std::string hexOf(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    return text;
}

void checkCipher(std::span<const std::uint8_t> header) {
    const std::uint32_t flags = littleEndian32(header, 0);
    const std::uint32_t algorithm = littleEndian32(header, 8);
    const std::uint32_t hashId = littleEndian32(header, 12);
    const std::uint32_t keyBits = littleEndian32(header, 16);
    if ((flags & (kCryptoApiFlag | kAesFlag)) != (kCryptoApiFlag | kAesFlag) || (flags & kExternalFlag) != 0)
        raiseEncryptionDamage(EncryptionDamage::unusableCipher, __LINE__, "flags " + hexOf(flags));
    if (hashId != 0 && hashId != kSha1Id) raiseEncryptionDamage(EncryptionDamage::unusableCipher, __LINE__, "hash " + hexOf(hashId));
    if (keyBitsOf(algorithm, keyBits) != keyBits || !AesCipher::takesKeyOf(keyBits / 8) || keyBits % 8 != 0)
        raiseEncryptionDamage(EncryptionDamage::unusableCipher, __LINE__,
                              "cipher " + hexOf(algorithm) + ", " + std::to_string(keyBits) + "-bit key");
}

}  // namespace

StandardEncryption readStandardEncryption(std::span<const std::uint8_t> info) {
    if (info.size() < kHeaderAt) raiseEncryptionDamage(EncryptionDamage::infoCutShort, __LINE__);
    const std::uint64_t headerBytes = littleEndian32(info, kHeaderSizeAt);
    if (headerBytes < kFixedHeaderBytes || headerBytes + kVerifierTotalBytes > info.size() - kHeaderAt)
        raiseEncryptionDamage(EncryptionDamage::infoCutShort, __LINE__);
    const std::span<const std::uint8_t> header = info.subspan(kHeaderAt, headerBytes);
    checkCipher(header);

    const std::span<const std::uint8_t> verifier = info.subspan(kHeaderAt + headerBytes, kVerifierTotalBytes);
    const std::uint32_t saltBytes = littleEndian32(verifier, 0);
    const std::uint32_t hashBytes = littleEndian32(verifier, 4 + kSaltBytes + kVerifierBytes);
    if (saltBytes != kSaltBytes || hashBytes != kSha1Bytes)
        raiseEncryptionDamage(EncryptionDamage::unusableCipher, __LINE__,
                              std::to_string(saltBytes) + "-byte salt, " + std::to_string(hashBytes) + "-byte verifier hash");

    StandardEncryption standard;
    standard.keyBytes = littleEndian32(header, 16) / 8;
    const auto bytesAt = [&](std::size_t offset, std::size_t count) {
        const std::span<const std::uint8_t> piece = verifier.subspan(offset, count);
        return EncryptionBytes(piece.begin(), piece.end());
    };
    standard.salt = bytesAt(4, kSaltBytes);
    standard.encryptedVerifier = bytesAt(4 + kSaltBytes, kVerifierBytes);
    standard.encryptedVerifierHash = bytesAt(8 + kSaltBytes + kVerifierBytes, kVerifierHashBytes);
    return standard;
}
