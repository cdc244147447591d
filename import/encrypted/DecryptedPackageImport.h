#pragma once
// The importer a decrypted package goes to, found by its content as detection finds it for a package on
// disk: the document importer, then the workbook importer, each asked to identify the decrypted file.
// Requests are handed on with the block naming the decrypted file, and the block's own file put back
// after each, so that the engine and its messages go on naming the file the user gave.
#include <cstdint>
#include <memory>

#include "engine/translators/CBaseTranslator.h"
#include "foundation/files/FileSpec.h"
#include "import/encrypted/ProtectedPackage.h"

struct TranslatorDescriptor;
struct XParamBlock;

class DecryptedPackageImport {
public:
    // Raises kErrInaccessible with the refusing importer's reason when the package is of its kind but
    // damaged, and with the reason of EncryptionDamage::noDocumentInside when no importer takes it.
    // package: decrypted (ProtectedPackage::decrypt); its file lives as long as this object.
    explicit DecryptedPackageImport(std::unique_ptr<ProtectedPackage> package);

    std::int32_t hand(XParamBlock* block);
    // The descriptor of the importer that reads it: the kind of document it turned out to be.
    const TranslatorDescriptor* descriptor() const { return importer->translatorDescriptor(); }

private:
    // Declared first: the importer closes the decrypted file before it is deleted.
    std::unique_ptr<ProtectedPackage> package;
    FileSpec plain{};
    std::unique_ptr<CBaseTranslator> importer;
};
