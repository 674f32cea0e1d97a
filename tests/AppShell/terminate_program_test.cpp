// The program ended as a desktop's logout ends it: SIGTERM to a running program, headless and under the
// sdl presenter on Xvfb (skipped where there is none), ends it with status 0 and writes its preferences.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "prefs_file_change.h"

namespace {

// Starts the program in a private folder with the presenter given, waits until start-up has made its
// preferences file, sends SIGTERM and answers the exit status (-1 when it did not end in time, -2 when
// it never came up). The preferences must have been written again on the way out.
int run_and_terminate(const char* presenter, const std::string& display, bool* prefs_written) {
    const std::string program = std::string(GESSARY_BUILD_DIR) + "/GessarySparlite";
    char pattern[] = "/tmp/gessary_term_XXXXXX";
    const std::string root = mkdtemp(pattern);
    mkdir((root + "/data").c_str(), 0700);
    mkdir((root + "/run").c_str(), 0700);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        setenv("GESSARY_DISPLAY", presenter, 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return -2;
    const std::string prefs = root + kPrefsFile;
    int status = 0;
    // Start-up makes the preferences file; a termination asked for before the loop runs waits for it.
    for (int i = 0; i < 600 && changed_at(prefs) < 0; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return -2;
        usleep(50000);
    }
    if (changed_at(prefs) < 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -2;
    }
    // The file's time is set far back, so the write on the way out shows however soon it follows start-up's
    // (file times can be coarser than the gap between the two).
    const timespec old_times[2] = {{1, 0}, {1, 0}};
    utimensat(AT_FDCWD, prefs.c_str(), old_times, 0);
    const long long before = changed_at(prefs);
    kill(child, SIGTERM);
    for (int i = 0; i < 400; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) {
            *prefs_written = changed_at(prefs) > before;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

bool program_built() {
    return access((std::string(GESSARY_BUILD_DIR) + "/GessarySparlite").c_str(), X_OK) == 0;
}

TEST(TerminateProgram, HeadlessEndsCleanlyWritingItsPreferences) {
    if (!program_built()) GTEST_SKIP() << "the program is not built";
    bool written = false;
    const int status = run_and_terminate("headless", "", &written);
    ASSERT_NE(status, -2) << "the program did not start";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(written);
}

TEST(TerminateProgram, UnderTheSdlPresenterOnXvfb) {
    if (!program_built()) GTEST_SKIP() << "the program is not built";
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed: no X server to try";
    std::string display;
    pid_t server = -1;
    for (int n = 121; n < 150 && server <= 0; ++n) {
        if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
        display = ":" + std::to_string(n);
        server = fork();
        if (server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null_fd = open("/dev/null", O_RDWR);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    if (server <= 0) GTEST_SKIP() << "Xvfb could not be started";
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 200 && access(socket.c_str(), F_OK) != 0; ++i)
        usleep(25000);
    bool written = false;
    const int status = access(socket.c_str(), F_OK) == 0 ? run_and_terminate("sdl", display, &written) : -3;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (status == -3) GTEST_SKIP() << "Xvfb did not come up";
    if (status == -2) GTEST_SKIP() << "the program could not start on Xvfb";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(written);
}

} // namespace
