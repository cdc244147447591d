// The XML description of agile encryption, after the 8 bytes of version and reserved flags:
//
//   encryption                        (namespace .../2006/encryption)
//     keyData        saltSize blockSize keyBits hashSize cipherAlgorithm cipherChaining hashAlgorithm saltValue
//     dataIntegrity  encryptedHmacKey encryptedHmacValue            (optional)
//     keyEncryptors
//       keyEncryptor uri=".../keyEncryptor/password"
//         p:encryptedKey  spinCount, the keyData attributes, encryptedVerifierHashInput
//                         encryptedVerifierHashValue encryptedKeyValue
//
// Binary values are base64. Read through the program's one guarded XML read; a key encryptor of another
// kind (a certificate's) is passed over, since only a password can be tried.
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nettle/base64.h>

#include "package/encryption/AesCipher.h"
#include "package/encryption/EncryptionDamage.h"
#include "package/encryption/EncryptionInfoReader.h"
#include "package/xml/DocumentTreeRelease.h"
#include "package/xml/StoppableXmlRead.h"

namespace {

constexpr std::size_t kDescriptionAt = 8;
constexpr std::string_view kEncryptionSpace = "http://schemas.microsoft.com/office/2006/encryption";
constexpr std::string_view kPasswordSpace = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";
// Office writes 100,000 rounds and accepts no more than 10,000,000: a larger count is no file of theirs,
// and would hold the conversion for minutes.
constexpr std::uint32_t kMostSpins = 10'000'000;
constexpr std::uint32_t kMostSaltBytes = 65536;

// Lets unique_ptr release the tree on each way out, a raise in the middle of reading included.
struct TreeRelease {
    void operator()(xmlDoc* document) const { releaseDocumentTree(document); }
};

[[noreturn]] void raiseUnread(std::int32_t line, const std::string& missing) {
    raiseEncryptionDamage(EncryptionDamage::descriptionUnread, line, missing);
}

// Compares the namespace address and not the prefix, so a file may choose any prefix. An element
// without a namespace never matches, and a null node is simply no match, which lets callers pass
// an absent root.
bool isElement(const xmlNode* node, std::string_view space, std::string_view name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           space == reinterpret_cast<const char*>(node->ns->href) && name == reinterpret_cast<const char*>(node->name);
}

// Looks at direct children only and returns the first match; text nodes between elements fail
// isElement and are passed over.
const xmlNode* childNamed(const xmlNode* parent, std::string_view space, std::string_view name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (isElement(child, space, name)) return child;
    return nullptr;
}

// No value means the attribute is absent; an attribute present but empty gives an empty string.
// libxml2 returns an allocated copy, which is freed once its text is taken.
std::optional<std::string> attributeOf(const xmlNode* element, const char* name) {
    xmlChar* value = xmlGetNoNsProp(element, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string requiredAttribute(const xmlNode* element, const char* name) {
    std::optional<std::string> value = attributeOf(element, name);
    if (!value) raiseUnread(__LINE__, name);
    return *value;
}

// A whole number of digits alone, at most `most`.
std::uint32_t numberAttribute(const xmlNode* element, const char* name, std::uint32_t most) {
    const std::string text = requiredAttribute(element, name);
    std::uint64_t value = 0;
    for (const char digit : text) {
        // The limit is tested before each multiplication, so value never passes most x 10 + 9 and
        // cannot overflow 64 bits. With most 4096, "409600" reaches 40960 after five digits and is
        // refused at the sixth.
        if (digit < '0' || digit > '9' || value > most) raiseUnread(__LINE__, name);
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    // Catches what the loop cannot: an empty text, which would otherwise read as 0, and a number
    // that passes the limit with its last digit, such as "4097" against 4096.
    if (text.empty() || value > most) raiseUnread(__LINE__, name);
    return static_cast<std::uint32_t>(value);
}

EncryptionBytes base64Attribute(const xmlNode* element, const char* name) {
    const std::string text = requiredAttribute(element, name);
    // Sized for the most the text can decode to, then cut to the true length below. A 16-byte salt
    // is 24 characters: the buffer gets 25 x 6 / 8 + 1 = 19 bytes and is resized to 16.
    EncryptionBytes bytes(BASE64_DECODE_LENGTH(text.size()) + 1);
    base64_decode_ctx decoder;
    base64_decode_init(&decoder);
    std::size_t length = bytes.size();
    // The update refuses characters outside the alphabet and misplaced padding; the final call
    // refuses a text that stops inside a group, such as "QQ" without its "==".
    if (base64_decode_update(&decoder, &length, bytes.data(), text.size(), text.data()) != 1 ||
        base64_decode_final(&decoder) != 1)
        raiseUnread(__LINE__, name);
    bytes.resize(length);
    return bytes;
}

// The attributes keyData and encryptedKey share; sizes that disagree with one another are no cipher we
// can run.
AgileKeyParameters keyParametersOf(const xmlNode* element) {
    // Every attribute is read before any is judged, so a missing or malformed one is told as
    // descriptionUnread, and unusableCipher is left for values that were read but cannot be used.
    const std::string cipher = requiredAttribute(element, "cipherAlgorithm");
    const std::string chaining = requiredAttribute(element, "cipherChaining");
    const std::string hashName = requiredAttribute(element, "hashAlgorithm");
    const std::optional<HashAlgorithm> hash = hashAlgorithmNamed(hashName);
    AgileKeyParameters parameters;
    // The size is told as the file states it: a key of 127 bits is no key of 120.
    const std::uint32_t keyBits = numberAttribute(element, "keyBits", 4096);
    parameters.keyBytes = keyBits / 8;
    parameters.blockBytes = numberAttribute(element, "blockSize", 4096);
    const std::uint32_t hashBytes = numberAttribute(element, "hashSize", 4096);
    const std::uint32_t saltBytes = numberAttribute(element, "saltSize", kMostSaltBytes);
    parameters.salt = base64Attribute(element, "saltValue");
    if (cipher != "AES" || chaining != "ChainingModeCBC" || !hash)
        raiseEncryptionDamage(EncryptionDamage::unusableCipher, __LINE__, cipher + ", " + chaining + ", " + hashName);
    parameters.hash = *hash;
    // The remainder is tested on the bits because the division hides it: 132 bits would give 16
    // bytes and pass as a 128-bit key. The stated sizes must also match what they describe: SHA512
    // needs a hashSize of 64, and saltSize must equal the decoded length of saltValue.
    if (keyBits % 8 != 0 || !AesCipher::takesKeyOf(parameters.keyBytes) || parameters.blockBytes != AesCipher::kBlockBytes ||
        hashBytes != digestSize(*hash) || saltBytes == 0 || saltBytes != parameters.salt.size())
        raiseEncryptionDamage(EncryptionDamage::unusableCipher, __LINE__,
                              cipher + ", " + std::to_string(keyBits) + "-bit key, " +
                                  std::to_string(parameters.blockBytes) + "-byte blocks, " + hashName + " of " +
                                  std::to_string(hashBytes) + " bytes");
    return parameters;
}

// Encrypted values are whole blocks, holding at least what is taken from them.
void checkEncryptedValue(const EncryptionBytes& value, std::size_t least, const char* name) {
    // Since the length must also be whole blocks, the shortest value accepted is least rounded up
    // to 16: for a SHA-1 digest of 20 bytes, that is 32.
    if (value.empty() || value.size() % AesCipher::kBlockBytes != 0 || value.size() < least) raiseUnread(__LINE__, name);
}

// Tells a password encryptor by the namespace of its encryptedKey child; the uri attribute is not
// consulted. The first such key is taken and later ones are ignored.
const xmlNode* passwordKeyOf(const xmlNode* root) {
    const xmlNode* encryptors = childNamed(root, kEncryptionSpace, "keyEncryptors");
    if (encryptors == nullptr) raiseUnread(__LINE__, "keyEncryptors");
    for (const xmlNode* child = encryptors->children; child != nullptr; child = child->next) {
        if (!isElement(child, kEncryptionSpace, "keyEncryptor")) continue;
        if (const xmlNode* key = childNamed(child, kPasswordSpace, "encryptedKey")) return key;
    }
    raiseUnread(__LINE__, "encryptedKey");
}

AgileEncryption agileEncryptionOf(const xmlNode* root) {
    if (!isElement(root, kEncryptionSpace, "encryption")) raiseUnread(__LINE__, "encryption");
    const xmlNode* keyData = childNamed(root, kEncryptionSpace, "keyData");
    if (keyData == nullptr) raiseUnread(__LINE__, "keyData");
    const xmlNode* passwordKey = passwordKeyOf(root);

    AgileEncryption agile;
    // Both parameter sets come before the encrypted values, because the length checks below take
    // their minimums from these salts, hashes and key sizes.
    agile.keyData = keyParametersOf(keyData);
    agile.passwordKey = keyParametersOf(passwordKey);
    agile.spinCount = numberAttribute(passwordKey, "spinCount", kMostSpins);
    agile.encryptedVerifierHashInput = base64Attribute(passwordKey, "encryptedVerifierHashInput");
    agile.encryptedVerifierHashValue = base64Attribute(passwordKey, "encryptedVerifierHashValue");
    agile.encryptedKeyValue = base64Attribute(passwordKey, "encryptedKeyValue");
    checkEncryptedValue(agile.encryptedVerifierHashInput, agile.passwordKey.salt.size(), "encryptedVerifierHashInput");
    checkEncryptedValue(agile.encryptedVerifierHashValue, digestSize(agile.passwordKey.hash), "encryptedVerifierHashValue");
    // The minimum comes from keyData, not from passwordKey: this value holds the package's own
    // key, so a 256-bit package key needs at least 32 bytes here even if the password key is
    // shorter.
    checkEncryptedValue(agile.encryptedKeyValue, agile.keyData.keyBytes, "encryptedKeyValue");

    // Without this element both values stay empty and checksIntegrity() is false. With it both are
    // required and must be non-empty, so an AgileEncryption returned from here never carries just
    // one of them.
    if (const xmlNode* integrity = childNamed(root, kEncryptionSpace, "dataIntegrity")) {
        agile.encryptedHmacKey = base64Attribute(integrity, "encryptedHmacKey");
        agile.encryptedHmacValue = base64Attribute(integrity, "encryptedHmacValue");
        checkEncryptedValue(agile.encryptedHmacKey, digestSize(agile.keyData.hash), "encryptedHmacKey");
        checkEncryptedValue(agile.encryptedHmacValue, digestSize(agile.keyData.hash), "encryptedHmacValue");
    }
    return agile;
}

}  // namespace

AgileEncryption readAgileEncryption(std::span<const std::uint8_t> info) {
    // Exactly 8 bytes is refused too, as it leaves no XML to parse.
    if (info.size() <= kDescriptionAt) raiseEncryptionDamage(EncryptionDamage::infoCutShort, __LINE__);
    const std::span<const std::uint8_t> text = info.subspan(kDescriptionAt);
    // The parser takes its length as an int, so a longer text could not be passed on without
    // changing its size in the cast below.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) raiseEncryptionDamage(EncryptionDamage::infoCutShort, __LINE__);
    // The flags forbid network access and keep libxml2 from reporting errors and warnings itself;
    // a failed parse shows only as a null document.
    const std::unique_ptr<xmlDoc, TreeRelease> document(
        readXmlStoppably(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document) raiseUnread(__LINE__, "encryption");
    // The result holds its own copies of strings and bytes, so the tree can be released on return.
    // A document without a root gives null here, which agileEncryptionOf refuses as a missing
    // "encryption".
    return agileEncryptionOf(xmlDocGetRootElement(document.get()));
}
