#include "app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/BatchInterruption.h"
#include "app/CommandLine.h"
#include "app/CommandLineFormats.h"
#include "app/CommandLineQuiet.h"
#include "app/CommandLineRun.h"
#include "app/jobs/JobOutcome.h"
#include "app/conversion/ConversionLauncher.h"
#include "app/requests/DDEServer.h"
#include "app/DebugVariable.h"
#include "app/conversion/DesktopOpener.h"
#include "app/conversion/HeapReturnAfterBatch.h"
#include "app/conversion/NotOpenedNotice.h"
#include "app/FailureReport.h"
#include "app/MemoryBudgetVariable.h"
#include "app/SourceDateEpochVariable.h"
#include "app/MessagesToldTwice.h"
#include "app/ProgramVersion.h"
#include "app/QuitRequest.h"
#include "app/requests/FileHandOver.h"
#include "app/requests/FilesLeftNotice.h"
#include "app/settings/FileTypeRegistration.h"
#include "app/settings/InterfaceLanguage.h"
#include "app/requests/OpenRequestPoller.h"
#include "app/requests/WindowActivation.h"
#include "app/settings/PreferencesFile.h"
#include "app/conversion/ProgramEngines.h"
#include "app/settings/ProgramFolders.h"
#include "app/TerminalWindows.h"
#include "app/conversion/TranslatorTables.h"
#include "app/WindowQuestions.h"
#include "app/windows/ClosingAfterBatch.h"
#include "app/windows/ProgramWindows.h"
#include "app/windows/WindowLayer.h"
#include "app/XmlErrorHandler.h"
#include "app/jobs/JobCount.h"
#include "app/jobs/JobFiles.h"
#include "app/jobs/JobWorker.h"
#include "app/jobs/JobsRun.h"
#include "package/xml/XmlPieceParses.h"
#include "engine/translators/CTranslator.h"
#include "export/rtf/head/RTFProgramName.h"
#include "engine/ProgramPreferences.h"
#include "engine/RunChoices.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/AppFolders.h"
#include "foundation/CFail.h"
#include "foundation/language/CLanguage.h"
#include "foundation/language/CMUI.h"
#include "foundation/FailureCode.h"
#include "foundation/FatalMessage.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/ShownFileName.h"
#include "foundation/text/TextFormat.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "platform/shell/Display.h"
#include "platform/files/FileName.h"
#include "platform/files/WorkingFolder.h"
#include "platform/process/Interrupt.h"
#include "platform/process/StopWatchdog.h"
#include "platform/process/Terminal.h"
#include "resources/UIStringIds.h"

