#pragma once
// Other programs that read and write image files (ImageMagick's convert and identify), run by their
// argument lists with their output captured, and the build folder's image-formats/ where the image
// format tests keep their last files for a person to look at.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace image_tools {

// The program's path when it is on PATH, else empty.
inline std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

inline bool have_imagemagick() {
    return !find_program("convert").empty() && !find_program("identify").empty();
}

// Runs the program with its arguments (no shell); its standard output into out when given. True when it
// exited with 0.
inline bool run(const std::vector<std::string>& args, std::string* out = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(fds[0]);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    if (out) *out = std::move(text);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// <build folder>/image-formats/<name>, the folder made when missing.
inline std::string kept_file(const std::string& name) {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/image-formats";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

} // namespace image_tools
