#include "platform/desktop/DesktopChooser.h"

#include <cctype>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>

#include "platform/desktop/NativeWindowFit.h"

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

// The toolkit's choosers take the size the desktop's chooser asks for as they show, made for a large
// screen: on a 1024 x 768 one their filter and buttons would fall off the right and the bottom. So they
// are fitted to the screen once shown.
void fitOnceShown(wxTopLevelWindow& chooser) {
    chooser.Bind(wxEVT_SHOW, [&chooser](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) chooser.CallAfter([&chooser] { fitShownWindowToWorkArea(chooser); });
    });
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
                       const std::string& startFolder, std::string& chosenPath, const ShowModal& showModal) {
    const wxString caption = wxString::FromUTF8(title);
    wxString chosen;
    if (kind == BrowseKind::folder) {
        wxDirDialog chooser(nullptr, caption, wxString::FromUTF8(startFolder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        fitOnceShown(chooser);
        if (showModal(chooser) == wxID_OK) chosen = chooser.GetPath();
    } else {
        const std::string wildcard = chooserWildcard(filters);
        wxFileDialog chooser(nullptr, caption, wxEmptyString, wxEmptyString,
                             wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wxString::FromUTF8(wildcard),
                             wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        fitOnceShown(chooser);
        if (showModal(chooser) == wxID_OK) chosen = chooser.GetPath();
    }
    if (chosen.empty()) return false;
    chosenPath = chosen.ToStdString(wxConvUTF8);
    return true;
}

}  // namespace platform::desktop
