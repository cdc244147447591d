/*
 * Streams an encrypted package into a target file through one reused buffer. A run checks the
 * stream's size, then the stated package size, sets up the HMAC if the header carries one, and
 * loops over read, hash, decrypt and write before it compares the HMAC. The order matters: later
 * steps subtract the 8-byte size field and cast offsets to 32 bits on the strength of the earlier
 * checks, and the HMAC must see each piece before it is decrypted in place.
 */
#include "package/encryption/PackageDecryption.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/files/CFile.h"
#include "package/encryption/AesCipher.h"
#include "package/encryption/EncryptionDamage.h"
#include "package/encryption/LittleEndianBytes.h"

namespace {

constexpr std::size_t kSizeBytes = 8;
// A piece must stay a whole number of segments, because decrypt starts a new vector at the first
// byte it is given.
constexpr std::size_t kSegmentBytes = 4096;
// Sixteen segments a read: few enough calls for the whole stream, little enough memory.
constexpr std::size_t kPieceBytes = 16 * kSegmentBytes;
// Files are read at 32-bit offsets.
constexpr std::uint64_t kMostStreamBytes = INT32_MAX;
constexpr std::array<std::uint8_t, 8> kHmacKeyBlock = {0x5f, 0xb2, 0xad, 0x01, 0x0c, 0xb9, 0xe1, 0xf6};
constexpr std::array<std::uint8_t, 8> kHmacValueBlock = {0xa0, 0x67, 0x7f, 0x02, 0xb2, 0x2c, 0x84, 0x33};

// Rounds up to whole blocks: with 16-byte blocks 17 gives 32, while 32 and 0 stay as they are.
std::uint64_t wholeBlocks(std::uint64_t bytes) {
    return (bytes + AesCipher::kBlockBytes - 1) / AesCipher::kBlockBytes * AesCipher::kBlockBytes;
}

// An agile initial vector: the hash of the package key's salt and a block key (a segment's index, or
// the integrity values' keys), cut to a block.
EncryptionBytes agileIv(const AgileKeyParameters& keyData, std::span<const std::uint8_t> blockKey) {
    EncryptionBytes iv = digestOf(keyData.hash, {keyData.salt, blockKey});
    iv.resize(keyData.blockBytes, 0x36);
    return iv;
}

// Works on a copy because the chained decryption overwrites its input. The cut drops the block
// padding: a 20-byte SHA-1 digest stored in 32 bytes loses the last 12.
EncryptionBytes decryptedIntegrityValue(const AgileEncryption& agile, const AesCipher& cipher,
                                        const EncryptionBytes& encrypted, std::span<const std::uint8_t> blockKey) {
    EncryptionBytes value = encrypted;
    cipher.decryptChained(agileIv(agile.keyData, blockKey), value);
    value.resize(digestSize(agile.keyData.hash));
    return value;
}

// The stream's bytes in pieces, each decrypted in place and written, with the HMAC fed the bytes as read.
class PackageDecryptor {
public:
    PackageDecryptor(const EncryptionHeader& header, const EncryptionBytes& key, CFile& encrypted, CFile& target)
        : header(header), cipher(key), encrypted(encrypted), target(target) {}

    void run() {
        const std::uint64_t streamBytes = streamSize();
        const std::uint64_t packageBytes = statedSize(streamBytes);
        startIntegrityCheck();
        std::vector<std::uint8_t> piece(kPieceBytes);
        const std::uint64_t encryptedBytes = wholeBlocks(packageBytes);
        // The stream's padding past the package is read for the integrity check alone.
        const std::uint64_t readBytes = hmac ? streamBytes - kSizeBytes : encryptedBytes;
        // The step is the size the piece was just resized to, so offsets stay multiples of 65536
        // up to the last piece: 70000 bytes are read as 65536 and then 4464.
        for (std::uint64_t done = 0; done < readBytes; done += piece.size()) {
            raiseIfStopRequested(__LINE__, unit::kEncryptedImport);
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, readBytes - done));
            piece.resize(count);
            throwIfError(encrypted.read(piece.data(), static_cast<std::int32_t>(count), kFromStart,
                                        static_cast<std::int32_t>(kSizeBytes + done)),
                         __LINE__, unit::kEncryptedImport);
            if (hmac) hmac->add(piece);
            if (done >= encryptedBytes) continue;
            // Where the package ends, decryption needs whole blocks but the file must not get the
            // padding: a 5000-byte package has 5008 bytes decrypted and 5000 written.
            const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(count, encryptedBytes - done));
            decrypt(std::span(piece).first(kept), done);
            const std::size_t written = static_cast<std::size_t>(std::min<std::uint64_t>(kept, packageBytes - done));
            throwIfError(target.write(piece.data(), static_cast<std::int32_t>(written), kFromStart,
                                      static_cast<std::int32_t>(done)),
                         __LINE__, unit::kEncryptedImport);
        }
        // A mismatch is raised only after the last write, so the target then already holds the
        // whole decrypted package.
        finishIntegrityCheck();
    }

