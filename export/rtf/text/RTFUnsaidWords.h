#pragma once
// Where the reader already has a word's value, a run's character formatting leaves the word out
// (RTFCharacterProperties.h); the emitter knows where (CRTFFile::wordsLeftUnsaid).

// The words whose value goes without saying where a run's group opens: set only where no group of ours
// around it states character formatting and no style of the document states the word's field, so that
// the reader's own default holds ("\ltrch" and "\accnone" are the defaults of RTF and of its readers).
// Words a reader's defaults differ on ("\kerning0": some kern by default) are always written.
struct RTFUnsaidWords {
    bool leftToRight = false;  // "\ltrch"
    bool noEmphasis = false;   // "\accnone"
};
