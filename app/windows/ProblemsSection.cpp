#include "app/windows/ProblemsSection.h"

#include "app/settings/ProgramFolders.h"
#include "foundation/files/Paths.h"
#include "foundation/language/UIStrings.h"
#include "platform/files/ItemExistence.h"
#include "resources/UIStringIds.h"

namespace {
// The page's file in the Help folder.
std::u16string problemsPageName() {
    char16_t text[kLoadStringSize];
    return loadUniText(text, uistring::kProblemsPageFileName);
}
}  // namespace

std::u16string problemsPagePath() {
    const std::u16string page = std::u16string(appSubFolder(uistring::kHelpFolder).view()) + problemsPageName();
    return platform::itemExists(platform::NativePath::fromWide(page)) ? page : std::u16string();
}

bool isProblemsPage(std::u16string_view fileName) {
    return fileName == problemsPageName();
}
