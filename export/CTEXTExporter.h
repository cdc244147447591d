#pragma once
// The plain-text exporter ("Text", extension "txt"): writes the main story of each sheet as 8-bit text,
// the whole document in one code page, chosen before the first run (FileCodePage.h). It writes
// what a reader sees: each listed paragraph's number or bullet (ListLabel.h), field results, never
// instructions or bookmark names (VisibleText.h); tables and text boxes come in place. A workbook's
// sheet is tab-separated text, its cells quoted where they must be (CTEXTExtruder.h). No byte order
// mark, header or trailer is written.
//
// Runs arrive as UTF-16, as stored (the descriptor asks for it), and each is converted here into the
// file's code page, after its text in the Symbol font has become the characters the font shows
// (SymbolFontText.h): the code page alone would turn those codes into the wrong letters. What the code
// page lacks is left out and told as the file's warning. A run that arrives converted already is
// written as it comes.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/translators/CExporter.h"
#include "export/CodePageConversion.h"
#include "export/LeftOutCharacters.h"
#include "export/ListLabel.h"
#include "export/SymbolFontRuns.h"
#include "export/VisibleText.h"

class CTEXTExtruder;
struct TranslatorDescriptor;

class CTEXTExporter : public CExporter {
public:
    explicit CTEXTExporter(const TranslatorDescriptor* descriptor);
    ~CTEXTExporter() override;

protected:
    void doDocument() override;
    void beginSheet() override;
    void beginMainStory() override;
    void doText() override;
    void endMainStory() override;
    void endSheet() override;
    void endDocument() override;

private:
    CTEXTExtruder* mainExtruder = nullptr;  // owned from the begin to the end of the main story
    std::int64_t byteCount = 0;             // bytes put into the current story's output
    CodePageConversion conversion;
    LeftOutCharacters leftOut;
    std::int32_t fileEncoding;  // the text-encoding number of the code page every run is written in
    bool codePageChosen = false;  // for the document being written
    void writeListLabel(const std::u16string& label);
    void writeShownUnits();
    std::u16string_view shownUnitsOfRun();
    void writeEscapedUnit(char16_t character);
    void writeShownBytes(const std::uint8_t* bytes, std::int32_t length);

    VisibleText visible;
    ListLabel labels;  // the main story's list numbers and bullets
    SymbolFontRuns symbolFontRuns;
    std::u16string shownUnits;  // the current run's visible units
    std::string shown;          // the current run's visible bytes, when it arrives converted
};

// The registry's factory: a new CTEXTExporter, or null when memory is lacking.
CBaseTranslator* makeTEXTExporter(const TranslatorDescriptor* descriptor);
