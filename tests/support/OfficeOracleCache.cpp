#include "tests/support/OfficeOracleCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "tests/support/FileBytes.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

std::string cacheRoot() {
    if (const char* given = std::getenv("VOSTRANDIMEKO_ORACLE_CACHE"); given != nullptr && *given != '\0') {
        return std::string(given) == "off" ? std::string() : std::string(given);
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/')
        return std::string(cache) + "/vostrandimeko-office-oracle";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::string(home) + "/.cache/vostrandimeko-office-oracle";
    return {};
}

// Two FNV-1a hashes of different seeds, 128 bits in all: no two questions of a test run share a key.
class Key {
public:
    void add(std::string_view bytes) {
        const std::uint64_t length = bytes.size();
        addRaw(std::string_view(reinterpret_cast<const char*>(&length), sizeof length));
        addRaw(bytes);
    }
    std::string text() const {
        char hex[33];
        std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(first),
                      static_cast<unsigned long long>(second));
        return hex;
    }

private:
    void addRaw(std::string_view bytes) {
        for (const char byte : bytes) {
            first = (first ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
            second = (second ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
        }
    }
    std::uint64_t first = 0xcbf29ce484222325ULL;
    std::uint64_t second = 0x84222325cbf29ce4ULL;
};

// What tells one LibreOffice installation from another: its program's size and time.
std::string officeIdentity() {
    for (const char* candidate : {"/usr/lib/libreoffice/program/soffice.bin", "/usr/lib/libreoffice/program/soffice"}) {
        struct stat about {};
        if (::stat(candidate, &about) == 0)
            return std::to_string(about.st_size) + ":" + std::to_string(about.st_mtim.tv_sec);
    }
    return "unknown";
}

// Our RTF files carry the minute they were written in ({\creatim ...} and {\revtim ...}), which differs
// from one build's run to the next while nothing an oracle reads does: the key leaves those groups out.
std::string withoutWritingTimes(std::string bytes) {
    for (const std::string_view group : {"{\\creatim", "{\\revtim"}) {
        const std::size_t start = bytes.find(group);
        if (start == std::string::npos) continue;
        const std::size_t end = bytes.find('}', start);
        if (end != std::string::npos) bytes.erase(start, end + 1 - start);
    }
    return bytes;
}

// soffice names an output after its input with the format's extension ("txt:Text (encoded):UTF8" -> txt).
std::string outputName(const std::string& input, const std::string& format) {
    return fs::path(input).stem().string() + "." + format.substr(0, format.find(':'));
}

}  // namespace

OfficeOracleCache::OfficeOracleCache(const std::vector<std::string>& files, const std::string& format) {
    const std::string root = cacheRoot();
    if (root.empty() || files.empty()) return;
    Key key;
    key.add(format);
    key.add(officeIdentity());
    for (const std::string& file : files) {
        std::error_code error;
        if (!fs::is_regular_file(file, error)) return;
        key.add(fs::path(file).filename().string());
        std::string bytes = readBytes(file);
        key.add(fs::path(file).extension() == ".rtf" ? withoutWritingTimes(std::move(bytes)) : bytes);
        outputNames.push_back(outputName(file, format));
    }
    folder = root + "/" + key.text();
}

std::optional<ProgramRun> OfficeOracleCache::recall(const std::string& outputFolder) const {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return std::nullopt;
    for (const std::string& name : outputNames) {
        fs::copy_file(folder + "/" + name, fs::path(outputFolder) / name, fs::copy_options::overwrite_existing, error);
        if (error) return std::nullopt;
    }
    ProgramRun run;
    run.started = true;
    run.exitStatus = 0;
    run.messages = readBytes(folder + "/messages");
    return run;
}

void OfficeOracleCache::keep(const ProgramRun& run, const std::string& outputFolder) const {
    if (folder.empty() || !run.started || run.timedOut || run.exitStatus != 0) return;
    std::error_code error;
    for (const std::string& name : outputNames) {
        if (!fs::is_regular_file(fs::path(outputFolder) / name, error)) return;
    }
    const std::string aside = folder + ".writing." + std::to_string(::getpid());
    fs::remove_all(aside, error);
    if (!fs::create_directories(aside, error)) return;
    bool whole = writeBytes(aside + "/messages", run.messages);
    for (const std::string& name : outputNames) {
        fs::copy_file(fs::path(outputFolder) / name, fs::path(aside) / name, error);
        whole = whole && !error;
    }
    // Another test program may have kept the same answer meanwhile: its copy stays.
    if (!whole || (fs::rename(aside, folder, error), error)) fs::remove_all(aside, error);
}

}  // namespace testsupport
