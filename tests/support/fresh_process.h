#pragma once
// Runs a disabled test of this executable in a fresh process of its own, for a test that needs process-
// wide state nothing has touched yet. The process is started anew (a plain fork could inherit locks held by
// other threads of this one); the test expects it to pass.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

inline void run_in_fresh_process(const char* suite, const char* name) {
    std::fflush(nullptr);
    const std::string filter = std::string("--gtest_filter=") + suite + ".DISABLED_" + name;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/proc/self/exe", "fresh", filter.c_str(), "--gtest_also_run_disabled_tests",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the fresh process died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh process failed";
}
