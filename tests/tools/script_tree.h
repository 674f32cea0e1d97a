#pragma once
// A small tree of files of a test's own in a private temporary folder, and one of the project's check
// scripts run over it: for the tests of the checks that scripts/check-boundaries.sh runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace script_tree {

// A script of the project's scripts/ folder, by its file name.
inline std::string project_script(const std::string& name) {
    return std::string(GESSARY_TEST_DATA) + "/../../scripts/" + name;
}

template <class Case>
class tree_test : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/gessary_tree_XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root_ = made;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root_ + "/" + path).parent_path());
        std::ofstream(root_ + "/" + path, std::ios::binary) << text;
    }
    // The script's exit status over the tree and its output (standard output and errors together);
    // args go before the tree's root.
    int run(const std::string& script, std::string& output, const std::string& args = "") {
        std::string command = "sh '" + script + "' " + args + " '" + root_ + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string root_;
};

} // namespace script_tree
