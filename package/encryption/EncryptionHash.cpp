/*
 * Maps hash names and enum values to nettle's hash descriptions through one table, and runs
 * digests and HMACs over whichever is chosen. Context and digest sizes come from the description,
 * so the code has no branch per algorithm. A PackageHmac takes its key at construction, then any
 * number of add calls, then result.
 */
#include "package/encryption/EncryptionHash.h"

#include <nettle/hmac.h>
#include <nettle/nettle-meta.h>

namespace {

struct NamedHash {
    std::string_view name;
    HashAlgorithm algorithm;
    const nettle_hash* hash;
};
// Names are compared exactly: "SHA512" is found, while "sha512" and "SHA-512" are not.
const NamedHash kHashes[] = {
    {"SHA1", HashAlgorithm::sha1, &nettle_sha1},
    {"SHA256", HashAlgorithm::sha256, &nettle_sha256},
    {"SHA384", HashAlgorithm::sha384, &nettle_sha384},
    {"SHA512", HashAlgorithm::sha512, &nettle_sha512},
};

const nettle_hash* nettleHashOf(HashAlgorithm algorithm) {
    for (const NamedHash& named : kHashes)
        if (named.algorithm == algorithm) return named.hash;
    return &nettle_sha1;
}

// A context of the hash's size, held in 8-byte units so that nettle's contexts are aligned.
std::vector<std::uint64_t> contextFor(const nettle_hash* hash) {
    return std::vector<std::uint64_t>((hash->context_size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
}

}  // namespace

std::optional<HashAlgorithm> hashAlgorithmNamed(std::string_view name) {
    for (const NamedHash& named : kHashes)
        if (named.name == name) return named.algorithm;
    return std::nullopt;
}

std::size_t digestSize(HashAlgorithm algorithm) {
    return nettleHashOf(algorithm)->digest_size;
}

std::vector<std::uint8_t> digestOf(HashAlgorithm algorithm, std::initializer_list<std::span<const std::uint8_t>> pieces) {
    const nettle_hash* hash = nettleHashOf(algorithm);
    std::vector<std::uint64_t> context = contextFor(hash);
    hash->init(context.data());
    // Feeding the pieces in turn gives the digest of their concatenation without joining them in
    // memory, so their order matters.
    for (std::span<const std::uint8_t> piece : pieces) hash->update(context.data(), piece.size(), piece.data());
    std::vector<std::uint8_t> digest(hash->digest_size);
    hash->digest(context.data(), digest.size(), digest.data());
    return digest;
}

// The initialisers of outer, inner and state read hash, which works because hash is declared first
// in the class; that order must be kept.
PackageHmac::PackageHmac(HashAlgorithm algorithm, std::span<const std::uint8_t> key)
    : hash(nettleHashOf(algorithm)), outer(contextFor(hash)), inner(contextFor(hash)), state(contextFor(hash)) {
    hmac_set_key(outer.data(), inner.data(), state.data(), hash, key.size(), key.data());
}

void PackageHmac::add(std::span<const std::uint8_t> bytes) {
    hmac_update(state.data(), hash, bytes.size(), bytes.data());
}

std::vector<std::uint8_t> PackageHmac::result() {
    std::vector<std::uint8_t> code(hash->digest_size);
    // hmac_digest also resets the running state to the start of a new message under the same key,
    // so a second result() without further add calls would give the code of empty input.
    hmac_digest(outer.data(), inner.data(), state.data(), hash, code.size(), code.data());
    return code;
}
