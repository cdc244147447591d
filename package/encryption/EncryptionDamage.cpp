#include "package/encryption/EncryptionDamage.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/TextFormat.h"

namespace {

struct DamageText {
    EncryptionDamage damage;
    std::uint16_t text;
};
constexpr DamageText kDamageTexts[] = {
    {EncryptionDamage::infoCutShort, 30972},       // "... the description of its encryption ... is cut short or missing"
    {EncryptionDamage::infoTooLarge, 30996},       // "... the description of its encryption is %s bytes long, ..."
    {EncryptionDamage::unknownVersion, 30973},     // "... its encryption is of version %s, which ..."
    {EncryptionDamage::unusableCipher, 30974},     // "... names a cipher, hash or key size ... (%s)"
    {EncryptionDamage::descriptionUnread, 30975},  // "... is not well-formed XML or lacks '%s'"
    {EncryptionDamage::packageCutShort, 30980},    // "... its encrypted package is cut short before its size"
    {EncryptionDamage::sizePastStream, 30976},     // "... states %s bytes, more than its stream holds"
    {EncryptionDamage::packageTooLarge, 30979},    // "... of %s bytes, more than the 2 GB ..."
    {EncryptionDamage::integrityFailed, 30977},    // "... fails its integrity check"
    {EncryptionDamage::noDocumentInside, 30978},   // "... neither a document nor a workbook"
};

}  // namespace

std::u16string encryptionDamageReason(EncryptionDamage damage, const std::string& detail) {
    for (const DamageText& row : kDamageTexts)
        if (row.damage == damage) return formatUniResourceToString(row.text, detail.c_str());
    return {};
}

void raiseEncryptionDamage(EncryptionDamage damage, std::int32_t line, const std::string& detail) {
    const bool cutShort = damage == EncryptionDamage::infoCutShort || damage == EncryptionDamage::packageCutShort;
    throwFailOfKind(kEncryptionDamaged, cutShort ? FailureKind::cutShort : FailureKind::damaged, line,
                    unit::kEncryptedImport, encryptionDamageReason(damage, detail));
}
