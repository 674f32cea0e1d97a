// The read-only registry read from its text file, the user's pictures folder, and programs started with a
// file's path as their one argument, never through a command interpreter.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Win32/win32_shell_services.h"

namespace {

// mkdtemp overwrites the six X characters inside base's own buffer, so after success base is the
// name of the new folder. On failure the result is empty, and callers must check for that before
// they build paths on it or remove it. The caller deletes the folder.
std::string scratch_folder(const char* stem) {
    std::string base = std::filesystem::temp_directory_path().string() + "/" + stem + "-XXXXXX";
    return mkdtemp(base.data()) ? base : std::string();
}

// Gives each test a small registry file in a folder of its own and points the registry at it. The
// file holds one key under each of two roots, both with a value named Directory, so that a mix-up
// of keys shows as a wrong text.
class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = scratch_folder("registry");
        ASSERT_FALSE(folder_.empty());
        file_ = folder_ + "/registry.txt";
        std::ofstream out(file_);
        // In the file a backslash escapes a quote inside a value, while the ones in key paths
        // stand for themselves. The doubled ones here are C++ escapes: the first key is written
        // with single backslashes.
        out << "; products\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ombrant\\Installed\\Products\\Photo Companion]\n"
               "\"Directory\"=\"/opt/photo companion/\"\n"
               "\"Executable\"=\"photo\"\n"
               "\"Quoted\"=\"say \\\"cheese\\\"\"\n"
               "\n"
               "[HKEY_CURRENT_USER\\Software\\Other]\n"
               "\"Directory\"=\"/elsewhere\"\n"
               "\"Broken\"=unquoted\n";
        // Closing writes out what the stream still holds, so the file is complete before the
        // registry is pointed at it.
        out.close();
        win32_set_registry_file(file_);
    }
    void TearDown() override {
        // The setting is not part of the fixture object and would outlast it, so it is taken off
        // the file before the folder is deleted.
        win32_set_registry_file("");
        std::filesystem::remove_all(folder_);
    }
    std::string read(HKEY key, const char* name, LONG* result = nullptr) {
        char buffer[260] = {};
        DWORD type = 0, size = sizeof buffer;
        // size goes in as the buffer's capacity and comes back as the bytes used with the
        // terminating zero: 6 for "photo".
        const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
        if (result) *result = r;
        if (r != ERROR_SUCCESS) return "<none>";
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, std::strlen(buffer) + 1) << "the size counts the terminating zero";
        return buffer;
    }
    std::string folder_, file_;
};

TEST_F(Registry, KeysAndValuesAreReadFromTheFile) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ombrant\\Installed\\Products\\Photo Companion", &key),
        ERROR_SUCCESS);
    // "executable" is stored as "Executable", so value names too are matched without case, and
    // "Quoted" must come back with its escaping backslashes gone.
    struct row {
        const char* name;
        const char* expected;
    } rows[] = {
        {"Directory", "/opt/photo companion/"},
        {"executable", "photo"},
        {"Quoted", "say \"cheese\""},
        {"Missing", "<none>"},
    };
    for (const row& r : rows)
        EXPECT_EQ(read(key, r.name), r.expected) << r.name;
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Key paths are compared without case; other roots and other keys keep their own values.
    ASSERT_EQ(
        RegOpenKeyA(HKEY_LOCAL_MACHINE, "software\\OMBRANT\\installed\\products\\photo companion", &key),
        ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // This path exists under HKEY_CURRENT_USER only. key still holds the handle closed above, so
    // the null check after it shows that a failed open clears it.
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Other", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Other", &key), ERROR_SUCCESS);
    EXPECT_EQ(read(key, "Directory"), "/elsewhere");
    EXPECT_EQ(read(key, "Broken"), "<none>") << "a value that is not quoted is no value";
    RegCloseKey(key);
}

TEST_F(Registry, ASmallBufferGetsTheSizeAndNothingElse) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ombrant\\Installed\\Products\\Photo Companion", &key),
        ERROR_SUCCESS);
    char buffer[8];
    // The fill makes any write visible: after the refused read the first byte must still be x.
    std::memset(buffer, 'x', sizeof buffer);
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "Directory", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size),
              ERROR_MORE_DATA);
    // The value has 21 characters, so 22 is returned, the size to retry with; the 8 passed in is
    // overwritten.
    EXPECT_EQ(size, std::strlen("/opt/photo companion/") + 1);
    EXPECT_EQ(buffer[0], 'x');
    RegCloseKey(key);
}

TEST_F(Registry, WithoutAFileThereAreNoKeys) {
    // Replaces the file given in SetUp. A file that does not exist counts as a registry with no
    // keys, and a lookup fails in the same way as for an unknown key.
    win32_set_registry_file(folder_ + "/none.txt");
    HKEY key = nullptr;
    EXPECT_EQ(
        RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ombrant\\Installed\\Products\\Photo Companion", &key),
        ERROR_FILE_NOT_FOUND);
}

