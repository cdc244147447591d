#include <gtest/gtest.h>

#include "model/params/LanguageEncoding.h"

namespace {

struct EncodingCase {
    std::int32_t languageId;
    std::uint32_t encoding;
};

TEST(LanguageEncoding, EachLanguageGoesWithItsEncoding) {
    const EncodingCase cases[] = {
        {1025, 1286}, {1029, 1281}, {1038, 1281}, {1045, 1281}, {1048, 1281}, {1050, 1281}, {1051, 1281},
        {2074, 1281}, {1028, 1059}, {1032, 1283}, {1037, 1285}, {1039, 1046}, {1041, 1056}, {1042, 1058},
        {1049, 1282}, {1054, 1053}, {1055, 1284}, {2052, 1057}, {1033, 1280}, {0, 1280}, {-1, 1280},
        // Taken as a signed 16-bit id: 65536 + 1025 is 1025.
        {66561, 1286},
        // Every country of a language: Arabic of Egypt, English of Britain.
        {3073, 1286}, {2057, 1280},
        // Persian, Urdu, Pashto, Uyghur, Central Kurdish, Dari, Sindhi and Punjabi in Arabic script.
        {1065, 1286}, {1056, 1286}, {1123, 1286}, {1152, 1286}, {1170, 1286}, {1164, 1286}, {2137, 1286},
        {2118, 1286},
        // Punjabi and Sindhi in their Indic scripts have no code page.
        {1094, 1280}, {1113, 1280},
        // Chinese: Taiwan, Hong Kong, Macao and traditional characters; the PRC, Singapore and simplified.
        {3076, 1059}, {5124, 1059}, {31748, 1059}, {4100, 1057}, {4, 1057},
        // Bulgarian, Ukrainian, Serbian in Cyrillic (Serbia) and in Latin (Serbia), Azerbaijani both ways.
        {1026, 1282}, {1058, 1282}, {10266, 1282}, {9242, 1281}, {1068, 1284}, {2092, 1282},
        // Estonian, Latvian, Lithuanian; Vietnamese.
        {1061, 1287}, {1062, 1287}, {1063, 1287}, {1066, 1288},
        // Languages Windows writes only in Unicode: Hindi, Armenian, Georgian.
        {1081, 1280}, {1067, 1280}, {1079, 1280},
    };
    for (const auto& c : cases) EXPECT_EQ(languageEncoding(c.languageId), c.encoding) << c.languageId;
}

// The order decides a workbook's ties: the code pages written before Windows Baltic and Vietnamese came
// keep theirs, so a text that ties them with a new one keeps the code page it had.
TEST(LanguageEncoding, EveryEncodingIsListedOnceWindowsLatin1FirstAndTheNewestLast) {
    const std::vector<std::uint32_t> expected = {1280, 1286, 1281, 1059, 1283, 1285, 1046, 1056,
                                                 1058, 1282, 1053, 1284, 1057, 1287, 1288};
    EXPECT_EQ(everyLanguageEncoding(), expected);
}

}  // namespace
