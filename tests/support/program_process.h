#pragma once
// The built program started as a person starts it: its own process, run from the build folder's binary,
// with a user folder of its own (HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR inside it) and the sdl presenter
// on the X server named by DISPLAY (an xvfb_server of the test's). What it writes to its output goes to a
// log file beside the user folder, read back to tell a sanitizer report. It is ended when it goes, and its
// folder removed.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class program_process {
  public:
    // A fresh user folder; the program is not started yet.
    program_process() {
        char pattern[] = "/tmp/gessary_accept_XXXXXX";
        const char* made = mkdtemp(pattern);
        root_ = made ? made : "";
        if (root_.empty()) return;
        home_ = root_ + "/home";
        for (const std::string& d : {home_, home_ + "/data", home_ + "/run"})
            mkdir(d.c_str(), 0700);
    }
    ~program_process() {
        kill_now();
        if (!root_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }
    program_process(const program_process&) = delete;
    program_process& operator=(const program_process&) = delete;

    // The user folder (HOME); files the test makes for the program go there too.
    const std::string& home() const { return home_; }
    // The runtime folder (XDG_RUNTIME_DIR) it is given: its own, unless it shares another's as every program
    // a user starts shares the user's one runtime folder.
    std::string runtime_folder() const { return runtime_.empty() ? home_ + "/run" : runtime_; }
    void share_runtime_folder(const std::string& folder) { runtime_ = folder; }
    // A variable of the program's environment set for its starts (after those above, which it may replace).
    void set_environment(const std::string& name, const std::string& value) { extra_env_.emplace_back(name, value); }
    // Starts it with another's user folder (HOME and its data folder) in place of its own.
    void share_home(const program_process& other) { home_ = other.home_; }
    // Starts the program of a copy of the build folder's program folders (its binary GessarySparlite there)
    // in place of the build folder's.
    void use_program_folder(const std::string& folder) { program_folder_ = folder; }

    // Starts the program in the user folder (again after it ended, for a restart with what it kept);
    // false when it could not be started.
    bool start() {
        if (running() || home_.empty()) return false;
        const std::string binary =
            (program_folder_.empty() ? std::string(GESSARY_BUILD_DIR) : program_folder_) + "/GessarySparlite";
        if (access(binary.c_str(), X_OK) != 0) return false;
        const std::string log = root_ + "/output-" + std::to_string(++starts_) + ".log";
        log_ = log;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            if (chdir(home_.c_str()) != 0) _exit(126);
            setenv("HOME", home_.c_str(), 1);
            setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime_folder().c_str(), 1);
            setenv("GESSARY_DISPLAY", "sdl", 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            for (const auto& [name, value] : extra_env_)
                setenv(name.c_str(), value.c_str(), 1);
            execl(binary.c_str(), "GessarySparlite", static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid_ > 0;
    }

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            status_ = status;
            return false;
        }
        return r == 0;
    }

    // Waits, at most `tries` pauses of `pause_ms`, for the program to end by itself; true when it ended
    // with exit status 0.
    bool wait_exit(int tries, int pause_ms) {
        for (int i = 0; i < tries && running(); ++i)
            usleep(useconds_t(pause_ms) * 1000u);
        if (running()) return false;
        return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }
    // How it ended, for a failure message.
    std::string how_it_ended() {
        if (running()) return "still running";
        if (status_ < 0) return "never started";
        if (WIFSIGNALED(status_)) return "killed by signal " + std::to_string(WTERMSIG(status_));
        return "exit status " + std::to_string(WEXITSTATUS(status_));
    }

    // What the program wrote to its output in its last run.
    std::string output() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The sanitizers' reports in that output ("" when there is none).
    std::string sanitizer_report() const {
        const std::string text = output();
        for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
            const size_t at = text.find(mark);
            if (at != std::string::npos) return text.substr(at > 200 ? at - 200 : 0, 3000);
        }
        return "";
    }

    void kill_now() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
    }

  private:
    std::string root_, home_, log_, runtime_, program_folder_;
    std::vector<std::pair<std::string, std::string>> extra_env_;
    pid_t pid_ = -1;
    int status_ = -1;
    int starts_ = 0;
};
