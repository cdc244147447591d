#pragma once
// A window that shows a text of any length (a message, the summary of a batch) keeps its layout's
// width while the text wraps to a moderate height, and grows wider for a longer one, up to the work
// area, so that a long text shows whole in a window that still fits on the screen.
#include <cstdint>
#include <initializer_list>
#include <string>

class CWindow;
struct BatchSummaryText;

// When the text control, wrapped at its width, is taller than a third of the work area, widens it in
// steps of half its width until it is no taller or the window would leave the work area; the window
// grows by as much, and the rightAligned controls (the buttons) move right with its edge. Answers the
// text's wrapped height at the width it keeps; the caller sets the heights.
std::int32_t widenForLongText(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned);

// Shows in the text control the batch's summary naming as many files as fit: widened as widenForLongText
// widens it, then naming one file fewer at a time (the names differ in length) until the window, whose
// height beside the text is besideText, fits the work area's height. Keeps the text shown in `shown`
// (the control shows it for as long as the window lives) and answers its height.
std::int32_t showFittingSummary(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned,
                                const BatchSummaryText& summary, std::int32_t besideText, std::u16string& shown);
