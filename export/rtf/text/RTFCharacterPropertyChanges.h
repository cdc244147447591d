#pragma once
// The changed fields of a character record in RTF words: the record describes a difference from the
// defaults (a style's character part, a list level's character part, the number of a list paragraph),
// so only the fields whose change bit is set are written, in a fixed order. The body's own runs state
// every field instead (RTFCharacterProperties.h) and share its words.
//
// Bare control words only: no group, no text, no blank; the caller ends the sequence. The text code
// (bit 1), the anchor and picture fields, the form-field data, the complex-script size and face and the
// underline colour are never written.
#include <optional>

#include "export/rtf/text/RTFCharacterProperties.h"
#include "model/records/character/XForm.h"

class CRTFFile;
struct XParamBlock;

void writeRTFCharacterProps(CRTFFile& out, const XParamBlock& block, const XForm& form);

// The font and size of a character style that leaves them to the text beneath it. Readers that drop a
// run's font or size where it equals what its paragraph and character styles give would otherwise fall
// back to their own default for a style that names none (a serif face, 12 pt) and draw the run in it;
// every run states its own font and size after its style, so readers that keep them show the same.
void writeRTFCharacterStyleFontAndSize(CRTFFile& out, const XParamBlock& block, const XForm& form);

// The RTF font number, size (as the record keeps it) and colour given, each written only where the
// record leaves that field unchanged; a value not given is not written. The automatic colour is
// written as colour 0.
void writeRTFUnchangedLook(CRTFFile& out, const XForm& form, std::optional<std::int16_t> font,
                           std::optional<std::int32_t> size, std::optional<RGBColor> colour);

// The words of a run's group whose field no style of the document changes (its table-condition parts
// included): a style that states one would otherwise lend its value to the runs that leave it out.
RTFUnsaidWords rtfWordsNoStyleStates(const XParamBlock& block);
