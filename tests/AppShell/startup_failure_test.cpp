// Start-up meeting a damaged preferences file or a user folder that cannot be made: an unreadable
// preferences file is kept aside and a fresh one made, the user told, and start-up goes on; an essential
// step that still fails says why and ends the process with a failure status. The program scenarios run in
// fresh processes of their own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "AppShell/app_startup.h"
#include "Controls/contents_manager.h"
#include "AppShell/win_main.h"
#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Win32/win32.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/program_scenario.h"

namespace {

const char kPrefsFolder[] = "/data/Gessary Sparlite/Gessary/Sparlite 3";
const char kPrefsName[] = "Gessary Sparlite Preferences.prf";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void make_folders(const std::string& path) {
    for (size_t at = 1; (at = path.find('/', at)) != std::string::npos; ++at)
        mkdir(path.substr(0, at).c_str(), 0700);
    mkdir(path.c_str(), 0700);
}

// Starts with the preferences file holding these bytes and expects start-up to go on with a fresh file,
// the old one kept aside unchanged under its new name and the user told.
void start_with_preferences(const std::string& bytes) {
    const std::string root = program_scenario::private_environment();
    const std::string folder = root + kPrefsFolder;
    make_folders(folder);
    {
        std::ofstream out(folder + "/" + kPrefsName, std::ios::binary);
        out << bytes;
    }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(program_scenario::start_shell());
    const std::string told = testing::internal::GetCapturedStderr();

    const std::string aside = folder + "/" + kPrefsName + " (unreadable)";
    struct stat st {};
    ASSERT_EQ(stat(aside.c_str(), &st), 0) << "not kept aside";
    EXPECT_EQ(read_all(aside), bytes);
    EXPECT_NE(told.find("The preferences file could not be read. It has been kept as \"" +
                        std::string(kPrefsName) + " (unreadable)\" and a new one made."),
              std::string::npos)
        << told;
    EXPECT_NE(ContentsManager::Instance()->prefsFile.GetRefNum(), -1);
}

TEST(StartupFailureScenario, DISABLED_DamagedPreferencesAreKeptAside) {
    start_with_preferences("this is not a resource file, only some text a crash left behind");
}
TEST(StartupFailureScenario, DISABLED_EmptyPreferencesAreKeptAside) {
    start_with_preferences("");
}

// A second damaged file finds the first name taken and takes the next.
TEST(StartupFailureScenario, DISABLED_SecondDamagedFileTakesTheNextName) {
    const std::string root = program_scenario::private_environment();
    const std::string folder = root + kPrefsFolder;
    make_folders(folder);
    std::ofstream(folder + "/" + kPrefsName + " (unreadable)", std::ios::binary) << "older";
    std::ofstream(folder + "/" + kPrefsName, std::ios::binary) << "newer";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(program_scenario::start_shell());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_all(folder + "/" + kPrefsName + " (unreadable)"), "older");
    EXPECT_EQ(read_all(folder + "/" + kPrefsName + " (unreadable 2)"), "newer");
}

class StartupFailureRun : public ::testing::TestWithParam<const char*> {};
TEST_P(StartupFailureRun, InFreshProcess) {
    program_scenario::run("StartupFailureScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Preferences, StartupFailureRun,
                         ::testing::Values("DamagedPreferencesAreKeptAside", "EmptyPreferencesAreKeptAside",
                                           "SecondDamagedFileTakesTheNextName"));

// The program itself, started where its user folder cannot be made (the data folder is a plain file):
// it says why on standard error and ends with a failure status.
// A program folder without the main resource file: start-up ends at once, naming the file (error 251),
// and no later step runs.
TEST(StartupFailureScenario, DISABLED_MissingMainResourceFileEndsStartUp) {
    const std::string root = program_scenario::private_environment();
    const std::string empty_program_folder = root + "/program";
    mkdir(empty_program_folder.c_str(), 0700);
    win32_reset();
    open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    g_shell.intl_module = LoadLibraryA("GessaryIntl.dll");
    ASSERT_NE(g_shell.intl_module, nullptr);
    ASSERT_TRUE(register_window_classes(GetModuleHandleA(nullptr), 0x1000));
    ASSERT_TRUE(init_application_instance(GetModuleHandleA(nullptr), SW_SHOW));
    init_application_globals();
    ASSERT_EQ(path_to_folder(empty_program_folder, &g_app.application_volume, &g_app.application_folder_id),
              noErr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(init_application());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Gessary Sparlite.rsr"), std::string::npos) << told;
    EXPECT_EQ(ContentsManager::Instance()->prefsFile.GetRefNum(), -1) << "the preferences come later";
}

TEST(StartupFailureRestart, MissingMainResourceFile) {
    program_scenario::run("StartupFailureScenario", "MissingMainResourceFileEndsStartUp");
}

TEST(StartupFailure, UnmakeableUserFolderEndsWithFailureAndSaysWhy) {
    const std::string program = std::string(GESSARY_BUILD_DIR) + "/GessarySparlite";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built: " << program;
    char pattern[] = "/tmp/gessary_unmakeable_XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string root = made;
    const std::string blocker = root + "/data";
    std::ofstream(blocker) << "a file where the folder should be";
    mkdir((root + "/run").c_str(), 0700);
    const std::string errors = root + "/stderr.txt";
    const std::string command = "env XDG_DATA_HOME='" + blocker + "' XDG_RUNTIME_DIR='" + root +
                                "/run' GESSARY_DISPLAY=headless '" + program + "' 2>'" + errors +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(read_all(errors).find("could not"), std::string::npos) << read_all(errors);
}

} // namespace
