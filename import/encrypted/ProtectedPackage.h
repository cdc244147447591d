#pragma once
// A protected Office package opened with the built-in password (PackageKey.h): its encryption read from
// the compound file's "EncryptionInfo" stream, and its "EncryptedPackage" stream decrypted into a
// file of the temporary-files folder that no name reaches (platform/files/UnnamedFile.h), which the package
// importers then open by the process's path to it, as they open any package from disk. The file is gone
// with the object, and with the process however it ends: the document's clear bytes never stay on disk.
//
// The decrypted package goes to a file rather than to memory because the importers read packages by
// path (CRelationshipsTable::openPackage, PackageIdentity.h): a second road from memory through every
// one of them is what a file spares; and it keeps the decryption at one buffer of some segments,
// whatever the package's size, leaving the memory budget to the importer that reads it.
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/files/CFile.h"
#include "package/encryption/EncryptionHeader.h"

class CPPSFile;

enum class ProtectionKind : std::uint8_t { standard, agile };

class ProtectedPackage {
public:
    // Reads the encryption of the compound file and tries the built-in password. A damaged encryption
    // raises kErrInaccessible with its reason (EncryptionDamage.h); a failed read of the compound file its
    // code.
    explicit ProtectedPackage(CPPSFile& compoundFile);
    ~ProtectedPackage();
    ProtectedPackage(const ProtectedPackage&) = delete;
    ProtectedPackage& operator=(const ProtectedPackage&) = delete;

    ProtectionKind kind() const { return protection; }
    // Whether the built-in password opens it; when not, the package needs a password of its own.
    bool opensWithoutPassword() const { return key.has_value(); }
    // Decrypts the package of the same compound file into the temporary file (opensWithoutPassword() must
    // hold) and answers it, closed, for an importer to open by name and folder. Damage found on the way
    // raises as above.
    const CFile& decrypt(CPPSFile& compoundFile);
    // The decrypted file, after decrypt.
    const CFile& plainFile() const { return *plainPackage; }

private:
    EncryptionHeader header;
    ProtectionKind protection = ProtectionKind::standard;
    std::optional<EncryptionBytes> key;
    std::unique_ptr<CFile> plainPackage;
    int unnamedFile = -1;  // the decrypted file's own descriptor, which keeps it in being
};
