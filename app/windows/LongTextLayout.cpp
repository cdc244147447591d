#include "app/windows/LongTextLayout.h"

#include <algorithm>
#include <functional>

#include "app/MessageWindows.h"
#include "app/windows/CWindow.h"

namespace {
// The gap the widest window keeps to each side of the work area.
constexpr std::int32_t kAreaMargin = 8;
// A text grows to at most this many times its layout's width: past that its lines are too long to read,
// and a large screen would only make the window wider, not the text easier to read.
constexpr std::int32_t kWidestLayouts = 3;

// Widens in steps of half the layout's width while the controls' height at the width (which
// heightAtWidth sets and measures) is taller than a third of the work area, until the text is three
// layouts wide or the window would leave the area; the window grows by as much and the rightAligned controls move right with its edge.
// Answers the height at the width kept.
std::int32_t widenWhileTall(CWindow& window, std::int32_t layoutWidth, std::initializer_list<std::uint16_t> rightAligned,
                            const std::function<std::int32_t(std::int32_t width)>& heightAtWidth) {
    std::int32_t height = heightAtWidth(layoutWidth);
    platform::WindowSystem* system = platform::windowSystem();
    platform::Dialog* dialog = window.dialogHandle();
    if (system == nullptr || dialog == nullptr) return height;
    const platform::PixelRect area = system->workArea(dialog);
    const platform::PixelRect client = system->clientRect(dialog);
    const platform::PixelRect frame = system->windowRect(dialog);
    // Everything across the window but the text: the icon, the margins and the window's frame.
    const std::int32_t besideText = client.width() - layoutWidth + frame.width() - client.width();
    const std::int32_t widest = std::min<std::int32_t>(
        {area.width() - 2 * kAreaMargin - besideText, layoutWidth * kWidestLayouts, INT16_MAX});
    const std::int32_t tallest = area.height() / 3;
    const std::int32_t step = std::max(layoutWidth / 2, 1);
    std::int32_t width = layoutWidth;
    while (height > tallest && width < widest) {
        width = std::min(widest, width + step);
        height = heightAtWidth(width);
    }
    const std::int32_t growth = width - layoutWidth;
    if (growth <= 0) return height;
    for (const std::uint16_t id : rightAligned) {
        const std::uint32_t place = window.getItemPosition(id);
        window.moveItem(id, packPoint(packedLeft(place) + growth, packedTop(place)));
    }
    window.setClientSize(packPoint(client.width() + growth, 0));
    return height;
}
}  // namespace

std::int32_t widenForLongText(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned) {
    if (platform::windowSystem() == nullptr || window.dialogHandle() == nullptr || !window.getItem(textId)) {
        return window.measureItemText(textId);
    }
    return widenWhileTall(window, window.getItemWidth(textId), rightAligned, [&](std::int32_t width) {
        window.setItemWidth(textId, static_cast<std::int16_t>(width));
        return window.measureItemText(textId);
    });
}

namespace {
// The height the text may take for the whole window to stay inside the work area, or INT32_MAX where
// there is no screen to fit.
std::int32_t tallestTextInWorkArea(CWindow& window, std::int32_t besideText) {
    platform::WindowSystem* system = platform::windowSystem();
    platform::Dialog* dialog = window.dialogHandle();
    if (system == nullptr || dialog == nullptr) return INT32_MAX;
    const platform::PixelRect area = system->workArea(dialog);
    const platform::PixelRect client = system->clientRect(dialog);
    const platform::PixelRect frame = system->windowRect(dialog);
    const std::int32_t frameHeight = frame.height() - client.height();
    // The window keeps clear of the area's edges as center() keeps it.
    return area.height() - frameHeight - besideText - 2 * kAreaMargin;
}

// The space between the opening text and the list of files.
constexpr std::int32_t kListGap = 8;
// However little room the work area leaves, the list shows a few lines and scrolls.
constexpr std::int32_t kShortestList = 48;
}  // namespace

std::int32_t showNamedFiles(CWindow& window, NamedFilesControls controls, std::initializer_list<std::uint16_t> rightAligned,
                            const BatchSummaryText& summary, std::int32_t besideText) {
    const bool opens = !summary.opening.empty();
    const bool lists = !summary.fileList.empty();
    window.setItemText(controls.text, summary.opening.c_str());
    window.setItemText(controls.list, summary.fileList.c_str());
    window.showItem(controls.text, opens ? 1 : 0);
    window.showItem(controls.list, lists ? 1 : 0);
    const std::uint32_t top = window.getItemPosition(controls.text);
    std::int32_t textHeight = 0;
    std::int32_t listHeight = 0;
    // The list stands under the text, as wide; with no opening, in the text's place.
    const auto heightAtWidth = [&](std::int32_t width) {
        window.setItemWidth(controls.text, static_cast<std::int16_t>(width));
        window.setItemWidth(controls.list, static_cast<std::int16_t>(width));
        textHeight = opens ? window.measureItemText(controls.text) : 0;
        listHeight = lists ? window.measureItemText(controls.list) : 0;
        return textHeight + (opens && lists ? kListGap : 0) + listHeight;
    };
    widenWhileTall(window, window.getItemWidth(controls.text), rightAligned, heightAtWidth);
    const std::int32_t listTop = opens ? textHeight + kListGap : 0;
    if (lists) {
        const std::int32_t room = tallestTextInWorkArea(window, besideText) - listTop;
        listHeight = std::min(listHeight, std::max(room, kShortestList));
        window.moveItem(controls.list, packPoint(packedLeft(top), packedTop(top) + listTop));
        window.setItemHeight(controls.list, static_cast<std::int16_t>(std::min<std::int32_t>(listHeight, INT16_MAX)));
    }
    if (opens) window.setItemHeight(controls.text, static_cast<std::int16_t>(std::min<std::int32_t>(textHeight, INT16_MAX)));
    return lists ? listTop + listHeight : textHeight;
}
