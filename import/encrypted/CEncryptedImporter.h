#pragma once
// The importer of protected Office 2007+ packages ("Office 2007 Encrypted Document"). Such a file is an
// OLE compound file holding an "EncryptionInfo" and an "EncryptedPackage" stream where a zip package
// would be. The identify request takes a compound file with the package stream (any other file, an old
// .doc among them, is refused).
//
// The document request reads the encryption (ProtectedPackage.h) and tries the built-in password Office
// programs protect a file with when it is protected against changes alone:
//   - it opens the package: the package is decrypted into a temporary file and handed to the document or
//     workbook importer that identifies it (DecryptedPackageImport.h), which answers this request and every
//     later one of the file; the document is read as that importer's kind (documentDescriptor);
//   - the package needs a password of its own: the file is refused alone, the text of
//     kProtectedDocumentMessage (kProtectedWorkbookMessage for a workbook, known by its name's extension,
//     as the package tells nothing before it is opened) naming the kind of encryption goes into the
//     block's reasonText, and the file fails with
//     32001, the code that shows no second message and lets the batch go on with its next file;
//   - the encryption is damaged: the file fails with 32003 and the reason (EncryptionDamage.h).
// Failures are CFails in unit "BL_Encrypted(imp)".
#include <memory>

#include "engine/translators/CImporter.h"

class DecryptedPackageImport;

class CEncryptedImporter : public CImporter {
public:
    explicit CEncryptedImporter(const TranslatorDescriptor* descriptor);
    ~CEncryptedImporter() override;

    std::int32_t dispatch(XParamBlock* block) override;
    const TranslatorDescriptor* documentDescriptor() const override;

protected:
    void identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t isQuick) override;
    void readDocument() override;

private:
    std::unique_ptr<DecryptedPackageImport> opened;
};

// The registry's factory: a new importer, or null without memory.
CBaseTranslator* makeEncryptedImporter(const TranslatorDescriptor* descriptor);
