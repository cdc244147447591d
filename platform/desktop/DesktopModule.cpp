#include "platform/desktop/DesktopModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <utility>

#include "platform/desktop/DesktopModuleEntry.h"
#include "platform/files/InstalledLayout.h"

namespace platform::desktop {

DesktopModuleStart startDesktopModule(const std::string& modulePath) {
    DesktopModuleStart start;
    if (modulePath.empty()) {
        start.failure = "the program's own path cannot be read, so its desktop module cannot be found";
        return start;
    }
    // Every symbol is bound now, so that a module built against another program fails here, with the
    // missing name, rather than in the middle of a window. The module's own symbols stay out of the
    // program's global scope.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        start.failure = reason != nullptr ? reason : "the module '" + modulePath + "' cannot be loaded";
        return start;
    }
    // The module is never closed (see the header).
    const auto entry = reinterpret_cast<DesktopModuleEntry>(dlsym(module, kDesktopModuleEntryName));
    if (entry == nullptr) {
        start.failure = "the module '" + modulePath + "' has no " + kDesktopModuleEntryName;
        return start;
    }
    start.system.reset(entry());
    if (start.system == nullptr) start.failure = "the display cannot be opened";
    return start;
}

std::string desktopModulePath() {
    const std::string program = runningProgramPath();
    if (program.empty()) return {};
    return findDesktopModule(program).found;
}

std::unique_ptr<WindowSystem> loadDesktopWindowSystem(const std::string& modulePath) {
    DesktopModuleStart start = startDesktopModule(modulePath);
    if (start.system == nullptr)
        std::fprintf(stderr, "The desktop windows cannot start (%s); the program goes on without them.\n",
                     start.failure.c_str());
    return std::move(start.system);
}

std::string desktopModuleMissingNote(const std::string& programPath) {
    const LayoutSearch search = findDesktopModule(programPath);
    if (search.exists) return {};
    std::string places;
    for (std::size_t i = 0; i < search.searched.size(); ++i)
        places += (i == 0 ? "'" : i + 1 == search.searched.size() ? " or '" : ", '") + search.searched[i] + "'";
    return "The windows come with the package vostrandimeko-desktop, which is not installed here (no " + places +
           "); the program goes on without them.";
}

std::unique_ptr<WindowSystem> makeDesktopWindowSystemFromModule() {
    const std::string program = runningProgramPath();
    if (const std::string note = program.empty() ? std::string() : desktopModuleMissingNote(program); !note.empty()) {
        std::fprintf(stderr, "%s\n", note.c_str());
        return nullptr;
    }
    return loadDesktopWindowSystem(desktopModulePath());
}

}  // namespace platform::desktop
