#pragma once
// The key that decrypts a protected package, derived from a password and proved by the file's verifier:
// no value when the password is not the one the package was protected with. The password is hashed as
// its UTF-16LE units, as Office hashes it. The hashing asks for Stop every few thousand rounds
// (foundation/StopPoll.h) and raises CFail kStopQuietly when it is asked for.
#include <optional>
#include <string_view>

#include "package/encryption/EncryptionHeader.h"

std::optional<EncryptionBytes> packageKeyFor(const EncryptionHeader& header, std::u16string_view password);

// The parts, one per kind.
std::optional<EncryptionBytes> standardPackageKey(const StandardEncryption& standard, std::u16string_view password);
std::optional<EncryptionBytes> agilePackageKey(const AgileEncryption& agile, std::u16string_view password);

// The built-in password Office programs protect a file with when it is protected against changes alone;
// such a file opens without anyone typing one.
inline constexpr std::u16string_view kBuiltInPassword = u"VelvetSweatshop";
