#pragma once
// A small tree of files of a test's own in a private temporary folder, and one of the project's check
// scripts run over it: for the tests of the checks that scripts/check-boundaries.sh runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace script_tree {

// One case of a check: the files it adds to the tree, whether the check passes and what its output holds.
struct tree_case {
    const char* name;
    std::map<std::string, std::string> files; // path under the tree's root -> text
    bool passes;
    const char* output;
    const char* args = ""; // the script's arguments before the tree's root
};

// The case's name as its test's name.
inline std::string case_name(const ::testing::TestParamInfo<tree_case>& info) {
    return info.param.name;
}

// A script of the project's scripts/ folder, by its file name.
inline std::string project_script(const std::string& name) {
    return std::string(GESSARY_TEST_DATA) + "/../../scripts/" + name;
}

class tree_test : public ::testing::TestWithParam<tree_case> {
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
    // Writes the case's files, runs the script over the tree and checks its status and output.
    void check(const std::string& script) {
        const tree_case& c = GetParam();
        for (const auto& [path, text] : c.files)
            write(path, text);
        std::string output;
        int status = run(script, output, c.args);
        EXPECT_EQ(status == 0, c.passes) << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << output;
    }
    std::string root_;
};

} // namespace script_tree
