#pragma once
// A recorder in place of the desktop's browser for the tests: a script in a folder of the test's that notes
// each address it is given (or what a variable of its environment holds) on a line of a log, installed as
// the core library's URL opener while the recorder lives. The opener runs in the background, so reading
// the log waits, bounded, for the lines asked for.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Tollix/tollix_platform.h"

class url_recorder {
  public:
    // `noted` is what the script writes for each call, as the shell reads it: "$1" the address.
    explicit url_recorder(const std::string& folder, const std::string& noted = "\"$1\"")
        : log_(folder + "/opened.txt"), opener_(folder + "/opener.sh") {
        std::remove(log_.c_str());
        {
            std::ofstream script(opener_);
            script << "#!/bin/sh\nprintf '%s\\n' " << noted << " >> '" << log_ << "'\n";
        }
        chmod(opener_.c_str(), 0700);
        TQXPlatformUtilities::SetURLOpener(opener_.c_str());
    }
    ~url_recorder() { TQXPlatformUtilities::SetURLOpener(nullptr); }
    url_recorder(const url_recorder&) = delete;
    url_recorder& operator=(const url_recorder&) = delete;

    // The lines noted so far, once there are at least `count` of them or three seconds have passed.
    std::vector<std::string> lines(size_t count) const {
        std::vector<std::string> read;
        for (int i = 0; i < 300; ++i) {
            read = lines_now();
            if (read.size() >= count) break;
            usleep(10000);
        }
        return read;
    }
    std::vector<std::string> lines_now() const {
        std::vector<std::string> read;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    }
    const std::string& log() const { return log_; }

    // Removes the recorder's folder; an opener still running in the background may write its line into it
    // meanwhile, so a removal that finds the folder not empty is tried again, for up to three seconds.
    static void remove_folder(const std::string& folder) {
        for (int i = 0; i < 300; ++i) {
            std::error_code failed;
            std::filesystem::remove_all(folder, failed);
            if (!failed) return;
            usleep(10000);
        }
    }

  private:
    std::string log_, opener_;
};
