// The hand-off from a second process to the running program over the per-user socket, and the
// refusals that keep anything else out.
#include "win32_test_support.h"

#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace {

std::string g_received;
int g_drops = 0;
int g_escapes = 0;

LRESULT CALLBACK main_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    message_log().push_back({h, m, w, l});
    if (m == WM_DROPFILES) {
        char path[256];
        if (DragQueryFileA(reinterpret_cast<HDROP>(w), 0, path, sizeof path)) g_received = path;
        ++g_drops;
        DragFinish(reinterpret_cast<HDROP>(w));
        return 1234;
    }
    if (m == WM_USER + 1) ++g_escapes;
    return DefWindowProcA(h, m, w, l);
}

// The second process's side, as start-up does it: the path goes in a CF_HDROP block on its own
// clipboard, and the found window gets WM_DROPFILES. Returns a bit for each check that failed.
int second_process(const char* path) {
    win32_reset();
    int failed = 0;
    HWND found = FindWindowA("VOVMainWndClass", "Gessary Sparlite");
    if (!found) return 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 280);
    auto* b = static_cast<uint8_t*>(GlobalLock(block));
    b[0] = 20;       // offset of the file list
    b[4] = b[8] = 1; // point 1, 1
    std::strcpy(reinterpret_cast<char*>(b + 20), path);
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_HDROP, block);
    if (SendMessageA(found, WM_DROPFILES, WPARAM(block), 0) != 1234) failed |= 2;
    CloseClipboard();
    // Nothing but the listed operations reaches the running program.
    if (PostMessageA(found, WM_USER + 1, 0, 0)) failed |= 4;
    if (SendMessageA(found, WM_USER + 1, 0, 0) != 0) failed |= 4;
    if (SendMessageA(found, WM_CLOSE, 0, 0) != 0) failed |= 8;
    if (DestroyWindow(found)) failed |= 8;
    if (!IsIconic(found)) failed |= 16; // the running frame is minimised by the test
    if (!ShowWindow(found, SW_SHOWNORMAL)) failed |= 32;
    if (!BringWindowToTop(found)) failed |= 32;
    if (!SetWindowPos(found, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) failed |= 32;
    SetActiveWindow(found);
    if (!SetForegroundWindow(found)) failed |= 32;
    if (FindWindowA("VOVMainWndClass", "Some Other Title")) failed |= 64;
    return failed;
}

class InstanceTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        g_received.clear();
        g_drops = g_escapes = 0;
        register_class("VOVMainWndClass", main_proc);
    }
    HWND make_frame() {
        return CreateWindowExA(0, "VOVMainWndClass", "Gessary Sparlite", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    // Runs the loop of the running program until the child ends; returns the child's exit status.
    int serve_until_exit(pid_t child) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pump();
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return 254;
    }
    std::string socket_path() { return runtime_dir + "/gessary/" + win32_instance_socket_name(); }
};

TEST_F(InstanceTest, ASecondProcessHandsItsPathToTheRunningFrame) {
    HWND frame = make_frame();
    ASSERT_NE(frame, nullptr);
    struct stat st {};
    ASSERT_EQ(lstat(socket_path().c_str(), &st), 0) << "the first main frame starts the listener";
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    ASSERT_EQ(lstat((runtime_dir + "/gessary").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ShowWindow(frame, SW_MINIMIZE);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(second_process("/tmp/some picture.rif"));
    EXPECT_EQ(serve_until_exit(child), 0);
    EXPECT_EQ(g_received, "/tmp/some picture.rif");
    EXPECT_EQ(g_drops, 1);
    EXPECT_EQ(g_escapes, 0) << "the fatal escape cannot come from outside";
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_FALSE(IsIconic(frame)) << "restored by the second process";
    EXPECT_EQ(GetActiveWindow(), frame);

    win32_stop_instance_listener();
    EXPECT_NE(lstat(socket_path().c_str(), &st), 0) << "removed when the listener stops";
}

// The runtime folder is the user's, shared by every display and HOME the user starts the program with: only
// a start on the same display with the same user folders finds the running program.
TEST_F(InstanceTest, OnlyAStartOnTheSameDisplayWithTheSameUserFolderFindsTheRunningFrame) {
    ASSERT_NE(make_frame(), nullptr);
    const struct {
        const char* what;
        const char* variable;
        const char* value; // null: as the running program has it
        bool finds;
    } cases[] = {
        {"the same display and user folder", "DISPLAY", nullptr, true},
        {"another display", "DISPLAY", ":4711", false},
        {"another HOME", "HOME", "/tmp/another-home", false},
        {"another data folder", "XDG_DATA_HOME", "/tmp/another-home/data", false},
    };
    for (const auto& c : cases) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.value) setenv(c.variable, c.value, 1);
            win32_reset();
            _exit(FindWindowA("VOVMainWndClass", "Gessary Sparlite") ? 0 : 1);
        }
        EXPECT_EQ(serve_until_exit(child), c.finds ? 0 : 1) << c.what;
    }
}

