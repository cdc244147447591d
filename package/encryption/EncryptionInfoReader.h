#pragma once
// Reads the "EncryptionInfo" stream of a protected Office package: its version decides the kind
// (3.2 and 4.2 standard, 4.4 agile: EncryptionHeader.h), and every size and name in it is checked before
// it is used, so that what reaches the key derivation and the decryption needs no further check. A stream
// that cannot be read raises its EncryptionDamage (EncryptionDamage.h).
#include <cstdint>
#include <span>

#include "package/encryption/EncryptionHeader.h"

EncryptionHeader readEncryptionInfo(std::span<const std::uint8_t> info);

// The parts of the reader, one per kind; `info` is the whole stream, version included.
StandardEncryption readStandardEncryption(std::span<const std::uint8_t> info);
AgileEncryption readAgileEncryption(std::span<const std::uint8_t> info);
