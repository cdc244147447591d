/*
 * Picks nettle's AES variant by key length, expands the key once in the constructor, and then
 * decrypts buffers in place with that one schedule. Decryption leaves the expanded key unchanged,
 * so one object serves many calls.
 */
#include "package/encryption/AesCipher.h"

#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>

#include <algorithm>
#include <array>

namespace {

const nettle_cipher* aesOfKeySize(std::size_t bytes) {
    switch (bytes) {
        case 16: return &nettle_aes128;
        case 24: return &nettle_aes192;
        case 32: return &nettle_aes256;
        default: return nullptr;
    }
}

}  // namespace

bool AesCipher::takesKeyOf(std::size_t bytes) {
    return aesOfKeySize(bytes) != nullptr;
}

AesCipher::AesCipher(std::span<const std::uint8_t> key) : cipher(aesOfKeySize(key.size())) {
    // The caller checks the size; a wrong one still never reads past the key.
    if (cipher == nullptr) cipher = &nettle_aes128;
    std::array<std::uint8_t, 32> sized{};
    std::copy_n(key.begin(), std::min(key.size(), std::size_t{cipher->key_size}), sized.begin());
    // The byte count is rounded up to whole 8-byte units: a context of 244 bytes takes (244 + 7) /
    // 8 = 31 units, or 248 bytes.
    context.resize((cipher->context_size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    cipher->set_decrypt_key(context.data(), sized.data());
}

void AesCipher::decryptBlocks(std::span<std::uint8_t> bytes) const {
    const std::size_t whole = bytes.size() - bytes.size() % kBlockBytes;
    cipher->decrypt(context.data(), whole, bytes.data(), bytes.data());
}

void AesCipher::decryptChained(std::span<const std::uint8_t> iv, std::span<std::uint8_t> bytes) const {
    // cbc_decrypt overwrites its vector with the last ciphertext block, so it works on a copy: the
    // caller's iv stays as it was and each call starts a new chain.
    std::array<std::uint8_t, kBlockBytes> chain{};
    std::copy_n(iv.begin(), std::min(iv.size(), chain.size()), chain.begin());
    const std::size_t whole = bytes.size() - bytes.size() % kBlockBytes;
    cbc_decrypt(context.data(), cipher->decrypt, kBlockBytes, chain.data(), whole, bytes.data(), bytes.data());
}