TEST(SpecialFolders, PicturesFolderFollowsTheUsersSetting) {
    const char* home = std::getenv("HOME");
    // The texts are copied because the setenv and unsetenv calls below may invalidate what getenv
    // returned. The environment belongs to the whole process, so both variables are restored at
    // the end.
    const std::string saved_home = home ? home : "";
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const std::string saved_pictures = pictures ? pictures : "";
    char path[MAX_PATH] = {};

    // While this variable is set it wins over HOME, and the result loses the closing slash.
    setenv("XDG_PICTURES_DIR", "/data/my pictures/", 1);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, 0, path), S_OK);
    EXPECT_STREQ(path, "/data/my pictures");
    // With the variable gone, the folder is Pictures under HOME.
    unsetenv("XDG_PICTURES_DIR");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, 0, path), S_OK);
    EXPECT_STREQ(path, "/home/someone/Pictures");
    // One slash and MAX_PATH letters are too long even before "/Pictures" is added. The call must
    // fail and not return a shortened path, which would name another folder.
    setenv("HOME", ("/" + std::string(MAX_PATH, 'a')).c_str(), 1);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, 0, path), E_FAIL)
        << "too long for the buffer";
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x1234, nullptr, 0, path), E_FAIL);

    setenv("HOME", saved_home.c_str(), 1);
    if (!saved_pictures.empty()) setenv("XDG_PICTURES_DIR", saved_pictures.c_str(), 1);
}

// The started program writes its argument count and first argument into a pipe the test reads, so the
// test waits for the program itself and not for a time.
TEST(ProgramLaunch, TheParametersGoAsOneArgumentWithBlanksAndQuotes) {
    const std::string folder = scratch_folder("launch");
    ASSERT_FALSE(folder.empty());
    const std::string fifo = folder + "/answer", script = folder + "/program";
    // Opening a named pipe for reading waits until someone opens it for writing, which is what
    // ties the test to the program's progress. Its mode has no execute bit, and the last refusal
    // below uses that.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // The inner block closes the stream before the script is started: the system refuses to
        // execute a file that is still open for writing.
        std::ofstream out(script);
        // $# is the argument count and $1 the first argument. An argument split at its blanks
        // would show as a count above 1.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << fifo << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);

    // Blanks, both kinds of quotes, a semicolon and a variable all mean something to a shell. The
    // text must arrive unchanged, with $HOME not expanded.
    const char* argument = "/tmp/my \"copy\" of it; rm -rf $HOME 'x'.jpg";
    HINSTANCE started = ShellExecuteA(nullptr, "open", script.c_str(), argument, nullptr, 5);
    // ShellExecuteA reports success by a value above 32. It must be checked before the open below,
    // which would wait for a writer that never comes if nothing had started.
    ASSERT_GT(reinterpret_cast<uintptr_t>(started), 32u);
    const int in = open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    std::string answer;
    char buffer[512];
    // read returns 0 once the script has closed its end, so the answer is whole even if it comes
    // in pieces.
    for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(in);
    EXPECT_EQ(answer, std::string("1|") + argument);

    // Each of these is refused with 2, within the range up to 32 that means failure. "program" is
    // the script's own name without its folder, so a relative name is turned down even though such
    // a file exists.
    struct refused {
        const char* name;
        std::string file;
    } cases[] = {
        {"no program", ""},
        {"a relative path", "program"},
        {"a folder", folder},
        {"not executable", fifo},
    };
    for (const refused& c : cases)
        EXPECT_EQ(
            reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", c.file.c_str(), argument, nullptr, 5)),
            2u)
            << c.name;
    std::filesystem::remove_all(folder);
}

// The network counts as alive when an interface other than the loopback is up.
TEST(NetworkAlive, AnInterfaceBesideTheLoopbackMustBeUp) {
    // Each interface becomes a folder with its state in a file named operstate; a null state
    // leaves that file out. Only "up" counts, so "dormant" is as good as down, and lo never counts
    // even when it is up.
    struct row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> interfaces; // name, state
        BOOL alive;
    } rows[] = {
        {"no interfaces", {}, 0},
        {"only the loopback", {{"lo", "up"}}, 0},
        {"a wired interface up", {{"lo", "up"}, {"eth0", "up"}}, 1},
        {"every other one down", {{"lo", "up"}, {"eth0", "down"}, {"wlan0", "dormant"}}, 0},
        {"one of two up", {{"eth0", "down"}, {"wlan0", "up"}}, 1},
        {"a state file missing", {{"eth0", nullptr}}, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string folder = scratch_folder("network");
        ASSERT_FALSE(folder.empty());
        for (const auto& [name, state] : r.interfaces) {
            std::filesystem::create_directories(folder + "/" + name);
            // The unnamed stream is destroyed at the end of the statement, so the file is written
            // and closed before IsNetworkAlive reads it.
            if (state) std::ofstream(folder + "/" + name + "/operstate") << state << "\n";
        }
        win32_set_network_folder(folder);
        // Starts with bits set so that a call which leaves flags untouched is noticed: with no
        // network it must be written as 0.
        DWORD flags = 0xFF;
        EXPECT_EQ(IsNetworkAlive(&flags), r.alive);
        EXPECT_EQ(flags, r.alive ? NETWORK_ALIVE_LAN : 0u);
        win32_set_network_folder("");
        std::filesystem::remove_all(folder);
    }
}

} // namespace
