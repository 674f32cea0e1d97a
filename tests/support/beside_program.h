#pragma once
// Other programs run beside a started program in the test's process (xclip, ImageMagick): each runs in
// a child process while the program's loop keeps running, as a program beside it would.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"

namespace beside_program {

// Whether a program of that name is installed.
inline bool tool_present(const char* name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a command line (its output into out_path when given); the child's exit status, -1 when it did not
// end in time.
inline int run(const std::vector<std::string>& argv, const std::string& out_path) {
    const pid_t child = fork();
    if (child == 0) {
        if (!out_path.empty()) {
            const int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) dup2(fd, 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (child < 0) return -1;
    event_loop_state state{};
    int status = 0;
    for (int i = 0; i < 4000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run_event_loop_pass(&state);
        if (state.sleep > 2) state.sleep = 2;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace beside_program
