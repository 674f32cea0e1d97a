#pragma once
// Records every fsync of the test program in order, as "file <path>" or "folder <path>", and runs an
// optional check at each one (before the data is synced). The fsync defined here takes the C library's
// place for the whole test program, so this header is included by exactly one source file of a test
// folder; it passes every call on to the system.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fsync_log {

struct state {
    std::mutex lock;
    std::vector<std::string> entries;
    std::function<void(const std::string&)> check;
};

inline state& log() {
    static state* s = new state;
    return *s;
}

// Forgets what was recorded and sets the check (none when empty).
inline void reset(std::function<void(const std::string&)> check = {}) {
    std::lock_guard<std::mutex> guard(log().lock);
    log().entries.clear();
    log().check = std::move(check);
}

inline std::vector<std::string> entries() {
    std::lock_guard<std::mutex> guard(log().lock);
    return log().entries;
}

} // namespace fsync_log

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path);
    struct stat st;
    const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    std::string entry = std::string(folder ? "folder " : "file ") + std::string(path, n > 0 ? size_t(n) : 0);
    std::function<void(const std::string&)> check;
    {
        std::lock_guard<std::mutex> guard(fsync_log::log().lock);
        fsync_log::log().entries.push_back(entry);
        check = fsync_log::log().check;
    }
    if (check) check(entry);
    return static_cast<int>(syscall(SYS_fsync, fd));
}
