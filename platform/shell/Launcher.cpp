#include "platform/shell/Launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "platform/files/ProgramSearch.h"
#include "platform/process/SystemError.h"
#include "platform/shell/DesktopAssociations.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char* kDesktopOpenerName = "xdg-open";
constexpr std::int32_t kShellExecuteSuccess = 42;  // any value above 32 means success
constexpr std::int32_t kShellExecuteNoAssociation = 31;
constexpr std::int16_t kNoAssociation = 1155;

std::string& desktopOpenerOverride() {
    static std::string path;
    return path;
}

// The programs started and not yet collected. Each has a watcher thread that waits for that one
// program alone and collects it as it ends, so none lingers as a zombie; a program whose watcher could
// not start is collected at the next start instead. The record is never destroyed: a watcher may still
// run while the process ends.
struct StartedPrograms {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<pid_t> watched;    // collected by their watchers
    std::vector<pid_t> unwatched;  // collected at the next start
    // What an opener could not open (it ended with a failure), for the program to say so once.
    std::vector<ItemNotOpened> notOpened;
    // The openers still running and when each started.
    std::vector<std::pair<pid_t, std::chrono::steady_clock::time_point>> openers;
};

// How an opener that ended tells whether its item was opened. One that ends with a failure soon after it
// started could not open it. One that ran longer had opened it: the desktop's opener waits for the
// application it starts, and passes on that application's end, so a viewer closed or ended later makes
// it fail long after the file was shown. One ended by a signal was ended from outside, not refused.
std::optional<ItemNotOpened> itemNotOpened(const std::string& opened, int status,
                                           std::chrono::steady_clock::duration ran) {
    if (opened.empty() || !WIFEXITED(status) || WEXITSTATUS(status) == 0) return std::nullopt;
    if (ran >= std::chrono::milliseconds(kOpenerSettleMilliseconds)) return std::nullopt;
    const bool nothingOpensIt = WEXITSTATUS(status) == kOpenerFoundNothing;
    return ItemNotOpened{opened, nothingOpensIt ? NotOpenedReason::noApplication : NotOpenedReason::applicationFailed};
}

StartedPrograms& startedPrograms() {
    static auto* programs = new StartedPrograms;
    return *programs;
}

// Whether the program has been collected (or is not ours to collect); with `wait`, waits for it.
// An opener's status, when given, says whether it ended well.
bool collect(pid_t program, bool wait, int* status = nullptr) {
    for (;;) {
        const pid_t ended = ::waitpid(program, status, wait ? 0 : WNOHANG);
        if (ended == program) return true;
        if (ended == 0) return false;
        if (errno != EINTR) return true;  // ECHILD: someone else collected it
    }
}

// Collects the unwatched programs that have ended; with `wait`, waits for all of them.
void collectUnwatched(bool wait) {
    StartedPrograms& programs = startedPrograms();
    const std::lock_guard<std::mutex> guard(programs.lock);
    std::erase_if(programs.unwatched, [wait](pid_t program) { return collect(program, wait); });
}

// Waits for the one program, in a thread of its own that takes no signals (they go to the program's own
// threads, as they did before it started), and collects it as soon as it ends. Only this program is
// waited for, never any child: waits of other parts of the program (or of tests) are left alone.
// An opener (opened not empty: what it opens) that ends with a failure has its item noted for the program.
void watch(pid_t program, const std::string& opened) {
    StartedPrograms& programs = startedPrograms();
    const std::lock_guard<std::mutex> guard(programs.lock);
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        programs.watched.reserve(programs.watched.size() + 1);
        const auto startedAt = std::chrono::steady_clock::now();
        if (!opened.empty()) programs.openers.emplace_back(program, startedAt);
        std::thread([program, opened, startedAt] {
            int status = 0;
            const bool ended = collect(program, true, &status);
            const auto ran = std::chrono::steady_clock::now() - startedAt;
            StartedPrograms& started = startedPrograms();
            const std::lock_guard<std::mutex> ending(started.lock);
            if (ended) {
                if (std::optional<ItemNotOpened> item = itemNotOpened(opened, status, ran)) started.notOpened.push_back(*item);
            }
            std::erase_if(started.openers, [program](const auto& opener) { return opener.first == program; });
            std::erase(started.watched, program);
            started.ended.notify_all();
        }).detach();
        programs.watched.push_back(program);
    } catch (const std::exception&) {
        // No thread to spare (or no memory): the program is collected at the next start.
        programs.unwatched.push_back(program);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::int16_t launchErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
        case ELOOP: return error::kPathNotFound;
        case ENOMEM:
        case EAGAIN:
        case E2BIG: return error::kNotEnoughResources;
        case ENOEXEC: return error::kNotAProgram;
        default: return errorFromErrno(errnoValue);
    }
}

// posix_spawn's settings for a program that runs on its own: a session of its own, the default
// signal mask and dispositions, and, when asked, its output to /dev/null.
class SpawnSettings {
public:
    explicit SpawnSettings(ProgramOutput output) {
        ready = ::posix_spawnattr_init(&attributes) == 0;
        actionsReady = ::posix_spawn_file_actions_init(&actions) == 0;
        if (!ready || !actionsReady) return;
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGCHLD);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        flags |= POSIX_SPAWN_SETSID;
#endif
        ready = ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                ::posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
                ::posix_spawnattr_setflags(&attributes, flags) == 0;
        if (ready && output == ProgramOutput::Discarded) {
            ready = ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
        }
    }
    ~SpawnSettings() {
        if (actionsReady) ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    bool ok() const { return ready && actionsReady; }

    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};

