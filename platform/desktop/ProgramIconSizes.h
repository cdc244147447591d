#pragma once
// The sizes the program's icon comes in: the icon files installed in the desktop's hicolor theme, and
// the set the windows hand the window manager, which picks the one its title bar or task list shows.
namespace platform::desktop {

inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The SVG's own size in units: it scales, this is only the size a viewer starts from.
inline constexpr int kScalableIconSize = 256;

}  // namespace platform::desktop