TEST_F(InstanceTest, AStaleSocketIsReplacedAndALiveOneIsLeftAlone) {
    ASSERT_EQ(mkdir((runtime_dir + "/gessary").c_str(), 0700), 0);
    // A socket left behind by a program that ended without removing it.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socket_path().c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    EXPECT_TRUE(win32_start_instance_listener());
    win32_stop_instance_listener();

    int live = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(live, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(live, 1), 0);
    EXPECT_FALSE(win32_start_instance_listener()) << "another program listens there";
    close(live);
    unlink(socket_path().c_str());
}

TEST_F(InstanceTest, AnUnsafeRuntimeFolderOrSocketIsRefused) {
    std::string folder = runtime_dir + "/gessary";
    const struct {
        const char* what;
        mode_t mode;
        bool plain_file_as_socket;
    } cases[] = {{"folder open to the group", 0750, false},
                 {"folder open to everyone", 0777, false},
                 {"a plain file where the socket goes", 0700, true}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.plain_file_as_socket) {
            FILE* f = std::fopen(socket_path().c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        EXPECT_FALSE(win32_start_instance_listener()) << c.what;
        EXPECT_EQ(FindWindowA("VOVMainWndClass", "Gessary Sparlite"), nullptr) << c.what;
    }
    // A symbolic link in the folder's place is not a folder of ours either.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory_symlink("/tmp", folder);
    EXPECT_FALSE(win32_start_instance_listener());
    std::filesystem::remove(folder);
}

TEST_F(InstanceTest, ADamagedDropBlockIsRefusedAndAWholeEmptyOneIsCarried) {
    HWND frame = make_frame();
    ASSERT_NE(frame, nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        win32_reset();
        HWND found = FindWindowA("VOVMainWndClass", nullptr);
        if (!found) _exit(1);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
        auto* b = static_cast<uint8_t*>(GlobalLock(block));
        b[0] = 200; // the list would start beyond the block
        GlobalUnlock(block);
        LRESULT r = SendMessageA(found, WM_DROPFILES, WPARAM(block), 0);
        BOOL posted = PostMessageA(found, WM_DROPFILES, 0, 0);
        // A whole block that names no file (a second copy started without a document) is carried.
        b = static_cast<uint8_t*>(GlobalLock(block));
        b[0] = 20;
        GlobalUnlock(block);
        LRESULT empty = SendMessageA(found, WM_DROPFILES, WPARAM(block), 0);
        _exit(r == 0 && !posted && empty == 1234 ? 0 : 2);
    }
    EXPECT_EQ(serve_until_exit(child), 0);
    EXPECT_EQ(g_drops, 1) << "only the whole block arrived";
    EXPECT_EQ(g_received, "");
}

TEST_F(InstanceTest, ASleepingProgramWakesForAPeer) {
    HWND frame = make_frame();
    ASSERT_NE(frame, nullptr);
    pump();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        win32_reset();
        usleep(100 * 1000);
        _exit(FindWindowA("VOVMainWndClass", "Gessary Sparlite") ? 0 : 1);
    }
    // Nothing else can end this wait before its ten seconds: only the peer can wake it.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(serve_until_exit(child), 0);
}

} // namespace
