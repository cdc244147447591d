#pragma once
// Why the encryption of a protected package cannot be read: each kind is told with a reason of its own
// ("it is damaged: ..."), raised as CFail kEncryptionDamaged (unit "BL_Encrypted(imp)") of kind damaged,
// or cutShort for what ends before its stated size; the importer fails the file with it as it fails any
// damaged file.
#include <cstdint>
#include <string>

// The code of every such failure, apart from the codes of the files read.
constexpr std::int16_t kEncryptionDamaged = -120;

enum class EncryptionDamage : std::uint8_t {
    infoCutShort,       // the EncryptionInfo stream is missing or ends before its fields
    infoTooLarge,       // the EncryptionInfo stream is larger than any Office program writes
    unknownVersion,     // a version no Office program writes
    unusableCipher,     // a cipher, hash or key size that is not AES with SHA-1..SHA-512, or sizes that disagree
    descriptionUnread,  // agile: the XML does not parse, or lacks an element or attribute it needs
    packageCutShort,    // the EncryptedPackage stream ends before the size it starts with
    sizePastStream,     // the decrypted size stated is more than the encrypted stream holds
    packageTooLarge,    // an encrypted stream past the 2 GB a file of this program is read at
    integrityFailed,    // agile: the HMAC of the encrypted stream is not the one stored
    noDocumentInside,   // the decrypted package is neither a document nor a workbook
};

// The reason told for the damage. detail: the version read (unknownVersion: "5.1"), the cipher or name
// met (unusableCipher, descriptionUnread), the size stated (sizePastStream, infoTooLarge); ignored by the
// others.
std::u16string encryptionDamageReason(EncryptionDamage damage, const std::string& detail);
[[noreturn]] void raiseEncryptionDamage(EncryptionDamage damage, std::int32_t line, const std::string& detail = {});
