// Writes the program's icon files into a hicolor icon tree (OUTPUT/hicolor/<n>x<n>/apps/vostrandimeko.png
// at the usual sizes and OUTPUT/hicolor/scalable/apps/vostrandimeko.svg), drawn by the same code that
// draws the windows' icon. The files it writes are kept in resources/desktop/icons/ (scripts/draw-icons.sh
// runs it); the desktop tests draw them again and compare. It needs no display.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/image.h>

#include "platform/desktop/DesktopIcons.h"
#include "platform/desktop/ProgramIconSizes.h"
#include "platform/desktop/ProgramPicture.h"

namespace {

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    wxImage::AddHandler(new wxPNGHandler);
    const std::filesystem::path hicolor = std::filesystem::path(argv[1]) / "hicolor";
    for (const int size : platform::desktop::kProgramIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = hicolor / name / "apps";
        std::filesystem::create_directories(folder);
        const wxImage image = platform::desktop::drawIcon(platform::IconName::program, size).ConvertToImage();
        if (!image.SaveFile((folder / "vostrandimeko.png").string(), wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "could not write %s\n", (folder / "vostrandimeko.png").c_str());
            return 1;
        }
    }
    const std::filesystem::path scalable = hicolor / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    if (!writeText(scalable / "vostrandimeko.svg",
                   platform::desktop::picture::programPictureSvg(platform::desktop::kScalableIconSize))) {
        std::fprintf(stderr, "could not write %s\n", (scalable / "vostrandimeko.svg").c_str());
        return 1;
    }
    return 0;
}