namespace {
// How this start was made, decided once before anything runs.
//
// A start typed in a terminal, or one that names any of the command line's options, is a script's: it
// names files or folders (or standard input), and its standard error is a terminal or it gives options.
// It opens no window and waits on nothing: its failures and the "not opened" news go to standard error,
// it opens converted files only with --open, and it never hands its files to a program already running.
// A start with no files (the window), a start by the desktop (its menu entry, the file manager) and a
// plain `vostrandimeko FILE` without a terminal keep the desktop's behaviour, hand-overs included.
struct StartKind {
    const char* windowsVariable = nullptr;  // VOSTRANDIMEKO_WINDOWS, read here alone
    bool script = false;
    bool quiet = false;
    bool openConverted = false;  // --open
    // A converted file goes to standard output: what is told there otherwise (the summary) goes to
    // standard error.
    bool outputCarriesFile = false;
    // Progress shows only to a person watching standard error, a terminal, and never in a quiet run.
    ProgressLines progress = ProgressLines::none;
};
StartKind gStart;

StartKind startKindOf(const CommandLineRequest& request) {
    StartKind start;
    start.windowsVariable = std::getenv("VOSTRANDIMEKO_WINDOWS");
    const bool namesFiles = !request.files.empty();
    start.script = namesFiles && (request.anyOption || request.standardInputAt >= 0 || platform::isTerminal(stderr));
    start.quiet = request.script.quiet;
    start.openConverted = request.script.open;
    start.outputCarriesFile = request.script.outputFile == "-" ||
                              (request.standardInputAt >= 0 && request.script.outputFile.empty()) ||
                              request.script.reportFile == "-";
    start.progress = !start.quiet && platform::isTerminal(stderr) ? ProgressLines::updating : ProgressLines::none;
    return start;
}

// What start-up builds and the rest of the run uses.
struct ApplicationState {
    std::unique_ptr<CTranslator> importers;
    std::unique_ptr<CTranslator> exporters;
    std::unique_ptr<CMUI> languageServices;
    std::unique_ptr<CLanguage> characterTables;
    std::int16_t diagnosticMode = 0;
};

void tellDamagedPreferences(const PreferencesFileResult& outcome) {
    if (outcome.state != PreferencesFileState::setAside) return;
    std::fprintf(stderr, "The preferences file was damaged; it was set aside as '%s' and the defaults are used.\n",
                 utf16ToUtf8String(shownFileName(outcome.setAsidePath)).c_str());
}

void loadSettings(ApplicationState& state) {
    installXmlErrorHandler();
    state.importers.reset(new (std::nothrow) CTranslator(importerTable, TranslatorDirection::importers));
    throwIfNull(state.importers.get(), __LINE__, unit::kTirma);
    state.exporters.reset(new (std::nothrow) CTranslator(exporterTable, TranslatorDirection::exporters));
    throwIfNull(state.exporters.get(), __LINE__, unit::kTirma);

    clearPreferences(gPreferences);
    gPreferences.soundsFolder = appSubFolder(uistring::kSoundsFolder);
    tellDamagedPreferences(readPreferencesFile(gPreferences));
    resolveOpenModes(gPreferences);
    // The modes resolved now are resolved again at every start: no save writes them for this start.
    rememberPreferencesAsRead(gPreferences);

    // A saved language whose file the program does not carry is English, as the Language menu shows it.
    const std::int16_t languageChoice = shippedLanguageChoice(readLanguageFile());
    state.languageServices.reset(new (std::nothrow) CMUI());
    throwIfNull(state.languageServices.get(), __LINE__, unit::kTirma);
    chooseInterfaceLanguage(*state.languageServices, languageChoice);
}

void setUpFolders(ApplicationState& state) {
    // The temporary-files folder is made now where it can be. Where it cannot, the program starts all
    // the same: a conversion tries again and names the folder when it fails. The logs folder is made
    // only by a batch that writes a log.
    static_cast<void>(failureCode([] { setUpTemporaryFilesFolder(); }));
    setUpDesktopFolder();
    state.characterTables.reset(new (std::nothrow) CLanguage());
    throwIfNull(state.characterTables.get(), __LINE__, unit::kTirma);
}

void reportStartFailure(const CFail& failure) {
    const char* unit = failure.fileName != nullptr ? failure.fileName : "";
    if (failure.reason != nullptr && !failure.reason->empty()) {
        // The file that could not be read, and why, before the code that says where.
        const std::string text =
            utf16ToUtf8String(formatUniResourceToString(uistring::kStartFailed, failure.reason->c_str()));
        // Where it was raised is for a bug report (DebugVariable.h).
        if (debugLinesAsked()) {
            fatalMessage("%s\nerror %d at %s:%d", text.c_str(), static_cast<int>(failure.error), unit,
                         static_cast<int>(failure.line));
        } else {
            fatalMessage("%s", text.c_str());
        }
        return;
    }
    fatalMessage("Could not start the application because of error %d that occured at %s:%d.",
                 static_cast<int>(failure.error), unit, static_cast<int>(failure.line));
    const PascalWString& blocked = folderSetUpFailurePath();
    if (failure.error == result::kFileBlocksFolder && blocked.length() > 0) {
        std::fprintf(stderr, "The folder '%s' cannot be made: a file stands in its place.\n",
                     utf16ToUtf8String(shownFileName(blocked.view())).c_str());
    }
}

void printUsage(std::FILE* stream) {
    std::fputs("usage: vostrandimeko [OPTION]... [--] FILE-OR-FOLDER...\n"
               "       vostrandimeko [OPTION]... - < INPUT > OUTPUT\n"
               "       vostrandimeko /install | /remove\n"
               "       vostrandimeko --help | --version\n"
               "Converts each file beside its original: documents to RTF and workbooks to CSV, unless the\n"
               "preferences or the options choose other formats. A file whose name begins with '-' follows '--'\n"
               "or is named as './-x'. Options may follow files; short ones bundle, their values attached or not\n"
               "(-qj2, -o-), long ones take '=VALUE' and any start no other long option shares (--outd=DIR). An\n"
               "option given twice must have one value both times; --to may be given once for each family.\n"
               "A start with options, or typed in a terminal, opens no window and hands nothing to a running program.\n",
               stream);
    std::fprintf(stream, "  -t, --to FORMAT    convert to FORMAT for this run (%s)\n", outputFormatsByFamily().c_str());
    std::fputs("  --outdir DIR       write the outputs into DIR (made when missing), keeping the folders below a folder\n"
               "  -o, --output FILE  write the one input's output to FILE; \"-o -\" writes it to standard output\n"
               "  -                  read a file to convert from standard input (its output to standard output\n"
               "                     unless -o names another place)\n"
               "  --sheet SHEET      of a workbook, write only the sheet of that name or number\n"
               "  --if-exists MODE   where an output is there already: number (default), replace, skip or update\n"
               "  -q, --quiet        tell nothing on standard error but failures and files saved elsewhere\n"
               "  --summary          tell the summary on standard output after this run\n"
               "  --no-summary       tell no summary after this run\n"
               "  --report FILE      write one JSON line for each file (input, output, status, reason,\n"
               "                     warnings, seconds) to FILE, or to standard output with \"-\"\n"
               "  --open             open the converted files in their applications\n"
               "  --log              write a log of this run, in the preferences' log folder or the default one\n"
               "  -j, --jobs N       convert N files at once, or with N \"all\" one a processor (default: 1)\n"
               "  --                 every argument after it is a file or folder\n"
               "  -h, --help         print this usage\n"
               "  --version          print the program's name and version\n"
               "  /install, /remove  register or remove the program for the file types it reads\n"
               "Exit status: 0 every file converted (or skipped), 1 a file failed or was left, 2 a usage error.\n",
               stream);
    // The options leave the preferences as they are; this is where they are kept.
    std::u16string preferencesPath;
    if (failureCode([&] { preferencesPath = preferencesFilePath(); }) == result::kSuccess && !preferencesPath.empty()) {
        std::fprintf(stream, "The preferences are kept in '%s'.\n", utf16ToUtf8String(shownFileName(preferencesPath)).c_str());
    }
}

// The windows a run shows: real ones on the desktop, the terminal forms without a display. A run of
// the main window shows the window layer's windows on whichever back end is in force.
struct RunWindows {
    std::unique_ptr<platform::WindowSystem> system;
    bool desktopWindowSystemStarted = false;  // a display's window system runs, not the headless one
    bool usesWindowLayer = false;             // the window layer's windows show, on whichever system runs
    // What the windows say is told on the standard streams too (a start with files; see messages()).
    bool tellsOnStreamsToo = false;
    WindowLayer layer;
    TerminalWindows terminal{gStart.outputCarriesFile ? stderr : stdout, stderr, gStart.progress};
    MessagesToldTwice layerAndStreams{layer, terminal};
    WindowQuestions terminalAsker;
    // A quiet script's forms of the terminal's.
    QuietMessages quietMessages{terminal};
    QuietQuestions quietQuestions{terminalAsker};

