#pragma once
// A window that shows a text of any length (a message, the summary of a batch) keeps its layout's
// width while the text wraps to a moderate height, and grows wider for a longer one, up to the work
// area, so that a long text shows whole in a window that still fits on the screen.
#include <cstdint>
#include <initializer_list>

class CWindow;
struct BatchSummaryText;

// When the text control, wrapped at its width, is taller than a third of the work area, widens it in
// steps of half its width until it is no taller or the window would leave the work area; the window
// grows by as much, and the rightAligned controls (the buttons) move right with its edge. Answers the
// text's wrapped height at the width it keeps; the caller sets the heights.
std::int32_t widenForLongText(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned);

// The two controls a window names a batch's files with: the text that opens it and, under the text, the
// scrolling text that lists the files.
struct NamedFilesControls {
    std::uint16_t text;
    std::uint16_t list;
};

// Shows the summary's opening in the text control and its named files in the list under it (each hidden
// when it has nothing to show, the list then taking the text's place): both as wide as widenForLongText
// would make the text for the two together, and the list as tall as its files need or, where that would
// take the window past the work area (its height beside the two being besideText), as tall as the area
// leaves, the list then scrolling. Answers the height the two take from the text's top.
std::int32_t showNamedFiles(CWindow& window, NamedFilesControls controls, std::initializer_list<std::uint16_t> rightAligned,
                            const BatchSummaryText& summary, std::int32_t besideText);
