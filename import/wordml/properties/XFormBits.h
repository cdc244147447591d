#pragma once
// Change bits of the character record that the WordprocessingML readers set (the n-th optional field
// of kXFormTable, model/records/character/XFormFields.cpp).
namespace xformbit {
constexpr int kLanguage = 2;
constexpr int kLanguageEastAsian = 3;
constexpr int kLanguageComplex = 4;
constexpr int kHint = 5;
constexpr int kFontAscii = 6;
constexpr int kFontHAnsi = 7;
constexpr int kFontEastAsian = 8;
constexpr int kFontComplex = 9;
constexpr int kBidi = 10;
constexpr int kSize = 11;
constexpr int kFace = 13;
constexpr int kRate = 15;
constexpr int kBase = 16;
constexpr int kFore = 17;
constexpr int kBack = 18;
constexpr int kKern = 19;
constexpr int kFill = 20;
constexpr int kBorderType = 25;
constexpr int kBorder = 26;
constexpr int kShadingType = 27;
constexpr int kShading = 28;
constexpr int kSpacing = 29;
constexpr int kUnderlineEffect = 30;
constexpr int kBlinkingEffect = 31;
constexpr int kUnderlineColor = 32;
constexpr int kNoProof = 33;
constexpr int kRevision = 34;
constexpr int kFieldType = 35;
constexpr int kField = 36;
constexpr int kFormField = 37;
}  // namespace xformbit
