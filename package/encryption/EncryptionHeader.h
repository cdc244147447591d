#pragma once
// What the "EncryptionInfo" stream of a protected Office package says of its encryption, read by
// EncryptionInfoReader.h. Two kinds are written:
//
//   standard  version 3.2 or 4.2: a binary header; AES in ECB with a 128-, 192- or 256-bit key derived by
//             SHA-1 in 50,000 rounds; a verifier (16 random bytes and their SHA-1, both encrypted) tells
//             whether a password is the one.
//   agile     version 4.4: an XML description. The package's own key (keyData) is random, encrypted
//             under a key derived from the password (the password key encryptor) by the named hash in
//             spinCount rounds; AES in CBC over 4096-byte segments, each with its own initial vector;
//             a verifier likewise; an HMAC of the encrypted stream (dataIntegrity) where present.
#include <cstdint>
#include <variant>
#include <vector>

#include "package/encryption/EncryptionHash.h"

using EncryptionBytes = std::vector<std::uint8_t>;

struct StandardEncryption {
    std::uint32_t keyBytes = 16;  // 16, 24 or 32
    EncryptionBytes salt;         // 16 bytes
    EncryptionBytes encryptedVerifier;      // 16 bytes
    EncryptionBytes encryptedVerifierHash;  // 32 bytes: the SHA-1 of the verifier, padded to whole blocks
};

// The package key's parameters (keyData), and those of the password key encryptor (encryptedKey).
struct AgileKeyParameters {
    HashAlgorithm hash = HashAlgorithm::sha1;
    std::uint32_t keyBytes = 16;    // 16, 24 or 32
    std::uint32_t blockBytes = 16;  // always AES's 16
    EncryptionBytes salt;
};

struct AgileEncryption {
    AgileKeyParameters keyData;
    AgileKeyParameters passwordKey;
    std::uint32_t spinCount = 0;
    EncryptionBytes encryptedVerifierHashInput;
    EncryptionBytes encryptedVerifierHashValue;
    EncryptionBytes encryptedKeyValue;
    // Empty when the file carries no integrity check.
    EncryptionBytes encryptedHmacKey;
    EncryptionBytes encryptedHmacValue;

    bool checksIntegrity() const { return !encryptedHmacKey.empty() && !encryptedHmacValue.empty(); }
};

using EncryptionHeader = std::variant<StandardEncryption, AgileEncryption>;
