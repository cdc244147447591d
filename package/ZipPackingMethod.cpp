#include "package/ZipPackingMethod.h"

#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {

constexpr std::uint16_t kAesMethod = 99;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStrongEncryptionFlag = 0x0040;

struct NamedMethod {
    std::uint16_t method;
    std::string_view name;
};

// The methods the zip format names, by their numbers.
constexpr NamedMethod kNamedMethods[] = {
    {0, "no compression"},     {1, "Shrink"},          {2, "Reduce"},       {3, "Reduce"},
    {4, "Reduce"},             {5, "Reduce"},          {6, "Implode"},      {8, "Deflate"},
    {9, "Deflate64"},          {10, "PKWARE Implode"}, {12, "bzip2"},       {14, "LZMA"},
    {16, "IBM z/OS CMPSC"},    {18, "IBM TERSE"},      {19, "IBM LZ77"},    {20, "Zstandard"},
    {93, "Zstandard"},         {94, "MP3"},            {95, "XZ"},          {96, "JPEG"},
    {97, "WavPack"},           {98, "PPMd"},
};

}  // namespace

bool isUnpackedMethod(std::uint16_t method) {
    return method == kStoredMethod || method == kDeflatedMethod;
}

bool isEncryptedEntry(std::uint16_t method, std::uint16_t flags) {
    return (flags & (kEncryptedFlag | kStrongEncryptionFlag)) != 0 || method == kAesMethod;
}

std::optional<std::string_view> packingMethodName(std::uint16_t method) {
    for (const NamedMethod& named : kNamedMethods)
        if (named.method == method) return named.name;
    return std::nullopt;
}

std::u16string packingMethodReason(const std::string& part, std::uint16_t method) {
    if (const std::optional<std::string_view> name = packingMethodName(method))
        return formatUniResourceToString(uistring::kNamedPackingMethodReason, part.c_str(), std::string(*name).c_str());
    return formatUniResourceToString(uistring::kNumberedPackingMethodReason, part.c_str(),
                                     static_cast<std::int32_t>(method));
}
