#pragma once
// An X server of the test's own (Xvfb) for the scenarios that show the program with the sdl presenter:
// started on a display number it picks itself, DISPLAY and SDL's video driver pointed at it while it runs,
// and the sanitizer's leak check switched off for the children (the X and D-Bus libraries that SDL loads keep
// blocks to the end of the process). Everything is put back and the server ended when it goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class xvfb_server {
  public:
    // size as Xvfb takes it, e.g. "1280x800x24". why_not() tells why there is no server when running()
    // is false.
    explicit xvfb_server(const char* size) {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            why_not_ = "Xvfb is not installed: no X server to show the program on";
            return;
        }
        // The server picks a free display number itself and writes it to the pipe once it listens: two
        // tests started at once never take the same number, nor one test another's server.
        int numbers[2] = {-1, -1};
        if (pipe(numbers) != 0) {
            why_not_ = "Xvfb could not be started";
            return;
        }
        server_ = fork();
        if (server_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(numbers[0]);
            const int null_fd = open("/dev/null", O_RDWR);
            if (null_fd >= 0) {
                dup2(null_fd, 1);
                dup2(null_fd, 2);
            }
            const std::string fd = std::to_string(numbers[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numbers[1]);
        if (server_ <= 0) {
            close(numbers[0]);
            why_not_ = "Xvfb could not be started";
            return;
        }
        std::string number;
        pollfd ready{numbers[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 5000) > 0 && read(numbers[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(numbers[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            stop();
            why_not_ = "Xvfb did not come up";
            return;
        }
        display_ = ":" + number;
        keep("DISPLAY", display_.c_str(), &display_env_);
        keep("SDL_VIDEODRIVER", "x11", &driver_env_);
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
        keep("ASAN_OPTIONS", options.c_str(), &asan_env_);
        running_ = true;
    }
    ~xvfb_server() {
        if (running_) {
            give_back("DISPLAY", display_env_);
            give_back("SDL_VIDEODRIVER", driver_env_);
            give_back("ASAN_OPTIONS", asan_env_);
        }
        stop();
    }
    xvfb_server(const xvfb_server&) = delete;
    xvfb_server& operator=(const xvfb_server&) = delete;

    bool running() const { return running_; }
    const std::string& why_not() const { return why_not_; }

  private:
    struct kept {
        bool was_set = false;
        std::string value;
    };
    static void keep(const char* name, const char* value, kept* old) {
        const char* now = std::getenv(name);
        old->was_set = now != nullptr;
        old->value = now ? now : "";
        setenv(name, value, 1);
    }
    static void give_back(const char* name, const kept& old) {
        if (old.was_set)
            setenv(name, old.value.c_str(), 1);
        else
            unsetenv(name);
    }
    void stop() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
    }

    pid_t server_ = -1;
    std::string display_;
    bool running_ = false;
    std::string why_not_;
    kept display_env_, driver_env_, asan_env_;
};
