#include "platform/desktop/DesktopChooser.h"

#include <cctype>

#include <algorithm>

#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>

namespace platform::desktop {
namespace {

std::string capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "*.docx;*.DOCX": the patterns as written and in capitals, without repeating one that has no letters.
std::string patternList(const std::vector<std::string>& patterns) {
    std::string list;
    const auto add = [&list](const std::string& pattern) {
        if (!list.empty()) list += ';';
        list += pattern;
    };
    for (const std::string& pattern : patterns) {
        add(pattern);
        if (const std::string upper = capitals(pattern); upper != pattern) add(upper);
    }
    return list;
}

// The toolkit sizes its file chooser for a large screen; on a 1024 x 768 one its buttons would fall off
// the bottom. It is made to fit the work area, and centred there.
void fitToWorkArea(wxDialog& chooser) {
    const int display = wxDisplay::GetFromWindow(&chooser);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize wanted = chooser.GetSize();
    const wxSize fitted(std::min(wanted.x, area.width * 9 / 10), std::min(wanted.y, area.height * 9 / 10));
    if (fitted != wanted) chooser.SetSize(fitted);
    chooser.CentreOnScreen();
}

}  // namespace

std::string chooserWildcard(const std::vector<FileTypeFilter>& filters) {
    std::string wildcard;
    for (const FileTypeFilter& filter : filters) {
        if (!wildcard.empty()) wildcard += '|';
        wildcard += filter.label + '|' + patternList(filter.patterns);
    }
    return wildcard;
}

bool runDesktopChooser(BrowseKind kind, const std::string& title, const std::vector<FileTypeFilter>& filters,
                       std::string& chosenPath, const ShowModal& showModal) {
    const wxString caption = wxString::FromUTF8(title);
    wxString chosen;
    if (kind == BrowseKind::folder) {
        wxDirDialog chooser(nullptr, caption, wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        fitToWorkArea(chooser);
        if (showModal(chooser) == wxID_OK) chosen = chooser.GetPath();
    } else {
        const std::string wildcard = chooserWildcard(filters);
        wxFileDialog chooser(nullptr, caption, wxEmptyString, wxEmptyString,
                             wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wxString::FromUTF8(wildcard),
                             wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        fitToWorkArea(chooser);
        if (showModal(chooser) == wxID_OK) chosen = chooser.GetPath();
    }
    if (chosen.empty()) return false;
    chosenPath = chosen.ToStdString(wxConvUTF8);
    return true;
}

}  // namespace platform::desktop
