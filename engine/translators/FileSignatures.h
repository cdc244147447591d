#pragma once
// The first bytes that tell a file's kind: one table, read by the kind detection (the importers' content
// signatures) and by the message that tells what a file named as a package really is, both through
// fileHoldsSignature (SignatureMatch.h). A kind with a fallback is also found where it names.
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
    SignatureFallback fallback;
};

constexpr Row kRows[] = {
    {SignedKind::kZipPackage, kZip, SignatureFallback::zipEndRecord},
    {SignedKind::kCompoundFile, compound::kSignature, SignatureFallback::none},
    {SignedKind::kRtf, kRtf, SignatureFallback::none},
    {SignedKind::kPdf, kPdf, SignatureFallback::none},
};

constexpr const Row* rowOf(SignedKind kind) {
    for (const Row& row : kRows)
        if (row.kind == kind) return &row;
    return nullptr;
}
}  // namespace filesignature

constexpr std::span<const std::uint8_t> signatureOf(SignedKind kind) {
    const filesignature::Row* row = filesignature::rowOf(kind);
    return row != nullptr ? row->bytes : std::span<const std::uint8_t>{};
}

// The signature as the detection's test of a file's first bytes.
constexpr ContentSignature contentSignatureOf(SignedKind kind) {
    const std::span<const std::uint8_t> bytes = signatureOf(kind);
    static_assert(sizeof compound::kSignature <= kMaxSignatureBytes);
    const filesignature::Row* row = filesignature::rowOf(kind);
    ContentSignature signature{static_cast<std::uint32_t>(bytes.size()), 0, {},
                               row != nullptr ? row->fallback : SignatureFallback::none};
    for (std::size_t i = 0; i < bytes.size() && i < kMaxSignatureBytes; ++i) signature.bytes[i] = bytes[i];
    return signature;
}
