#include "platform/process/WorkerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// The environment of the worker: the parent's, with the variables given over it.
std::vector<std::string> workerEnvironment(const std::vector<std::string>& over) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : over) replaced = replaced || given.compare(0, name.size(), name) == 0;
        if (!replaced) variables.push_back(variable);
    }
    variables.insert(variables.end(), over.begin(), over.end());
    return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

int signalNumber(const char* name) {
    if (name != nullptr && std::strcmp(name, "SIGINT") == 0) return SIGINT;
    if (name != nullptr && std::strcmp(name, "SIGHUP") == 0) return SIGHUP;
    return SIGTERM;
}

// The worker hears the requests to end as the program does, from its parent only: in a group of its
// own, with the handling and mask a shell would give it.
void setUpAttributes(posix_spawnattr_t& attributes) {
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t endingSignals;
    sigemptyset(&endingSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&endingSignals, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &endingSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

Worker failedStart(Worker& worker, int failure) {
    releaseWorker(worker);
    worker.process = 0;
    worker.startFailure = failure;
    return worker;
}

WorkerEnd endFromWaitStatus(int raw) {
    WorkerEnd end;
    end.ended = true;
    if (WIFSIGNALED(raw)) end.signal = WTERMSIG(raw);
    else end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return end;
}

// The worker's end of the channel, shared by its threads: one message goes out whole before another.
std::mutex toParent;

// In the worker: its notes file, where the next note goes in it, and the room past which it is emptied
// before the next (the notes of a run of many files would otherwise grow with them).
constexpr int kNotesDescriptor = 3;
constexpr std::uint64_t kNotesRoom = 64 * 1024;
std::mutex notesTurn;
std::uint64_t notesEnd = 0;

}  // namespace

Worker startWorker(const WorkerStart& start) {
    Worker worker;
    std::vector<std::string> words = {start.program.empty() ? std::string("/proc/self/exe") : start.program};
    words.insert(words.end(), start.arguments.begin(), start.arguments.end());
    std::vector<std::string> variables = workerEnvironment(start.environment);
    std::vector<char*> argv = pointersTo(words);
    std::vector<char*> envp = pointersTo(variables);
    // Every descriptor closes on exec: no other worker holds this one's channel or streams open.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return failedStart(worker, errno);
    worker.channel = ends[0];
    worker.output = ::memfd_create("worker output", MFD_CLOEXEC);
    worker.errors = ::memfd_create("worker errors", MFD_CLOEXEC);
    worker.notes = ::memfd_create("worker notes", MFD_CLOEXEC);
    if (worker.output < 0 || worker.errors < 0 || worker.notes < 0) {
        const int failure = errno;
        ::close(ends[1]);
        return failedStart(worker, failure);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, worker.output, 1);
    posix_spawn_file_actions_adddup2(&actions, worker.errors, 2);
    posix_spawn_file_actions_adddup2(&actions, worker.notes, kNotesDescriptor);
    posix_spawnattr_t attributes;
    setUpAttributes(attributes);
    const int failure = posix_spawn(&worker.process, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failure != 0) return failedStart(worker, failure);
    // Without a pidfd the channel's end tells the worker's.
    worker.exitWatch = static_cast<int>(::syscall(SYS_pidfd_open, worker.process, 0));
    return worker;
}

bool sendToWorker(Worker& worker, const std::string& bytes) {
    return sendToWorker(worker, bytes, {});
}

bool sendToWorker(Worker& worker, const std::string& bytes, const std::vector<int>& descriptors) {
    std::size_t sent = 0;
    if (descriptors.size() > kMostDescriptorsHanded) return false;
    if (!descriptors.empty() && worker.channel >= 0 && !bytes.empty()) {
        // The descriptors ride on the message's first bytes: the worker receives them with those.
        iovec part{const_cast<char*>(bytes.data()), bytes.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(kMostDescriptorsHanded * sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(descriptors.size() * sizeof(int));
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(descriptors.size() * sizeof(int));
        std::memcpy(CMSG_DATA(rights), descriptors.data(), descriptors.size() * sizeof(int));
        ssize_t written = -1;
        do {
            written = ::sendmsg(worker.channel, &message, MSG_NOSIGNAL);
        } while (written < 0 && errno == EINTR);
        if (written <= 0) return false;
        sent = static_cast<std::size_t>(written);
    }
    while (worker.channel >= 0 && sent < bytes.size()) {
        const ssize_t written = ::send(worker.channel, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return sent == bytes.size();
}

void closeWorkerChannel(Worker& worker) {
    // Only the parent's way to the worker: what the worker still tells is read to its end.
    if (worker.channel >= 0) ::shutdown(worker.channel, SHUT_WR);
}

WorkerNews waitForWorkerNews(const std::vector<const Worker*>& workers, int wakeUp) {
    // Each worker's descriptors, by where they begin among those watched and how many there are.
    std::vector<pollfd> watched;
    std::vector<std::pair<std::size_t, std::size_t>> watchedOf;
    if (wakeUp >= 0) watched.push_back({wakeUp, POLLIN, 0});
    for (const Worker* worker : workers) {
        const std::size_t first = watched.size();
        if (worker->channel >= 0) watched.push_back({worker->channel, POLLIN, 0});
        if (worker->exitWatch >= 0) watched.push_back({worker->exitWatch, POLLIN, 0});
        watchedOf.emplace_back(first, watched.size() - first);
    }
    WorkerNews news;
    const int ready = watched.empty() ? -1 : ::poll(watched.data(), watched.size(), -1);
    // Cut short (or nothing to wait on): everything is looked at, as though everything had news.
    if (ready <= 0) {
        news.wokenUp = true;
        news.workers.assign(workers.size(), {true, true});
        return news;
    }
    news.wokenUp = wakeUp >= 0 && watched[0].revents != 0;
    for (std::size_t index = 0; index < workers.size(); ++index) {
        const auto [first, count] = watchedOf[index];
        WorkerNews::Of of;
        for (std::size_t at = first; at < first + count; ++at) of.any = of.any || watched[at].revents != 0;
        // Without an exit watch, an end shows only as the channel's.
        const bool exitWatched = workers[index]->exitWatch >= 0;
        of.mayHaveEnded = exitWatched ? watched[first + count - 1].revents != 0 : of.any;
        // One with nothing to watch is looked at each time.
        if (count == 0) of = {true, true};
        news.workers.push_back(of);
    }
    return news;
}

void drainWakeUp(int wakeUp) {
    char bytes[64];
    while (wakeUp >= 0 && ::read(wakeUp, bytes, sizeof bytes) > 0) {
    }
}

ChannelRead readFromWorker(Worker& worker, std::string& bytes) {
    if (worker.channel < 0) return ChannelRead::ended;
    char buffer[65536];
    const ssize_t got = ::recv(worker.channel, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A stream socket's read takes all that waits, up to the buffer's size.
        return static_cast<std::size_t>(got) == sizeof buffer ? ChannelRead::more : ChannelRead::allThere;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return ChannelRead::nothingNow;
    return ChannelRead::ended;
}

WorkerEnd workerEnd(Worker& worker) {
    if (worker.process <= 0) return {true, -1, 0};
    int raw = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(worker.process, &raw, WNOHANG);
    } while (ended == -1 && errno == EINTR);
    if (ended == 0) return {};
    worker.process = 0;
    return ended > 0 ? endFromWaitStatus(raw) : WorkerEnd{true, -1, 0};
}

WorkerEnd awaitWorkerEnd(Worker& worker, int milliseconds) {
    if (worker.exitWatch >= 0) {
        pollfd watched{worker.exitWatch, POLLIN, 0};
        static_cast<void>(::poll(&watched, 1, milliseconds));
    }
    return workerEnd(worker);
}

WorkerEnd endWorker(Worker& worker) {
    if (worker.process <= 0) return {true, -1, 0};
    ::kill(worker.process, SIGKILL);
    int raw = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(worker.process, &raw, 0);
    } while (ended == -1 && errno == EINTR);
    worker.process = 0;
    return ended > 0 ? endFromWaitStatus(raw) : WorkerEnd{true, -1, 0};
}

std::string signalName(int signal) {
    if (const char* abbreviation = ::sigabbrev_np(signal); abbreviation != nullptr) return std::string("SIG") + abbreviation;
    return "signal " + std::to_string(signal);
}

std::string errnoText(int failure) {
    char words[256];
    return ::strerror_r(failure, words, sizeof words);
}

void signalWorker(const Worker& worker, const char* signalName) {
    if (worker.process > 0) ::kill(worker.process, signalNumber(signalName));
}

std::string workerNotes(const Worker& worker) {
    const std::uint64_t size = std::min<std::uint64_t>(workerStreamSize(worker.notes), kMostNotesRead);
    std::string notes(static_cast<std::size_t>(size), '\0');
    std::size_t taken = 0;
    while (taken < notes.size()) {
        const ssize_t got = ::pread(worker.notes, notes.data() + taken, notes.size() - taken, static_cast<off_t>(taken));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        taken += static_cast<std::size_t>(got);
    }
    notes.resize(taken);
    return notes;
}

std::uint64_t workerStreamSize(int stream) {
    struct stat info {};
    if (stream < 0 || ::fstat(stream, &info) != 0 || info.st_size < 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

void copyWorkerStream(int stream, std::uint64_t from, std::uint64_t to, std::FILE* into) {
    char buffer[65536];
    while (stream >= 0 && from < to) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, to - from));
        const ssize_t got = ::pread(stream, buffer, wanted, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        std::fwrite(buffer, 1, static_cast<std::size_t>(got), into);
        from += static_cast<std::uint64_t>(got);
    }
    std::fflush(into);
}

void releaseWorker(Worker& worker) {
    closeIfOpen(worker.channel);
    closeIfOpen(worker.exitWatch);
    closeIfOpen(worker.output);
    closeIfOpen(worker.errors);
    closeIfOpen(worker.notes);
}

int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

bool readFromParent(char* into, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count) {
        const ssize_t got = ::read(0, into + taken, count - taken);
        if (got <= 0) return false;
        taken += static_cast<std::size_t>(got);
    }
    return true;
}

bool readSomeFromParent(std::string& bytes) {
    std::vector<int> descriptors;
    const bool read = readSomeFromParent(bytes, descriptors);
    for (const int descriptor : descriptors) ::close(descriptor);
    return read;
}

bool readSomeFromParent(std::string& bytes, std::vector<int>& descriptors) {
    char buffer[65536];
    iovec part{buffer, sizeof buffer};
    // Room for more descriptors than the parent ever sends with one message: any beyond are closed by the
    // system (MSG_CTRUNC) rather than left open.
    alignas(cmsghdr) char control[CMSG_SPACE(kMostDescriptorsHanded * sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = ::recvmsg(0, &message, MSG_CMSG_CLOEXEC);
    // A channel that is no socket (a test's pipe) hands over bytes alone.
    if (got < 0 && errno == ENOTSOCK) {
        got = ::read(0, buffer, sizeof buffer);
        message.msg_controllen = 0;
    }
    if (got <= 0) return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int descriptor = -1;
            std::memcpy(&descriptor, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            descriptors.push_back(descriptor);
        }
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    return true;
}

bool sendToParent(const std::string& bytes) {
    const std::lock_guard<std::mutex> oneAtATime(toParent);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(0, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool noteForParent(const std::string& note) {
    const std::lock_guard<std::mutex> oneAtATime(notesTurn);
    if (notesEnd > kNotesRoom) {
        if (::ftruncate(kNotesDescriptor, 0) != 0) return false;
        notesEnd = 0;
    }
    // One write: a worker killed in the middle of it leaves a note cut short, which the parent passes over.
    std::size_t written = 0;
    while (written < note.size()) {
        const ssize_t wrote = ::pwrite(kNotesDescriptor, note.data() + written, note.size() - written,
                                       static_cast<off_t>(notesEnd + written));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        written += static_cast<std::size_t>(wrote);
    }
    notesEnd += written;
    return true;
}

void forgetStandardStreamsSoFar() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (const int stream : {1, 2}) {
        if (::ftruncate(stream, 0) == 0) ::lseek(stream, 0, SEEK_SET);
    }
}

StreamEnds standardStreamEnds() {
    std::fflush(stdout);
    std::fflush(stderr);
    return {workerStreamSize(1), workerStreamSize(2)};
}

}  // namespace platform