    // A script's start shows no window: the headless window system runs, and every window takes its
    // terminal form.
    explicit RunWindows(bool layerAlways = false) {
        const WindowSystemChoice choice = gStart.script ? WindowSystemChoice::headless
                                                        : chooseWindowSystem(gStart.windowsVariable, platform::displayAvailable());
        desktopWindowSystemStarted = startWindowSystem(system, choice);
        usesWindowLayer = desktopWindowSystemStarted || layerAlways;
    }
    ~RunWindows() { stopWindowSystem(system); }
    RunWindows(const RunWindows&) = delete;
    RunWindows& operator=(const RunWindows&) = delete;

    // A start with files on a display tells on the streams what its windows say, whatever the streams
    // are: a terminal, a script's pipe or file, or the session's log when the desktop started it. Whether
    // standard error is a terminal does not decide it, so that a script reads the same lines with a
    // display as without one; the log of a desktop start gains a few lines a batch, told only when a
    // window tells something (a failure, a summary the preferences ask for, a file not opened).
    MessageWindows* messages() {
        if (!usesWindowLayer) return gStart.quiet ? static_cast<MessageWindows*>(&quietMessages) : &terminal;
        return tellsOnStreamsToo ? static_cast<MessageWindows*>(&layerAndStreams) : &layer;
    }
    ProgressWindows* progress() { return usesWindowLayer ? static_cast<ProgressWindows*>(&layer) : terminalProgress(); }
    UserQuestions* questions() { return usesWindowLayer ? static_cast<UserQuestions*>(&layer) : terminalQuestions(); }
    // A quiet run's terminal shows no progress (StartKind::progress).
    ProgressWindows* terminalProgress() { return &terminal; }
    UserQuestions* terminalQuestions() {
        return gStart.quiet ? static_cast<UserQuestions*>(&quietQuestions) : &terminalAsker;
    }

