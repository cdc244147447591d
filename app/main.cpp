// The program's entry: the command line goes to the application, whose answer is the exit status.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ProgramVersion.h"
#include "app/windows/WindowLayer.h"
#include "package/xml/CountedXmlMemory.h"
#include "platform/desktop/DesktopModule.h"
#include "platform/process/Interrupt.h"
#include "platform/process/Terminal.h"

int main(int argc, char** argv) {
    // First of all: SIGTERM, SIGINT or SIGHUP while the program starts ends the batch at its first step,
    // with the line that names the signal, rather than the program with no word.
    platform::watchInterrupt();
    // Before the XML library is used at all: its blocks count against each conversion's memory budget.
    installCountedXmlMemory();
    // Before anything is opened, so that no file of the program takes the place of a closed standard
    // stream.
    platform::takeClosedStandardDescriptors();
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vostrandimeko %s\n", programVersion());
        return 0;
    }
    // The desktop window system is loaded from its module only when windows are to show.
    bindDesktopWindowSystem(&platform::desktop::makeDesktopWindowSystemFromModule);
    return runApplication(std::vector<std::string>(argv + 1, argv + argc));
}
