/*
 * Gives each test a display, a window system and a runtime folder of its own, and records what its
 * windows receive. SetUp makes the folder, points XDG_RUNTIME_DIR at it, resets the display, then
 * the window system, and empties the log; TearDown undoes this in the opposite order. Classes
 * registered with the default procedure send their messages through logging_proc into one shared
 * log, which messages_of, count_of and last_of search by window. Queued messages get there only
 * once pump or a test's own loop dispatches them.
 */
#pragma once
// A clean window system on a headless 1280x800 screen for each test, with a private runtime folder,
// and a window procedure that logs what it receives.
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

struct logged_message {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<logged_message>& message_log() {
    static std::vector<logged_message> log;
    return log;
}

inline LRESULT CALLBACK logging_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    message_log().push_back(logged_message{h, msg, wp, lp});
    return DefWindowProcA(h, msg, wp, lp);
}

// Messages of one window, in order, with the noisy ones left out unless asked for.
inline std::vector<UINT> messages_of(HWND h, std::initializer_list<UINT> only = {}) {
    std::vector<UINT> out;
    for (const logged_message& m : message_log()) {
        if (m.hwnd != h) continue;
        if (only.size() && std::find(only.begin(), only.end(), m.message) == only.end()) continue;
        out.push_back(m.message);
    }
    return out;
}

inline int count_of(HWND h, UINT msg) {
    int n = 0;
    for (const logged_message& m : message_log())
        if (m.hwnd == h && m.message == msg) ++n;
    return n;
}

// Null when there is no such message. The pointer leads into the log, so it may dangle as soon as
// another message is recorded.
inline const logged_message* last_of(HWND h, UINT msg) {
    const logged_message* found = nullptr;
    for (const logged_message& m : message_log())
        if (m.hwnd == h && m.message == msg) found = &m;
    return found;
}

class Win32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/gessary-win32-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_dir = pattern;
        // Copied, because setenv below may replace the text getenv points to.
        old_runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
        display::reset(display::make_headless(1280, 800));
        win32_reset();
        message_log().clear();
    }
    void TearDown() override {
        win32_reset();
        display::reset();
        if (old_runtime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", old_runtime.c_str(), 1);
        // With an error code to fill, a folder that cannot be removed does not throw.
        std::error_code ec;
        std::filesystem::remove_all(runtime_dir, ec);
    }

    ATOM register_class(const char* name, WNDPROC proc = logging_proc, UINT style = 0, int extra = 0,
                        LPCSTR menu = nullptr) {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = extra;
        // The added 1 is the Win32 rule that keeps colour number 0 apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
        wc.lpszMenuName = menu;
        wc.lpszClassName = name;
        return RegisterClassA(&wc);
    }

    // Takes every message that is ready and dispatches it.
    int pump() {
        MSG m;
        int n = 0;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            ++n;
        }
        return n;
    }

    std::string runtime_dir;
    std::string old_runtime;
};
