#include "app/windows/DesktopOpening.h"

#include "app/FailureReport.h"
#include "app/MessageWindows.h"
#include "foundation/FailureCode.h"
#include "foundation/files/ShellServices.h"
#include "foundation/text/PascalWString.h"
#include "resources/UIStringIds.h"

bool openOnTheDesktop(const std::u16string& pathOrAddress) {
    const PascalWString target = makePascal(pathOrAddress);
    const bool address = pathOrAddress.starts_with(u"http:") || pathOrAddress.starts_with(u"https:") ||
                         pathOrAddress.starts_with(u"file:");
    return (address ? openInBrowser(target) : shellOpen(target)) == result::kSuccess;
}

void tellNothingToOpenWith(const std::u16string& pathOrAddress) {
    reportFailureResource(nullptr, uistring::kNothingToOpenWith, messageflags::kStopOk, pathOrAddress.c_str());
}

bool openOrTellNotOpened(const std::u16string& pathOrAddress) {
    bool opened = false;
    failureCode([&] { opened = openOnTheDesktop(pathOrAddress); });
    if (!opened) tellNothingToOpenWith(pathOrAddress);
    return opened;
}
