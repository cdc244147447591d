#pragma once
// The methods a zip entry's data may be packed with, by the number its entry states: the program unpacks
// stored and deflated data (the packing of every Office package it reads); any other method is refused
// before its data is read, and told by name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::uint16_t kStoredMethod = 0;
inline constexpr std::uint16_t kDeflatedMethod = 8;

bool isUnpackedMethod(std::uint16_t method);

// True for an entry whose data is encrypted: the general-purpose flags of its entry say so (bit 0, or
// bit 6 for the strong encryption), or its method is the one AES-encrypted entries state (99).
bool isEncryptedEntry(std::uint16_t method, std::uint16_t flags);

// "bzip2", "LZMA", "Deflate64", ...; no value for a number the zip format does not name.
std::optional<std::string_view> packingMethodName(std::uint16_t method);

// Why a part packed with a method the program does not unpack is refused, naming the part and the method:
// "it cannot be read: the part 'word/document.xml' of its package is packed with bzip2, ...", or with its
// number for a method the zip format does not name.
std::u16string packingMethodReason(const std::string& part, std::uint16_t method);