private:
    // The lower bound keeps streamBytes - kSizeBytes from wrapping below zero; the upper one lets
    // every offset and count in the loop fit the 32-bit casts.
    std::uint64_t streamSize() {
        std::uint64_t bytes = 0;
        throwIfError(encrypted.getFullSize(bytes), __LINE__, unit::kEncryptedImport);
        if (bytes < kSizeBytes) raiseEncryptionDamage(EncryptionDamage::packageCutShort, __LINE__);
        if (bytes > kMostStreamBytes) raiseEncryptionDamage(EncryptionDamage::packageTooLarge, __LINE__, std::to_string(bytes));
        return bytes;
    }

    // The rounded size is tested too: a 5008-byte stream holds 5000 bytes after the size field, so
    // a stated 5000 passes the first test but needs 5008 and is refused.
    std::uint64_t statedSize(std::uint64_t streamBytes) {
        std::array<std::uint8_t, kSizeBytes> size{};
        throwIfError(encrypted.read(size.data(), kSizeBytes, kFromStart, 0), __LINE__, unit::kEncryptedImport);
        const std::uint64_t stated = littleEndian64(size, 0);
        // Checked before the rounding, which would wrap for a size near 2^64.
        if (stated > streamBytes - kSizeBytes || wholeBlocks(stated) > streamBytes - kSizeBytes)
            raiseEncryptionDamage(EncryptionDamage::sizePastStream, __LINE__, std::to_string(stated));
        return stated;
    }

    // The offset counts from the first encrypted byte, not from the start of the stream. Standard
    // encryption has no chaining, so it needs no offset.
    void decrypt(std::span<std::uint8_t> bytes, std::uint64_t offset) const {
        const auto* agile = std::get_if<AgileEncryption>(&header);
        if (agile == nullptr) {
            cipher.decryptBlocks(bytes);
            return;
        }
        // Pieces start on segment boundaries, so each segment is decrypted whole from its own vector.
        for (std::size_t at = 0; at < bytes.size(); at += kSegmentBytes) {
            std::uint8_t index[4];
            // The index runs on across pieces: the piece at offset 65536 starts with segment 16.
            putLittleEndian32(static_cast<std::uint32_t>((offset + at) / kSegmentBytes), index);
            cipher.decryptChained(agileIv(agile->keyData, index),
                                  bytes.subspan(at, std::min(kSegmentBytes, bytes.size() - at)));
        }
    }

    // Leaves hmac empty when there is nothing to check, and the rest of the run takes that as its
    // sign. The size field is hashed here because the loop starts reading after it.
    void startIntegrityCheck() {
        const auto* agile = std::get_if<AgileEncryption>(&header);
        if (agile == nullptr || !agile->checksIntegrity()) return;
        const EncryptionBytes key = decryptedIntegrityValue(*agile, cipher, agile->encryptedHmacKey, kHmacKeyBlock);
        hmac.emplace(agile->keyData.hash, key);
        std::array<std::uint8_t, kSizeBytes> size{};
        throwIfError(encrypted.read(size.data(), kSizeBytes, kFromStart, 0), __LINE__, unit::kEncryptedImport);
        hmac->add(size);
    }

    void finishIntegrityCheck() {
        if (!hmac) return;
        // Cannot fail: hmac is set only for an agile header.
        const auto& agile = std::get<AgileEncryption>(header);
        if (hmac->result() != decryptedIntegrityValue(agile, cipher, agile.encryptedHmacValue, kHmacValueBlock))
            raiseEncryptionDamage(EncryptionDamage::integrityFailed, __LINE__);
    }

    const EncryptionHeader& header;
    const AesCipher cipher;
    CFile& encrypted;
    CFile& target;
    std::optional<PackageHmac> hmac;
};

}  // namespace

void decryptPackage(const EncryptionHeader& header, const EncryptionBytes& key, CFile& encrypted, CFile& target) {
    PackageDecryptor(header, key, encrypted, target).run();
}