private:
    bool ready = false;
    bool actionsReady = false;
};

std::int16_t start(const std::string& program, const std::vector<std::string>& arguments, ProgramOutput output,
                   const std::string& opened) {
    if (program.empty()) return error::kFileNotFound;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const SpawnSettings settings(output);
    if (!settings.ok()) return error::kNotEnoughResources;
    collectUnwatched(false);
    {
        // So that the started program is surely recorded.
        StartedPrograms& programs = startedPrograms();
        const std::lock_guard<std::mutex> guard(programs.lock);
        programs.unwatched.reserve(programs.unwatched.size() + 1);
    }
    // A bare name is looked for here rather than by posix_spawnp, which answers "no right" when any
    // folder of $PATH may not be searched; a shell passes such folders over, and so do we.
    std::string path = program;
    if (program.find('/') == std::string::npos) {
        if (const std::int16_t missing = locateProgram(program, programSearchPath(), path); missing != 0) return missing;
    }
    pid_t child = 0;
    const int failure = ::posix_spawn(&child, path.c_str(), &settings.actions, &settings.attributes, argv.data(), environ);
    if (failure != 0) return launchErrorFromErrno(failure);
    watch(child, opened);
    return 0;
}

}  // namespace

std::int16_t runProgram(const std::string& program, const std::vector<std::string>& arguments, ProgramOutput output) {
    return runOpener(program, arguments, std::string(), output);
}

std::int16_t runOpener(const std::string& program, const std::vector<std::string>& arguments, const std::string& opened,
                       ProgramOutput output) {
    try {
        return start(program, arguments, output, opened);
    } catch (const std::bad_alloc&) {
        return error::kNotEnoughResources;
    }
}

std::int16_t openWithDesktop(const NativePath& path) {
    if (path.problem() != 0) return path.problem();
    ItemInfo info;
    if (const std::int16_t missing = queryItem(path, info); missing != 0) return missing;
    return runOpener(desktopOpener(), {path.bytes()}, path.bytes());
}

std::int16_t openWithApplication(const NativePath& application, const NativePath& document) {
    if (application.problem() != 0) return application.problem();
    if (document.problem() != 0) return document.problem();
    // A bare name would be looked for in $PATH; the application is a file, named by its path.
    std::string program = application.bytes();
    if (program.find('/') == std::string::npos) program = "./" + program;
    // The application is the document's opener: its failure to open it is told as the desktop's is.
    return runOpener(program, {document.bytes()}, document.bytes());
}

std::int16_t openWithItsApplication(const NativePath& path) {
    if (path.problem() != 0) return path.problem();
    ItemInfo info;
    if (const std::int16_t missing = queryItem(path, info); missing != 0) return missing;
    DesktopApplication application;
    std::int16_t found = kNoAssociation;
    if (info.isFolder) {
        found = applicationForMimeType("inode/directory", application);
    } else {
        const std::string& bytes = path.bytes();
        const std::size_t slash = bytes.rfind('/');
        const std::size_t dot = bytes.rfind('.');
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) &&
                                  dot + 1 < bytes.size();
        if (hasExtension) found = applicationForExtension(std::string_view(bytes).substr(dot + 1), application);
    }
    if (found != 0) return kNoAssociation;
    return openWithApplication(NativePath::fromNarrow(application.executable), path);
}

std::int32_t shellExecuteAnswer(std::int16_t launchResult) {
    if (launchResult == 0) return kShellExecuteSuccess;
    if (launchResult == error::kNotEnoughResources) return 0;
    if (launchResult == kNoAssociation) return kShellExecuteNoAssociation;
    if (launchResult == error::kNameTooLong) return error::kFileNotFound;
    if (launchResult > 0 && launchResult < 32) return launchResult;
    return error::kAccessDenied;
}

std::string desktopOpener() {
    if (!desktopOpenerOverride().empty()) return desktopOpenerOverride();
    const std::string found = findProgram(kDesktopOpenerName, programSearchPath());
    return found.empty() ? std::string(kDesktopOpenerName) : found;
}

void setDesktopOpenerForTesting(const std::string& path) {
    desktopOpenerOverride() = path;
}

std::vector<ItemNotOpened> takeItemsNotOpened() {
    StartedPrograms& programs = startedPrograms();
    const std::lock_guard<std::mutex> guard(programs.lock);
    std::vector<ItemNotOpened> items;
    items.swap(programs.notOpened);
    return items;
}

bool openersStarting() {
    StartedPrograms& programs = startedPrograms();
    const std::lock_guard<std::mutex> guard(programs.lock);
    const auto now = std::chrono::steady_clock::now();
    return std::ranges::any_of(programs.openers, [now](const auto& opener) {
        return now - opener.second < std::chrono::milliseconds(kOpenerSettleMilliseconds);
    });
}

void waitForLaunchedPrograms() {
    collectUnwatched(true);
    StartedPrograms& programs = startedPrograms();
    std::unique_lock<std::mutex> guard(programs.lock);
    programs.ended.wait(guard, [&programs] { return programs.watched.empty(); });
}

}  // namespace platform
