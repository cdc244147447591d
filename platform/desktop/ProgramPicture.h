#pragma once
// The program's picture (a page with a folded corner, lines of text, and an arrow turning it into
// another) as shapes in a unit square. The toolkit draws it for the windows' icon (DesktopIcons.cpp),
// and programPictureSvg writes the same shapes for the icon files the installed program ships, so the
// two never show different pictures. Nothing here uses the toolkit.
#include <algorithm>
#include <string>

namespace platform::desktop::picture {

struct Colour {
    int red;
    int green;
    int blue;
};

struct Point {
    double x;
    double y;
};

// The page, a closed outline with its top right corner cut.
inline constexpr Point kPageOutline[] = {{0.18, 0.06}, {0.62, 0.06}, {0.82, 0.26}, {0.82, 0.94}, {0.18, 0.94}};
inline constexpr Colour kPageFill{250, 250, 245};
inline constexpr Colour kPageEdge{60, 70, 90};

// The lines of text: kTextLineCount lines from kFirstTextLineY down, kTextLineGap apart.
inline constexpr int kTextLineCount = 4;
inline constexpr double kFirstTextLineY = 0.36;
inline constexpr double kTextLineGap = 0.1;
inline constexpr double kTextLineLeft = 0.28;
inline constexpr double kTextLineRight = 0.72;
inline constexpr Colour kTextLine{150, 160, 175};

inline double textLineY(int line) {
    return kFirstTextLineY + kTextLineGap * line;
}

// The arrow: an arc about the centre from the start angle to the end angle (radians), turning clockwise
// as the screen shows it (y grows downwards), so it passes over the top.
inline constexpr Point kArrowCentre{0.5, 0.62};
inline constexpr double kArrowRadius = 0.22;
inline constexpr double kArrowStart = 3.4;
inline constexpr double kArrowEnd = 6.0;
inline constexpr Colour kArrow{30, 120, 70};

// The outline and text lines are a pixel wide at every size; the arrow grows with the picture.
inline constexpr int kEdgeWidth = 1;
inline int arrowWidth(int size) {
    return std::max(2, size / 12);
}

// The picture as an SVG document of size × size units.
std::string programPictureSvg(int size);

}  // namespace platform::desktop::picture
