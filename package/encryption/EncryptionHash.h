#pragma once
// The hash functions an encrypted Office package names (SHA-1 to SHA-512), over nettle's generic hash
// interface: one road for every algorithm, chosen by name from the file. Keys and verifiers are hashed
// whole; a package's integrity code is computed as its stream is read (PackageHmac).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct nettle_hash;

enum class HashAlgorithm : std::uint8_t { sha1, sha256, sha384, sha512 };

// The algorithm of the name the file gives ("SHA1", "SHA512"); no value for any other.
std::optional<HashAlgorithm> hashAlgorithmNamed(std::string_view name);
// The size of the algorithm's digest in bytes: 20, 32, 48 or 64.
std::size_t digestSize(HashAlgorithm algorithm);
// The digest of the pieces, one after the other.
std::vector<std::uint8_t> digestOf(HashAlgorithm algorithm, std::initializer_list<std::span<const std::uint8_t>> pieces);

// An HMAC over bytes given piece by piece.
class PackageHmac {
public:
    PackageHmac(HashAlgorithm algorithm, std::span<const std::uint8_t> key);
    void add(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> result();

private:
    const nettle_hash* hash;
    // The outer, inner and running states, each of the hash's context size.
    std::vector<std::uint64_t> outer, inner, state;
};
