#include "import/encrypted/ProtectedPackage.h"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/AppFolders.h"
#include "foundation/text/PascalWString.h"
#include "package/compound/CPPSFile.h"
#include "package/compound/CPPSStream.h"
#include "package/encryption/EncryptionDamage.h"
#include "package/encryption/EncryptionInfoReader.h"
#include "package/encryption/PackageDecryption.h"
#include "package/encryption/PackageKey.h"
#include "platform/files/FileSystem.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/SystemError.h"

namespace {

constexpr const char* kInfoStream = "EncryptionInfo";
constexpr const char* kPackageStream = "EncryptedPackage";
// Office writes an EncryptionInfo of a few kilobytes; a larger one is no description of theirs and is
// not read whole into memory.
constexpr std::uint32_t kMostInfoBytes = 1 << 20;

// The damage of the encryption as the file's failure: the importer's code for a file it cannot read,
// with the reason.
template <typename Work>
decltype(auto) tellingDamage(Work&& work) {
    try {
        return work();
    } catch (const CFail& failure) {
        if (failure.error != kEncryptionDamaged) throw;
        CFail told(failure);
        told.error = result::kErrInaccessible;
        throw told;
    }
}

std::vector<std::uint8_t> infoStreamOf(CPPSFile& compoundFile) {
    const PPSDirEntry* entry = compoundFile.findEntry(compoundFile.rootIndex(), kInfoStream, 0);
    if (entry == nullptr) raiseEncryptionDamage(EncryptionDamage::infoCutShort, __LINE__);
    // Told by the size its directory entry states, before any of it is copied.
    if (entry->size > kMostInfoBytes)
        raiseEncryptionDamage(EncryptionDamage::infoTooLarge, __LINE__, std::to_string(entry->size));
    CPPSStream stream(&compoundFile, compoundFile.rootIndex(), kInfoStream, 0);
    std::uint64_t size = 0;
    throwIfError(stream.getFullSize(size), __LINE__, unit::kEncryptedImport);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty())
        throwIfError(stream.read(bytes.data(), static_cast<std::int32_t>(bytes.size()), kFromStart, 0), __LINE__,
                     unit::kEncryptedImport);
    return bytes;
}

}  // namespace

ProtectedPackage::ProtectedPackage(CPPSFile& compoundFile) {
    tellingDamage([&] {
        header = readEncryptionInfo(infoStreamOf(compoundFile));
        protection = std::holds_alternative<AgileEncryption>(header) ? ProtectionKind::agile : ProtectionKind::standard;
        key = packageKeyFor(header, kBuiltInPassword);
    });
}

ProtectedPackage::~ProtectedPackage() {
    plainPackage.reset();
    if (unnamedFile >= 0) ::close(unnamedFile);
}

const CFile& ProtectedPackage::decrypt(CPPSFile& compoundFile) {
    throwIfNull(key ? &*key : nullptr, __LINE__, unit::kEncryptedImport);
    tellingDamage([&] {
        CPPSStream encrypted(&compoundFile, compoundFile.rootIndex(), kPackageStream, 0);
        // The decrypted package is the user's document in the clear: a file that no name reaches, gone with
        // its descriptor however the program ends. The importers open it by the process's path to it.
        const std::string folder = platform::NativePath::fromWide(temporaryFilesFolder().view()).bytes();
        unnamedFile = platform::openUnnamedFile(folder);
        if (unnamedFile < 0) throwFail(platform::errorFromErrno(errno), __LINE__, unit::kEncryptedImport);
        const std::string path = platform::pathOfOpenFile(unnamedFile);
        plainPackage.reset(new (std::nothrow) CFile(makePascal(std::u16string(path.begin(), path.end())),
                                                    fourCharCode("temp"), fourCharCode("vstk"), 1, 0,
                                                    kGenericReadWrite, kGenericReadWrite));
        throwIfNull(plainPackage.get(), __LINE__, unit::kEncryptedImport);
        throwIfError(plainPackage->open(), __LINE__, unit::kEncryptedImport);
        decryptPackage(header, *key, encrypted, *plainPackage);
        throwIfError(plainPackage->close(), __LINE__, unit::kEncryptedImport);
    });
    return *plainPackage;
}
