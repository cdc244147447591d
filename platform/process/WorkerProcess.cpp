#include "platform/process/WorkerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

}  // namespace

Worker startWorker(const WorkerStart& start) {
    std::vector<std::string> words = {"/proc/self/exe"};
    words.insert(words.end(), start.arguments.begin(), start.arguments.end());
    std::vector<std::string> variables = workerEnvironment(start.environment);
    std::vector<char*> argv = pointersTo(words);
    std::vector<char*> envp = pointersTo(variables);
    // Both ends close on exec: no other worker holds this one's channel open past the parent's close.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    setUpAttributes(attributes);
    Worker worker;
    const int failure = posix_spawn(&worker.process, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failure != 0) {
        ::close(ends[0]);
        errno = failure;
        return {};
    }
    worker.channel = ends[0];
    return worker;
}

bool sendToWorker(Worker& worker, const std::vector<std::string>& fields) {
    std::string record;
    for (const std::string& field : fields) record.append(field).push_back('\0');
    std::size_t sent = 0;
    while (worker.channel >= 0 && sent < record.size()) {
        // A worker gone is told by the answer, never by SIGPIPE.
        const ssize_t written = ::send(worker.channel, record.data() + sent, record.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return sent == record.size();
}

void closeWorkerChannel(Worker& worker) {
    if (worker.channel >= 0) ::close(worker.channel);
    worker.channel = -1;
}

bool waitForWorkers(std::vector<Worker*>& workers, int milliseconds) {
    std::vector<pollfd> channels;
    for (const Worker* worker : workers) {
        if (worker->channel >= 0) channels.push_back({worker->channel, POLLIN, 0});
    }
    if (channels.empty()) {
        ::poll(nullptr, 0, milliseconds);
        return false;
    }
    if (::poll(channels.data(), channels.size(), milliseconds) <= 0) return false;
    bool told = false;
    for (const pollfd& channel : channels) {
        if ((channel.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        char bytes[64];
        // What a worker told is only a wake-up: the parent looks for the files' accounts.
        static_cast<void>(::recv(channel.fd, bytes, sizeof bytes, MSG_DONTWAIT));
        told = true;
    }
    return told;
}

bool workerEnded(const Worker& worker, int& status) {
    if (worker.process <= 0) return true;
    int raw = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(worker.process, &raw, WNOHANG);
    } while (ended == -1 && errno == EINTR);
    if (ended == 0) return false;
    status = ended == worker.process && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

void signalWorker(const Worker& worker, const char* signalName) {
    if (worker.process > 0) ::kill(worker.process, signalNumber(signalName));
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

bool readHandedOutField(std::string& field) {
    field.clear();
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(0, &byte, 1);
        if (got <= 0) return false;
        if (byte == '\0') return true;
        field.push_back(byte);
    }
}

void tellParentFileDone() {
    const char done = 'd';
    ssize_t written = 0;
    do {
        written = ::send(0, &done, 1, MSG_NOSIGNAL);
    } while (written < 0 && errno == EINTR);
}

bool pointStandardStreamsAt(const std::string& outputPath, const std::string& errorsPath) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool opened = output >= 0 && errors >= 0;
    if (opened) {
        ::dup2(output, 1);
        ::dup2(errors, 2);
    }
    if (output >= 0) ::close(output);
    if (errors >= 0) ::close(errors);
    return opened;
}

}  // namespace platform