    // What a batch tells: in the windows a person sees, or on the terminal. The main window on the
    // headless back end is seen by no one, so the files handed to it are told as the command line tells
    // its own: progress and failed files on standard error, the summary on standard output.
    MessageWindows* batchMessages() { return desktopWindowSystemStarted ? messages() : terminalMessages(); }
    ProgressWindows* batchProgress() { return desktopWindowSystemStarted ? progress() : terminalProgress(); }
    UserQuestions* batchQuestions() { return desktopWindowSystemStarted ? questions() : terminalQuestions(); }
    MessageWindows* terminalMessages() { return gStart.quiet ? static_cast<MessageWindows*>(&quietMessages) : &terminal; }
};

LauncherServices launcherServices(const ApplicationState& state, RunWindows& windows, DesktopOpener& desktop) {
    LauncherServices services;
    services.importers = state.importers.get();
    services.exporters = state.exporters.get();
    services.engines = &programEngines();
    services.asker = windows.batchQuestions();
    services.progressWindows = windows.batchProgress();
    // Opening converted files needs a display; without one they are not opened, and nothing is asked. A
    // script's start opens them only when asked to.
    const bool opens = gStart.script ? gStart.openConverted : true;
    services.opener = opens && platform::displayAvailable() ? &desktop : nullptr;
    services.windows = windows.batchMessages();
    return services;
}

// The files of the command line in one batch, with the run's own choices over the preferences. Ctrl-C,
// SIGTERM and SIGHUP end it between two steps: the file in hand is removed with its temporary files,
// standard error names it, and the status is 1.
// The conversions of a command-line start: `convert` runs its batches through the launcher and answers
// how many items it could not take.
using BatchesOfStart = std::function<int(ConversionLauncher&, const BatchInterruption&)>;

int convertInBatches(const ApplicationState& state, const RunChoices& runChoices, const BatchesOfStart& convert,
                     const std::function<void(LauncherServices&)>& adaptServices = {}) {
    RunWindows windows;
    windows.tellsOnStreamsToo = true;
    // Windows on a display may wait in loops of the toolkit's own: a request that none of the program's
    // loops hears within half a second ends the program all the same, as a stopped batch.
    const auto lastResort = windows.desktopWindowSystemStarted
                                ? platform::startStopWatchdog(&platform::endOfProgramRequested,
                                                              &platform::endOfProgramSignalName, kExitFailed)
                                : nullptr;
    DesktopOpener desktop;
    setReportWindows(windows.messages());
    BatchInterruption interruption(*windows.progress());
    LauncherServices services = launcherServices(state, windows, desktop);
    services.progressWindows = &interruption;
    services.runChoices = &runChoices;
    if (adaptServices) adaptServices(services);
    ConversionLauncher launcher(services);
    // A stopped file ends the batch, and the program with it: what it built need not be freed.
    leaveStoppedWorkToProgramEnd();
    // Watched until the preferences are saved, so that a request after the batch's last step cannot end
    // the program while it writes them: the program then ends as it would have.
    platform::watchInterrupt();
    // Told to end, the batch stops at its next step, and a window that waits (a chooser, the summary,
    // a message) closes at once: the program ends with the batch's status.
    if (windows.system) windows.system->setEndRequest(&platform::interruptRequested);
    const int untaken = convert(launcher, interruption);
    // Converted files that the desktop has no application for are told once, as after a batch of the
    // main window.
    NotOpenedNotice().service();
    if (windows.system) windows.system->setEndRequest(nullptr);
    if (interruption.endedBatch()) {
        std::fprintf(stderr, "%s\n", interruption.endNotice().c_str());
        std::fflush(stderr);
    }
    quitApplication();
    platform::stopWatchingInterrupt();
    setReportWindows(nullptr);
    return untaken > 0 || interruption.endedBatch() ? kExitFailed : launcher.exitStatus();
}

int convertArguments(const ApplicationState& state, const std::vector<std::string>& arguments,
                     const RunChoices& runChoices) {
    return convertInBatches(state, runChoices, [&arguments](ConversionLauncher& launcher, const BatchInterruption&) {
        return convertCommandLineFiles(arguments, launcher);
    });
}

// A worker of a run of several jobs (app/jobs/JobWorker.h): the files its run hands it, one batch each,
// under the choices its run sent.
JobChoices gWorkerChoices;

int convertHandedOutFiles(const ApplicationState& state, const JobChoices& choices) {
    JobWorker worker(choices);
    const auto convert = [&worker](ConversionLauncher& launcher, const BatchInterruption& interruption) {
        // Each file is a batch of its own, whose last resort joins this one (StopWatchdog.h): a watchdog
        // thread started and joined for every file cost a small file a tenth of its conversion.
        const auto lastResort =
            platform::startStopWatchdog(&platform::interruptRequested, &platform::interruptSignalName, kExitFailed);
        worker.convertHandedOutFiles(
            [&launcher](const JobWorker::HandedFile& file) {
                const BatchTotals before = launcher.totals();
                const std::vector<std::u16string> shown = {platform::fileNameFromBytes(file.shown)};
                const int untaken =
                    convertCommandLineFiles({file.argument}, launcher, &shown, file.destination, &file.heldFolder);
                const BatchTotals& after = launcher.totals();
                return untaken > 0 || after.failedFiles > before.failedFiles || after.endedEarly != before.endedEarly ? kExitFailed
                                                                                                                       : kExitConverted;
            },
            [&interruption] { return interruption.endedBatch(); });
        return 0;
    };
    return convertInBatches(state, choices.run, convert, [&worker](LauncherServices& services) { worker.adapt(services); });
}

// What the workers of a run of several jobs take from the run's command line: its choices as parsed.
// Each worker is handed each file's destination with the file, and the run keeps the report and the
// summary.
JobChoices workerChoicesOf(const CommandLineRequest& request) {
    JobChoices choices;
    choices.run = request.runChoices;
    choices.run.showSummary = false;
    choices.quiet = request.script.quiet;
    choices.openConverted = request.script.open;
    // A worker's standard error is a file of the run's, never a terminal: the run tells it whether its
    // own is one, where the worker's progress lines are passed on.
    choices.progressLines = gStart.progress != ProgressLines::none;
    return choices;
}

// The files of the command line converted several at once (app/jobs/JobsRun.h), when the run has several
// files and more than one job; otherwise in one batch, as convertArguments converts them.
int convertOnJobs(const ApplicationState& state, const std::vector<std::string>& arguments,
                  const CommandLineRequest& request) {
    // One job unless the command line asks for more (app/jobs/JobCount.h).
    const bool moreJobsAsked = request.jobs > 1 || request.jobs == kJobPerProcessor;
    if (!moreJobsAsked) return convertArguments(state, arguments, request.runChoices);
    const JobFileList files = jobFilesOf(arguments, platform::workingFolder(), state.importers.get());
    const int jobs = jobsForRun(request.jobs, files.files.size());
    if (jobs <= 1 || files.oneJobOnly) return convertArguments(state, arguments, request.runChoices);
    RunWindows windows;
    windows.tellsOnStreamsToo = true;
    DesktopOpener desktop;
    setReportWindows(windows.messages());
    LauncherServices services = launcherServices(state, windows, desktop);
    services.runChoices = &request.runChoices;
    ConversionLauncher launcher(services);
    platform::watchInterrupt();
    JobsRunSetup setup;
    setup.launcher = &launcher;
    setup.runChoices = &request.runChoices;
    setup.workerChoices = workerChoicesOf(request);
    setup.jobs = jobs;
    // Told to end, a window that waits at the run's end (the summary) closes at once.
    if (windows.system) windows.system->setEndRequest(&platform::interruptRequested);
    const int status = runJobs(setup, files);
    if (windows.system) windows.system->setEndRequest(nullptr);
    quitApplication();
    platform::stopWatchingInterrupt();
    setReportWindows(nullptr);
    return status;
}

// A script's run that decides each file's fate (app/CommandLineRun.h): each file a batch of one whose
// account comes back here, or, with several jobs, the workers' accounts; one account told at the end.
int convertEachFile(const ApplicationState& state, const CommandLineRequest& request) {
    BatchOutcome fileOutcome;
    int runStatus = kExitConverted;
    const auto convert = [&](ConversionLauncher& launcher, const BatchInterruption&) {
        ScriptRunSetup setup;
        setup.request = &request;
        setup.importers = state.importers.get();
        setup.convertOne = [&](const JobFile& file) {
            fileOutcome = BatchOutcome{};
            const std::vector<std::u16string> shownNames = {file.shownAs.empty() ? file.shown : file.shownAs};
            convertCommandLineFiles({file.argument}, launcher, &shownNames, file.destination, &file.heldFolder);
            return fileOutcome;
        };
        setup.tellAccount = [&launcher](const BatchOutcome& account) { launcher.tellBatchOutcome(account); };
        const bool moreJobsAsked = request.jobs > 1 || request.jobs == kJobPerProcessor;
        if (moreJobsAsked) {
            setup.convertOnJobs = [&](const JobFileList& files, std::int32_t skipped,
                                      const std::function<bool(std::size_t, BatchOutcome&)>& fileEnded) {
                JobsRunSetup jobs;
                jobs.launcher = &launcher;
                jobs.runChoices = &request.runChoices;
                jobs.workerChoices = workerChoicesOf(request);
                jobs.jobs = jobsForRun(request.jobs, files.files.size());
                jobs.fileEnded = fileEnded;
                jobs.skipped = skipped;
                return runJobs(jobs, files);
            };
        }
        runStatus = runScriptFiles(setup);
        return runStatus == kExitConverted ? 0 : 1;
    };
    const auto takeOutcomes = [&fileOutcome](LauncherServices& services) {
        services.outcomeTaken = [&fileOutcome](const BatchOutcome& outcome) { fileOutcome = outcome; };
    };
    const int status = convertInBatches(state, request.runChoices, convert, takeOutcomes);
    return runStatus == kExitUsage ? kExitUsage : status;
}

// A script's start: the run that decides each file's fate when its options or standard input ask for
// one; otherwise its files in one batch, or on several jobs, on the terminal's forms.
int convertScriptStart(const ApplicationState& state, const CommandLineRequest& request) {
    if (request.script.decidesEachFile() || request.standardInputAt >= 0) return convertEachFile(state, request);
    return convertOnJobs(state, request.files, request);
}

int runMainWindow(ApplicationState& state) {
    // The last resort for the whole run of the windows, their closing included: a request that no loop
    // hears within half a second (one of the toolkit's own loops) still ends the program, as it would end.
    const auto lastResort = platform::startStopWatchdog(&platform::endOfProgramRequested,
                                                        &platform::endOfProgramSignalName, kExitConverted);
    RunWindows windows(true);
    // The windows were wanted on the desktop but it could not start: a main window nobody sees would run
    // until it is killed, taking later starts' files.
    if (!windows.desktopWindowSystemStarted && windowsAsked(gStart.windowsVariable) != WindowsAsked::headless) {
        printUsage(stderr);
        return kExitUsage;
    }
    DesktopOpener desktop;
    setReportWindows(windows.batchMessages());
    // A batch in hand when the program is told to end stops as with Stop; the program's status says so.
    BatchInterruption interruption(*windows.batchProgress(), &platform::terminationRequested,
                                   &platform::terminationSignalName);
    LauncherServices services = launcherServices(state, windows, desktop);
    services.progressWindows = &interruption;
    CDDEServer server(windows.questions());
    services.filesLeftByEnd = [&server] {
        return platform::terminationRequested() ? server.filesLeftLines() : std::vector<std::u16string>();
    };
    services.programEnding = &platform::terminationRequested;
    ConversionLauncher launcher(services);
    ProgramWindows program;
    program.launcher = &launcher;
    // The tour is a person's, on the desktop: a main window nobody sees neither asks nor marks it taken.
    program.offersTour = windows.desktopWindowSystemStarted;
    program.languageServices = state.languageServices.get();
    program.exporters = state.exporters.get();
    program.diagnosticMode = state.diagnosticMode;
    // Told to end from here on, the program ends as Exit ends it: a request that comes before the windows
    // run ends them as they start. Before the service listens, so that a caller who sees it listen may
    // tell the program to end.
    platform::watchTermination();
    // Only a program that runs its event loop listens for the files of later starts; without a private
    // runtime folder (or with another program listening) it runs without the service.
    server.setShowsWindows(windows.desktopWindowSystemStarted);
    if (!server.start() && server.startFailure() == result::kNameTooLong) {
        std::fprintf(stderr, "%s\n",
                     utf16ToUtf8String(formatUniResourceToString(uistring::kSocketPathTooLong)).c_str());
    }
    OpenRequestPoller openRequests(server);
    if (windows.system) windows.system->addPoller(&openRequests);
    // A batch's files that could not be opened are told once, after it.
    NotOpenedNotice notOpened([&launcher] { return launcher.busy(); });
    if (windows.system) windows.system->addPoller(&notOpened);
    HeapReturnAfterBatch heapReturn([&launcher] { return launcher.busy(); });
    if (windows.system) windows.system->addPoller(&heapReturn);
    // Told to end, the program ends whatever window shows: every modal window closes at once.
    if (windows.system) windows.system->setEndRequest(&platform::terminationRequested);
    runProgramWindows(program, [] { return quitRequested() || platform::terminationRequested(); });
    if (windows.system) windows.system->setEndRequest(nullptr);
    if (interruption.endedBatch()) {
        std::fprintf(stderr, "%s\n", interruption.endNotice().c_str());
        std::fflush(stderr);
    }
    platform::stopWatchingTermination();
    if (windows.system) windows.system->removePoller(&openRequests);
    if (windows.system) windows.system->removePoller(&notOpened);
    if (windows.system) windows.system->removePoller(&heapReturn);
    server.stop();
    // Files handed over and not converted are told, one line each, and fail the run.
    const bool filesLeft = tellFilesLeftUnconverted(server.filesLeftLines());
    quitApplication();
    setReportWindows(nullptr);
    // A close that waited for a batch ends with that batch's status, as a command-line batch does.
    return filesLeft || interruption.endedBatch() || statusAfterClosingBatch() != 0 ? kExitFailed : kExitConverted;
}

// "/install" or "/remove", then the end of the run: the question asked on the way may have changed a
// preference, so the preferences are saved.
int runRegistrationSwitch(RegistrationSwitch which) {
    RunWindows windows;
    setReportWindows(windows.messages());
    CDDEServer server(windows.questions());
    std::string problem;
    std::string done;
    const std::int16_t failure = which == RegistrationSwitch::install
                                     ? installFileTypes(server, programPaths().fullPath, problem, &done)
                                     : removeFileTypes(server, programPaths().fullPath, problem, &done);
    savePreferences(gPreferences);
    setReportWindows(nullptr);
    if (failure == 0) {
        std::printf("%s\n", done.c_str());
        return kExitConverted;
    }
    std::fprintf(stderr, "%s.\n", problem.c_str());
    return kExitFailed;
}

// A start without files beside the program that already runs for this user and display: one program
// with one main window, whose preferences are the ones in force, so the running one comes forward
// instead of a second window. False when none runs.
bool broughtRunningProgramForward() {
    const ActivationResult activation = activateRunningProgram(activationTokenFromEnvironment());
    if (activation == ActivationResult::noneRunning) return false;
    std::printf("%s\n", utf16ToUtf8String(activationSentence(activation)).c_str());
    return true;
}

int runStarted(ApplicationState& state, const CommandLineRequest& request) {
    if (JobWorker::thisStartIsOne()) return convertHandedOutFiles(state, gWorkerChoices);
    const std::vector<std::string>& arguments = request.files;
    if (arguments.empty()) {
        if (broughtRunningProgramForward()) return kExitConverted;
        // Without a display the windows run only on the headless back end, when it is asked for: the
        // desktop ones cannot show, and a main window nobody sees would take later starts' files. Desktop
        // windows asked for are tried all the same, so that the line saying why they cannot start comes
        // before the usage.
        const WindowsAsked asked = windowsAsked(gStart.windowsVariable);
        if (asked != WindowsAsked::headless && asked != WindowsAsked::desktop && !platform::displayAvailable()) {
            printUsage(stderr);
            return kExitUsage;
        }
        return runMainWindow(state);
    }
    // A script's start converts its files itself, never waiting on a window (StartKind).
    if (gStart.script) return convertScriptStart(state, request);
    // A program already running on the desktop takes the files; what it does not take is converted here.
    const HandOverResult handOver = handOverFiles(arguments);
    if (handOver.runningProgramSilent) std::fprintf(stderr, "%s\n", utf16ToUtf8String(noAnswerSentence()).c_str());
    if (handOver.handedOver > 0) std::printf("%s\n", utf16ToUtf8String(handOverSentence(handOver)).c_str());
    if (handOver.left.empty()) return kExitConverted;
    return convertOnJobs(state, handOver.left, request);
}

}  // namespace

