/*
 * Turns a password into the package key in the way the header's kind asks for. Both ways spin a
 * salted password hash through many rounds, derive AES keys from it and decrypt the stored
 * verifier pair; a key is returned only if the hash of the first half matches the second. Standard
 * encryption uses the derived key on the package itself, while agile encryption uses its derived
 * keys only to unwrap a stored one.
 */
#include "package/encryption/PackageKey.h"

#include <algorithm>
#include <array>

#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "package/encryption/AesCipher.h"
#include "package/encryption/LittleEndianBytes.h"

namespace {

// The count is fixed here, not taken from the header; another value would derive other keys and
// turn down the right password.
constexpr std::uint32_t kStandardSpins = 50000;
// A file may ask for ten million rounds, about ten seconds of hashing: Stop is asked for this often.
constexpr std::uint32_t kRoundsBetweenStopPolls = 4096;
constexpr std::size_t kHmacPadBytes = 64;
// The block keys that make one password hash into the keys of the verifier's two halves and of the
// package key.
constexpr std::array<std::uint8_t, 8> kVerifierInputBlock = {0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
constexpr std::array<std::uint8_t, 8> kVerifierValueBlock = {0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
constexpr std::array<std::uint8_t, 8> kKeyValueBlock = {0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};

// Writes the low byte first whatever the host's byte order: "A" becomes 41 00, with no terminator.
EncryptionBytes passwordBytes(std::u16string_view password) {
    EncryptionBytes bytes;
    bytes.reserve(password.size() * 2);
    for (const char16_t unit : password) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// H0 = H(salt + password); Hn = H(n-1 as 4 bytes + Hn-1), spins times.
EncryptionBytes spunHash(HashAlgorithm hash, const EncryptionBytes& salt, std::u16string_view password,
                         std::uint32_t spins) {
    EncryptionBytes value = digestOf(hash, {salt, passwordBytes(password)});
    for (std::uint32_t round = 0; round < spins; ++round) {
        // Round 0 asks as well, so a Stop is seen before any spinning; 50000 rounds ask 13 times.
        if (round % kRoundsBetweenStopPolls == 0) raiseIfStopRequested(__LINE__, unit::kEncryptedImport);
        std::uint8_t counter[4];
        putLittleEndian32(round, counter);
        value = digestOf(hash, {counter, value});
    }
    return value;
}

// Cut to size, or filled out with 0x36 bytes.
EncryptionBytes sizedTo(EncryptionBytes bytes, std::size_t size) {
    bytes.resize(size, 0x36);
    return bytes;
}

EncryptionBytes decrypted(const EncryptionBytes& key, std::span<const std::uint8_t> iv, EncryptionBytes bytes) {
    AesCipher(key).decryptChained(iv, bytes);
    return bytes;
}

// Compares only the expected length, since a decrypted hash carries block padding: 32 bytes
// against a 20-byte SHA-1. The size test comes first to keep the comparison inside a shorter
// value.
bool startsAlike(const EncryptionBytes& value, const EncryptionBytes& expected) {
    return value.size() >= expected.size() && std::equal(expected.begin(), expected.end(), value.begin());
}

// The standard key: the final hash stretched as CryptoAPI derives a key from it, two SHA-1s of it
// mixed with 0x36 and 0x5C pads.
EncryptionBytes standardKeyOf(const EncryptionBytes& finalHash, std::size_t keyBytes) {
    EncryptionBytes inner(kHmacPadBytes, 0x36), outer(kHmacPadBytes, 0x5C);
    for (std::size_t i = 0; i < finalHash.size(); ++i) {
        inner[i] ^= finalHash[i];
        outer[i] ^= finalHash[i];
    }
    EncryptionBytes derived = digestOf(HashAlgorithm::sha1, {inner});
    const EncryptionBytes second = digestOf(HashAlgorithm::sha1, {outer});
    derived.insert(derived.end(), second.begin(), second.end());
    // The two digests give 40 bytes: a 16-byte key comes from the first alone, a 32-byte key takes
    // all 20 of the first and 12 of the second.
    return sizedTo(derived, keyBytes);
}

}  // namespace

std::optional<EncryptionBytes> standardPackageKey(const StandardEncryption& standard, std::u16string_view password) {
    const EncryptionBytes spun = spunHash(HashAlgorithm::sha1, standard.salt, password, kStandardSpins);
    const std::uint8_t block[4] = {0, 0, 0, 0};
    const EncryptionBytes key = standardKeyOf(digestOf(HashAlgorithm::sha1, {spun, block}), standard.keyBytes);

    const AesCipher cipher(key);
    EncryptionBytes verifier = standard.encryptedVerifier;
    EncryptionBytes verifierHash = standard.encryptedVerifierHash;
    cipher.decryptBlocks(verifier);
    cipher.decryptBlocks(verifierHash);
    // A mismatch means a wrong password, so it is answered with no value and not raised as damage.
    if (!startsAlike(verifierHash, digestOf(HashAlgorithm::sha1, {verifier}))) return std::nullopt;
    return key;
}

std::optional<EncryptionBytes> agilePackageKey(const AgileEncryption& agile, std::u16string_view password) {
    const AgileKeyParameters& parameters = agile.passwordKey;
    const EncryptionBytes spun = spunHash(parameters.hash, parameters.salt, password, agile.spinCount);
    // The slow spun hash is made once; each block key then costs one more digest to give a
    // separate AES key.
    const auto keyFor = [&](std::span<const std::uint8_t> block) {
        return sizedTo(digestOf(parameters.hash, {spun, block}), parameters.keyBytes);
    };
    const EncryptionBytes iv = sizedTo(parameters.salt, parameters.blockBytes);

    EncryptionBytes input = decrypted(keyFor(kVerifierInputBlock), iv, agile.encryptedVerifierHashInput);
    // The padding must go before hashing, because the stored hash covers only as many bytes as the
    // salt has.
    input.resize(parameters.salt.size());
    const EncryptionBytes value = decrypted(keyFor(kVerifierValueBlock), iv, agile.encryptedVerifierHashValue);
    if (!startsAlike(value, digestOf(parameters.hash, {input}))) return std::nullopt;

    EncryptionBytes key = decrypted(keyFor(kKeyValueBlock), iv, agile.encryptedKeyValue);
    // Cut to the size the package data's cipher states, which is held apart from the size of the
    // keys derived from the password.
    key.resize(agile.keyData.keyBytes);
    return key;
}

std::optional<EncryptionBytes> packageKeyFor(const EncryptionHeader& header, std::u16string_view password) {
    if (const auto* standard = std::get_if<StandardEncryption>(&header)) return standardPackageKey(*standard, password);
    return agilePackageKey(std::get<AgileEncryption>(header), password);
}
