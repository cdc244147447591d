#include "app/windows/DesktopOpening.h"

#include "app/FailureReport.h"
#include "app/MessageWindows.h"
#include "foundation/FailureCode.h"
#include "foundation/files/ShellServices.h"
#include "foundation/text/PascalWString.h"

namespace {
constexpr std::uint16_t kNothingToOpenWith = 30683;  // "The desktop has nothing to open '%h' with."
}  // namespace

bool openOnTheDesktop(const std::u16string& pathOrAddress) {
    const PascalWString target = makePascal(pathOrAddress);
    const bool address = pathOrAddress.starts_with(u"http:") || pathOrAddress.starts_with(u"https:") ||
                         pathOrAddress.starts_with(u"file:");
    return (address ? openInBrowser(target) : shellOpen(target)) == result::kSuccess;
}

void tellNothingToOpenWith(const std::u16string& pathOrAddress) {
    reportFailureResource(nullptr, kNothingToOpenWith, messageflags::kStopOk, pathOrAddress.c_str());
}

bool openOrTellNotOpened(const std::u16string& pathOrAddress) {
    bool opened = false;
    failureCode([&] { opened = openOnTheDesktop(pathOrAddress); });
    if (!opened) tellNothingToOpenWith(pathOrAddress);
    return opened;
}