int runApplication(const std::vector<std::string>& arguments) {
    useWideApi = 1;
    clearQuitRequest();
    const CommandLineRequest request = readCommandLine(arguments);
    if (request.kind == CommandLineRequest::Kind::help) {
        printUsage(stdout);
        return kExitConverted;
    }
    if (request.kind == CommandLineRequest::Kind::version) {
        std::printf("vostrandimeko %s\n", programVersion());
        return kExitConverted;
    }
    if (request.kind == CommandLineRequest::Kind::usageError) {
        std::fprintf(stderr, "vostrandimeko: %s\n", request.problem.c_str());
        printUsage(stderr);
        return kExitUsage;
    }
    gStart = startKindOf(request);
    // A worker of a run of several jobs converts as its run, a script's start, does, under the choices
    // the run parsed: it is given no option words.
    if (JobWorker::thisStartIsOne()) {
        if (!JobWorker::readChoices(gWorkerChoices)) return kExitFailed;
        // Each of the run's workers has a core of its own: a large part's parse does not take others'.
        keepXmlReadsOnOneThread();
        gStart.script = true;
        gStart.quiet = gWorkerChoices.quiet;
        gStart.openConverted = gWorkerChoices.openConverted;
        gStart.progress = gWorkerChoices.progressLines ? ProgressLines::perFile : ProgressLines::none;
    }
    // A value the program does not take would otherwise be passed over without a word.
    if (const char* windows = gStart.windowsVariable; windowsAsked(windows) == WindowsAsked::unknown) {
        std::fprintf(stderr,
                     "vostrandimeko: VOSTRANDIMEKO_WINDOWS is '%s'; it takes \"desktop\" or \"headless\", or is left "
                     "unset\n",
                     windows);
        return kExitUsage;
    }
    ApplicationState state;
    bool started = false;
    try {
        loadSettings(state);
        if (!programPaths().baseName.empty()) setRTFProgramName(programPaths().baseName);
        if (request.kind == CommandLineRequest::Kind::registration) {
            platform::stopWatchingInterruptAsIfNever();
            return runRegistrationSwitch(request.registration);
        }
        setUpFolders(state);
        applyMemoryBudgetVariable();
        // A run of several jobs tells an unusable value once, itself; its workers read the same value.
        applySourceDateEpochVariable(!JobWorker::thisStartIsOne());
        state.diagnosticMode = diagnosticMarkerPresent();
        started = true;
        return runStarted(state, request);
    } catch (const CFail& failure) {
        if (failure.error == result::kStopQuietly) return kExitFailed;
        if (!started) reportStartFailure(failure);
        return kExitFailed;
    } catch (const std::bad_alloc&) {
        std::fputs("Could not start the application: there is not enough memory.\n", stderr);
        return kExitFailed;
    }
}
