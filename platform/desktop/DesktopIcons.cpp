#include "platform/desktop/DesktopIcons.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include <gtk/gtk.h>

#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "platform/desktop/ProgramIconSizes.h"
#include "platform/desktop/ProgramPicture.h"

namespace platform::desktop {
namespace {

struct RoundSign {
    wxColour fill;
    const char* glyph;
};

void drawRoundSign(wxGraphicsContext& gc, int size, const RoundSign& sign) {
    const double margin = size * 0.06;
    gc.SetPen(wxPen(sign.fill.ChangeLightness(70), 1));
    gc.SetBrush(wxBrush(sign.fill));
    gc.DrawEllipse(margin, margin, size - 2 * margin, size - 2 * margin);
    wxFont font(wxFontInfo(static_cast<double>(size) * 0.45).Bold());
    gc.SetFont(font, *wxWHITE);
    double width = 0;
    double height = 0;
    const wxString glyph = wxString::FromUTF8(sign.glyph);
    gc.GetTextExtent(glyph, &width, &height);
    gc.DrawText(glyph, (size - width) / 2, (size - height) / 2);
}

void drawWarning(wxGraphicsContext& gc, int size) {
    const double margin = size * 0.06;
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(size / 2.0, margin);
    path.AddLineToPoint(size - margin, size - margin);
    path.AddLineToPoint(margin, size - margin);
    path.CloseSubpath();
    gc.SetPen(wxPen(wxColour(150, 110, 0), 1));
    gc.SetBrush(wxBrush(wxColour(240, 190, 40)));
    gc.FillPath(path);
    gc.StrokePath(path);
    wxFont font(wxFontInfo(static_cast<double>(size) * 0.42).Bold());
    gc.SetFont(font, *wxBLACK);
    double width = 0;
    double height = 0;
    gc.GetTextExtent("!", &width, &height);
    gc.DrawText("!", (size - width) / 2, size * 0.9 - height);
}

wxColour toolkitColour(const picture::Colour& colour) {
    return wxColour(static_cast<unsigned char>(colour.red), static_cast<unsigned char>(colour.green),
                    static_cast<unsigned char>(colour.blue));
}

// The program's picture (ProgramPicture.h), which the installed icon files show too.
void drawProgram(wxGraphicsContext& gc, int size) {
    const double s = size;
    wxGraphicsPath page = gc.CreatePath();
    page.MoveToPoint(s * picture::kPageOutline[0].x, s * picture::kPageOutline[0].y);
    for (std::size_t i = 1; i < std::size(picture::kPageOutline); ++i)
        page.AddLineToPoint(s * picture::kPageOutline[i].x, s * picture::kPageOutline[i].y);
    page.CloseSubpath();
    gc.SetPen(wxPen(toolkitColour(picture::kPageEdge), picture::kEdgeWidth));
    gc.SetBrush(wxBrush(toolkitColour(picture::kPageFill)));
    gc.FillPath(page);
    gc.StrokePath(page);
    gc.SetPen(wxPen(toolkitColour(picture::kTextLine), picture::kEdgeWidth));
    for (int line = 0; line < picture::kTextLineCount; ++line) {
        const double y = s * picture::textLineY(line);
        gc.StrokeLine(s * picture::kTextLineLeft, y, s * picture::kTextLineRight, y);
    }
    wxGraphicsPath arrow = gc.CreatePath();
    arrow.AddArc(s * picture::kArrowCentre.x, s * picture::kArrowCentre.y, s * picture::kArrowRadius,
                 picture::kArrowStart, picture::kArrowEnd, true);
    gc.SetPen(wxPen(toolkitColour(picture::kArrow), picture::arrowWidth(size)));
    gc.StrokePath(arrow);
}

}  // namespace

wxBitmap drawIcon(IconName icon, int size) {
    size = std::max(size, 8);
    wxImage canvas(size, size);
    canvas.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) canvas.SetAlpha(x, y, 0);
    }
    const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(canvas));
    if (gc == nullptr) return wxBitmap(canvas);
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    switch (icon) {
    case IconName::stop: drawRoundSign(*gc, size, {wxColour(200, 40, 40), "\xC3\x97"}); break;
    case IconName::information: drawRoundSign(*gc, size, {wxColour(40, 100, 190), "i"}); break;
    case IconName::question: drawRoundSign(*gc, size, {wxColour(70, 120, 160), "?"}); break;
    case IconName::warning: drawWarning(*gc, size); break;
    case IconName::program: drawProgram(*gc, size); break;
    case IconName::none: break;
    }
    gc->Flush();
    return wxBitmap(canvas);
}

wxIconBundle programIcons() {
    wxIconBundle icons;
    for (const int size : kProgramIconSizes) {
        wxIcon icon;
        icon.CopyFromBitmap(drawIcon(IconName::program, size));
        icons.AddIcon(icon);
    }
    return icons;
}

void useProgramIconForEveryWindow() {
    GList* pictures = nullptr;
    std::vector<wxBitmap> bitmaps;
    for (const int size : kProgramIconSizes) bitmaps.push_back(drawIcon(IconName::program, size));
    for (const wxBitmap& bitmap : bitmaps) pictures = g_list_append(pictures, bitmap.GetPixbuf());
    // GTK keeps its own reference to each picture.
    gtk_window_set_default_icon_list(pictures);
    g_list_free(pictures);
}

}  // namespace platform::desktop
