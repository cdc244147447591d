/*
 * Writes the picture's unit-square shapes as SVG text, scaled to the size asked for. The helpers
 * turn numbers, colours and points into attribute text, and programPictureSvg joins them in
 * painting order: page first, then text lines, then the arrow on top.
 */
#include "platform/desktop/ProgramPicture.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace platform::desktop::picture {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string colour(const Colour& c) {
    // Seven characters and the terminator fit exactly; masking each part to a byte keeps it at two
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
    return text;
}

std::string point(const Point& p, double size) {
    // At size 256 the corner {0.18, 0.06} becomes "46.08,15.36".
    return number(p.x * size) + "," + number(p.y * size);
}

Point onArrow(double angle) {
    // With y growing downwards a larger angle lies further clockwise, which agrees with the sweep
    // flag used below.
    return {kArrowCentre.x + kArrowRadius * std::cos(angle), kArrowCentre.y + kArrowRadius * std::sin(angle)};
}

}  // namespace

std::string programPictureSvg(int size) {
    const double s = size;
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size
        << "\" height=\"" << size << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n";
    svg << "  <path d=\"M";
    for (const Point& corner : kPageOutline) svg << ' ' << point(corner, s);
    svg << " Z\" fill=\"" << colour(kPageFill) << "\" stroke=\"" << colour(kPageEdge) << "\" stroke-width=\""
        << kEdgeWidth << "\"/>\n";
    for (int line = 0; line < kTextLineCount; ++line) {
        svg << "  <path d=\"M" << point({kTextLineLeft, textLineY(line)}, s) << " L"
            << point({kTextLineRight, textLineY(line)}, s) << "\" stroke=\"" << colour(kTextLine) << "\" stroke-width=\""
            << kEdgeWidth << "\"/>\n";
    }
    // SVG's sweep flag 1 turns the way the screen's clockwise does; the arc spans less than half a turn.
    const double radius = kArrowRadius * s;
    // The span now is 6.0 - 3.4 = 2.6, below pi, so the flag is 0; past half a turn SVG would
    // otherwise draw the shorter arc.
    const bool largeArc = kArrowEnd - kArrowStart > 3.14159265358979;
    svg << "  <path d=\"M" << point(onArrow(kArrowStart), s) << " A" << number(radius) << ',' << number(radius) << " 0 "
        << (largeArc ? '1' : '0') << ",1 " << point(onArrow(kArrowEnd), s) << "\" fill=\"none\" stroke=\""
        << colour(kArrow) << "\" stroke-width=\"" << arrowWidth(size) << "\"/>\n";
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace platform::desktop::picture
