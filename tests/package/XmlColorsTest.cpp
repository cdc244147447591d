/*
 * Exercises colour reading from text and from element attributes, then the conversion between RGB
 * and hue, lightness and saturation. Reading tests start from a sentinel colour, so a refused
 * input shows as that sentinel coming back unchanged. Channels are 16 bits wide and carry a byte
 * repeated in both halves, which is why expected values are written as a byte times 257. The
 * conversion tests go to HLS and back and compare the high bytes within a small tolerance.
 */
#include <gtest/gtest.h>

#include <string>

#include "package/xml/XmlColors.h"
#include "tests/package/XmlDocument.h"

// Found by argument lookup, so they live beside RGBColor, in the global namespace.
static bool operator==(const RGBColor& a, const RGBColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// GoogleTest finds this operator when an expectation fails and prints the three channels with it.
static std::ostream& operator<<(std::ostream& out, const RGBColor& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

namespace {

using testsupport::XmlDocument;

// None of 11, 22 and 33 is a multiple of 257, so a colour built from repeated bytes cannot equal
// this one by accident.
constexpr RGBColor kUntouched{11, 22, 33};

TEST(ColorText, HexadecimalPairsAlphaAndAuto) {
    struct Case {
        const char* text;
        RGBColor expected;
        bool read;
    };
    // With eight digits the first pair is alpha and is dropped: 80 00 FF 80 gives 0, 255 * 257 =
    // 65535 and 128 * 257 = 32896, the same as the six digits 00FF80.
    const Case cases[] = {
        {"8000FF80", {0, 65535, 32896}, true},
        {"00FF80", {0, 65535, 32896}, true},
        {"AUTO", kAutoColor, true},
        {"ff0000", {65535, 0, 0}, true},
        {"4f81bD", {0x4F * 257, 0x81 * 257, 0xBD * 257}, true},  // either case, even mixed
        {"00c0504d", {0xC0 * 257, 0x50 * 257, 0x4D * 257}, true},
        {"GG0000", {0, 0, 0}, true},  // no digits: a pair reads 0
        {"FF00", kUntouched, false},  // too short: nothing read past the end
        {"", kUntouched, false},
        {"80FF00", {32896, 65535, 0}, true},
    };
    for (const Case& c : cases) {
        RGBColor color = kUntouched;
        EXPECT_EQ(parseColorText(c.text, &color), c.read) << c.text;
        EXPECT_EQ(color, c.expected) << c.text;
    }
}

TEST(ColorText, PresetNamesAreCaseSensitive) {
    RGBColor color = kUntouched;
    // The capital A makes this an unknown name, so the colour keeps its sentinel for the next call
    // to replace.
    parseColorText2("AliceBlue", &color);
    EXPECT_EQ(color, kUntouched);
    parseColorText2("aliceBlue", &color);
    EXPECT_EQ(color, (RGBColor{61680, 63736, 65535}));
    parseColorText2("yellowGreen", &color);  // the last entry
    EXPECT_EQ(color, (RGBColor{154 * 257, 205 * 257, 50 * 257}));
}

TEST(ColorElement, LaterAttributesOverrideAndUnusableOnesAreAbsent) {
    struct Case {
        const char* attributes;
        RGBColor expected;
    };
    // In the first case rgb follows auto and wins. Index 66, a negative index and one too large
    // for 32 bits leave the colour alone. Tint -0.5 halves grey 128 to 64, and tint 1 takes black
    // to white.
    const Case cases[] = {
        {R"(auto="1" rgb="FF0000FF")", {0, 0, 65535}},
        {R"(auto="true")", kAutoColor},
        {R"(indexed="2")", {221 * 257, 8 * 257, 6 * 257}},
        {R"(indexed="65")", {65535, 65535, 65535}},
        {R"(indexed="66")", kUntouched},
        {R"(indexed="-1")", kUntouched},
        {R"(indexed="99999999999")", kUntouched},
        {R"(rgb="F0")", kUntouched},
        {R"(other="FF0000")", kUntouched},
        // Tint 0 keeps a grey: L is c + 0.5 and truncates back to c.
        {R"(rgb="FF808080" tint="0")", {128 * 257, 128 * 257, 128 * 257}},
        {R"(rgb="FF808080" tint="-0.5")", {64 * 257, 64 * 257, 64 * 257}},
        {R"(rgb="FF000000" tint="1")", {65535, 65535, 65535}},
    };
    for (const Case& c : cases) {
        XmlDocument d(std::string("<color ") + c.attributes + "/>");
        RGBColor color = kUntouched;
        xmlGetColor(d.root(), &color);
        EXPECT_EQ(color, c.expected) << c.attributes;
    }
    // An overlong value made of valid digits must also be refused as a whole, not cut to its first
    // eight digits.
    XmlDocument longRgb("<color rgb=\"" + std::string(5000, 'F') + "\"/>");
    RGBColor color = kUntouched;
    xmlGetColor(longRgb.root(), &color);
    EXPECT_EQ(color, kUntouched);
}

TEST(HueLightnessSaturation, RoundTripsKeepColours) {
    const RGBColor colours[] = {{65535, 0, 0}, {0, 65535, 0}, {0, 0, 65535}, {0x1212, 0x8080, 0xCDCD}, {0, 0, 0}};
    for (const RGBColor& colour : colours) {
        double hue = 0, lightness = 0, saturation = 0;
        rgbToHls(colour, &hue, &lightness, &saturation);
        EXPECT_GE(hue, 0);
        EXPECT_LE(hue, 255);
        RGBColor back{};
        hlsToRgb(hue, lightness, saturation, &back);
        for (const auto& [a, b] : {std::pair{colour.red, back.red}, {colour.green, back.green}, {colour.blue, back.blue}}) {
            // The rule's rounding terms move a channel by up to 2 of 255; a channel mixed up would be far off.
            EXPECT_NEAR(a >> 8, b >> 8, 2) << colour;
            EXPECT_EQ(b >> 8, b & 0xFF);  // the byte in both halves
        }
    }
    double hue = 0, lightness = 0, saturation = 0;
    rgbToHls(RGBColor{0x4040, 0x4040, 0x4040}, &hue, &lightness, &saturation);
    // A grey has no hue of its own; the conversion reports 170 for it, with saturation 0.
    // Lightness is the byte 0x40 = 64 plus a half.
    EXPECT_EQ(hue, 170);
    EXPECT_EQ(saturation, 0);
    EXPECT_EQ(lightness, 64.5);
    // Hue wraps at 255, so 300 means 300 - 255 = 45.
    EXPECT_EQ(hueToRgb(0, 100, 300), hueToRgb(0, 100, 45));
    EXPECT_EQ(maxOfTwo(1, 2), 2);
    EXPECT_EQ(minOfTwo(1, 2), 1);
}

}  // namespace
