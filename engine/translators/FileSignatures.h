#pragma once
// The first bytes that tell a file's kind: one table, read by the kind detection (the importers' content
// signatures) and by the message that tells what a file named as a package really is.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/translators/TranslatorDescriptor.h"
#include "package/compound/CompoundFileFormat.h"

enum class SignedKind : std::uint8_t { kZipPackage, kCompoundFile, kRtf, kPdf };

namespace filesignature {
// Every zip record begins "PK" (a local file header, an empty archive's end record, a split archive's marker).
constexpr std::uint8_t kZip[] = {'P', 'K'};
constexpr std::uint8_t kRtf[] = {'{', '\\', 'r', 't', 'f'};
constexpr std::uint8_t kPdf[] = {'%', 'P', 'D', 'F', '-'};

struct Row {
    SignedKind kind;
    std::span<const std::uint8_t> bytes;  // at the start of the file
};

constexpr Row kRows[] = {
    {SignedKind::kZipPackage, kZip},
    {SignedKind::kCompoundFile, compound::kSignature},
    {SignedKind::kRtf, kRtf},
    {SignedKind::kPdf, kPdf},
};
}  // namespace filesignature

constexpr std::span<const std::uint8_t> signatureOf(SignedKind kind) {
    for (const filesignature::Row& row : filesignature::kRows)
        if (row.kind == kind) return row.bytes;
    return {};
}

// The signature as the detection's test of a file's first bytes.
constexpr ContentSignature contentSignatureOf(SignedKind kind) {
    const std::span<const std::uint8_t> bytes = signatureOf(kind);
    static_assert(sizeof compound::kSignature <= kMaxSignatureBytes);
    ContentSignature signature{static_cast<std::uint32_t>(bytes.size()), 0, {}};
    for (std::size_t i = 0; i < bytes.size() && i < kMaxSignatureBytes; ++i) signature.bytes[i] = bytes[i];
    return signature;
}

// Whether the bytes read from the start of a file begin with the kind's signature.
constexpr bool startsWithSignature(std::span<const std::uint8_t> start, SignedKind kind) {
    const std::span<const std::uint8_t> bytes = signatureOf(kind);
    if (start.size() < bytes.size()) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (start[i] != bytes[i]) return false;
    return true;
}
