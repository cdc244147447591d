// The reader of protected Office packages' encryption, and their decryption: the input is the two streams
// of a protected package, the "EncryptionInfo" stream's length (4 bytes, little-endian), that stream, and
// then the "EncryptedPackage" stream. The description is read, the built-in password tried, and when it
// opens the package the stream is decrypted into a temporary file. Bad input may fail with CFail;
// anything else (a crash, a sanitizer report, a hang, a huge allocation) is a finding.
//
// Seeds: fuzz/corpus/encryption/, the tests' protected fixtures split into their two streams.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "foundation/CFail.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "fuzz/RunTemporaryFolder.h"
#include "package/encryption/EncryptionInfoReader.h"
#include "package/encryption/PackageDecryption.h"
#include "package/encryption/PackageKey.h"

namespace {

// A temporary file of the run's folder, deleted with the object.
struct ScratchFile {
    CFile file{fourCharCode("temp"), fourCharCode("vstk"), 1, 0, kGenericReadWrite, kGenericReadWrite};
    ScratchFile() {
        throwIfError(file.create(1), __LINE__, "fuzz");
        throwIfError(file.open(), __LINE__, "fuzz");
    }
    ~ScratchFile() { file.remove(); }
};

void decryptStreams(std::span<const std::uint8_t> info, std::span<const std::uint8_t> package) {
    const EncryptionHeader header = readEncryptionInfo(info);
    const std::optional<EncryptionBytes> key = packageKeyFor(header, kBuiltInPassword);
    if (!key) return;
    ScratchFile encrypted;
    if (!package.empty())
        throwIfError(encrypted.file.write(package.data(), static_cast<std::int32_t>(package.size()), kFromStart, 0), __LINE__,
                     "fuzz");
    ScratchFile plain;
    decryptPackage(header, *key, encrypted.file, plain.file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useRunTemporaryFolder("/tmp/vdk-encryption-fuzz-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (input.size() < 4) return 0;
    const std::size_t infoBytes =
        std::min<std::size_t>(input.size() - 4, input[0] | input[1] << 8 | input[2] << 16 | std::size_t{input[3]} << 24);
    try {
        decryptStreams(input.subspan(4, infoBytes), input.subspan(4 + infoBytes));
    } catch (const CFail&) {
        // Damaged, or not readable.
    }
    return 0;
}
