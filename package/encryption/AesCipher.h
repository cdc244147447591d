#pragma once
// AES decryption with a key of 16, 24 or 32 bytes, over nettle: block by block (ECB, as standard
// encryption uses it) or chained from an initial vector (CBC, as agile encryption does). Lengths are whole
// blocks of 16 bytes; the caller cuts what it has to a whole number of them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct nettle_cipher;

class AesCipher {
public:
    static constexpr std::size_t kBlockBytes = 16;

    // Whether a key of this many bytes is an AES key.
    static bool takesKeyOf(std::size_t bytes);
    // key: 16, 24 or 32 bytes (takesKeyOf).
    explicit AesCipher(std::span<const std::uint8_t> key);

    // In place; bytes.size() a multiple of kBlockBytes.
    void decryptBlocks(std::span<std::uint8_t> bytes) const;
    // In place, chained from iv (kBlockBytes of it); bytes.size() a multiple of kBlockBytes.
    void decryptChained(std::span<const std::uint8_t> iv, std::span<std::uint8_t> bytes) const;

private:
    const nettle_cipher* cipher;
    std::vector<std::uint64_t> context;  // the cipher's context, aligned
};
