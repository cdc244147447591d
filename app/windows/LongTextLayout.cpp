#include "app/windows/LongTextLayout.h"

#include <algorithm>

#include "app/MessageWindows.h"
#include "app/windows/CWindow.h"

namespace {
// The gap the widest window keeps to each side of the work area.
constexpr std::int32_t kAreaMargin = 8;
}  // namespace

std::int32_t widenForLongText(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned) {
    std::int32_t height = window.measureItemText(textId);
    platform::WindowSystem* system = platform::windowSystem();
    platform::Dialog* dialog = window.dialogHandle();
    if (system == nullptr || dialog == nullptr || !window.getItem(textId)) return height;
    const platform::PixelRect area = system->workArea(dialog);
    const platform::PixelRect client = system->clientRect(dialog);
    const platform::PixelRect frame = system->windowRect(dialog);
    const std::int32_t layoutWidth = window.getItemWidth(textId);
    // Everything across the window but the text: the icon, the margins and the window's frame.
    const std::int32_t besideText = client.width() - layoutWidth + frame.width() - client.width();
    const std::int32_t widest = std::min<std::int32_t>(area.width() - 2 * kAreaMargin - besideText, INT16_MAX);
    const std::int32_t tallest = area.height() / 3;
    const std::int32_t step = std::max(layoutWidth / 2, 1);
    std::int32_t width = layoutWidth;
    while (height > tallest && width < widest) {
        width = std::min(widest, width + step);
        window.setItemWidth(textId, static_cast<std::int16_t>(width));
        height = window.measureItemText(textId);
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
}  // namespace

std::int32_t showFittingSummary(CWindow& window, std::uint16_t textId, std::initializer_list<std::uint16_t> rightAligned,
                                const BatchSummaryText& summary, std::int32_t besideText, std::u16string& shown) {
    std::int32_t named = summary.namedInWhole;
    shown = summary.withNamed(named);
    window.setItemText(textId, shown.c_str());
    std::int32_t height = widenForLongText(window, textId, rightAligned);
    const std::int32_t tallest = tallestTextInWorkArea(window, besideText);
    while (height > tallest && named > 0) {
        --named;
        shown = summary.withNamed(named);
        window.setItemText(textId, shown.c_str());
        height = window.measureItemText(textId);
    }
    return height;
}
