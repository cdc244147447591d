/*
 * Turns a kind of encryption damage into a raised failure. The kind selects a text resource from a
 * table, the detail is formatted into it, and the result is thrown under one shared code, with the
 * failure kind telling a stream that ends early from other damage.
 */
#include "package/encryption/EncryptionDamage.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {

struct DamageText {
    EncryptionDamage damage;
    std::uint16_t text;
};
// Each EncryptionDamage value has one row. A new value needs its own, or encryptionDamageReason
// returns an empty reason for it.
constexpr DamageText kDamageTexts[] = {
    {EncryptionDamage::infoCutShort, uistring::kEncryptionInfoCutShort},
    {EncryptionDamage::infoTooLarge, uistring::kEncryptionInfoTooLarge},
    {EncryptionDamage::unknownVersion, uistring::kEncryptionUnknownVersion},
    {EncryptionDamage::unusableCipher, uistring::kEncryptionUnusableCipher},
    {EncryptionDamage::descriptionUnread, uistring::kEncryptionDescriptionUnread},
    {EncryptionDamage::packageCutShort, uistring::kEncryptedPackageCutShort},
    {EncryptionDamage::sizePastStream, uistring::kEncryptedSizePastStream},
    {EncryptionDamage::packageTooLarge, uistring::kEncryptedPackageTooLarge},
    {EncryptionDamage::integrityFailed, uistring::kEncryptionIntegrityFailed},
    {EncryptionDamage::noDocumentInside, uistring::kEncryptedNoDocumentInside},
};

}  // namespace

std::u16string encryptionDamageReason(EncryptionDamage damage, const std::string& detail) {
    for (const DamageText& row : kDamageTexts)
        if (row.damage == damage) return formatUniResourceToString(row.text, detail.c_str());
    return {};
}

void raiseEncryptionDamage(EncryptionDamage damage, std::int32_t line, const std::string& detail) {
    // Only these two kinds count as cut short; sizePastStream, though also about length, is raised
    // as damaged.
    const bool cutShort = damage == EncryptionDamage::infoCutShort || damage == EncryptionDamage::packageCutShort;
    throwFailOfKind(kEncryptionDamaged, cutShort ? FailureKind::cutShort : FailureKind::damaged, line,
                    unit::kEncryptedImport, encryptionDamageReason(damage, detail));
}
