#pragma once
// A folder under the temporary directory that lasts as long as the test process: removed, with all in it,
// when the process that made it exits, so that a run of thousands of test processes leaves no folders
// behind. A child that forks from the process and exits leaves the parent's folders alone.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace process_scratch {

namespace detail {
struct made_folder {
    std::string path;
    pid_t owner;
};
inline std::mutex& lock() {
    static std::mutex m;
    return m;
}
inline std::vector<made_folder>& folders() {
    // Never destroyed, so the exit handler can still read it after static destructors have begun.
    static auto* list = new std::vector<made_folder>();
    return *list;
}
inline void remove_at_exit() {
    std::lock_guard<std::mutex> hold(lock());
    for (const made_folder& f : folders()) {
        if (f.owner != getpid()) continue;
        std::error_code ignored;
        std::filesystem::remove_all(f.path, ignored);
    }
}
} // namespace detail

// Makes a new folder named from stem (stem + "-XXXXXX") and gives its path without a closing slash; empty
// when it cannot be made.
inline std::string make_folder(const std::string& stem, char separator = '-') {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/" + stem + separator + "XXXXXX";
    if (!mkdtemp(pattern.data())) return std::string();
    std::lock_guard<std::mutex> hold(detail::lock());
    static const bool registered = std::atexit(detail::remove_at_exit) == 0;
    (void)registered;
    detail::folders().push_back({pattern, getpid()});
    return pattern;
}

} // namespace process_scratch
