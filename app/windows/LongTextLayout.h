#pragma once
// A window that shows a text of any length (a message, the summary of a batch) keeps its layout's
// width while the text wraps to a moderate height, and grows wider for a longer one, up to the work
// area, so that a long text shows whole in a window that still fits on the screen.
#include <cstdint>
#include <initializer_list>

class CWindow;

// When the text control, wrapped at its width, is taller than a third of the work area, widens it in
// steps of half its width until it is no taller or the window would leave the work area; the window
// grows by as much, and the rightAligned controls (the buttons) move right with its edge. Answers the
// text's wrapped height at the width it keeps; the caller sets the heights.
std::int32_t widenForLongText(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned);
