#pragma once
// The font a run's text is drawn in: of the run's fonts (Latin, high ANSI, East Asian, complex script),
// the one its script hint selects, looked up in the document's font table. The RTF writer names this
// font for the run; the text writers ask it whether the run's codes are a symbol font's.
struct XFont;
struct XForm;
struct XParamBlock;

// The run's font in the block's font table; null when the table holds no font of that id.
const XFont* runFont(const XForm& form, const XParamBlock& block);
