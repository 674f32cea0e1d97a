#pragma once
// A frame and client window of the window system with the window layer started over them: the least a test
// needs to make layer windows.
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

struct layer_frame {
    HWND frame = nullptr, client = nullptr;

    // callback: the program's platform callback (the clipboard's road), none when null.
    void start(int width = 800, int height = 600, platform_callback_proc callback = nullptr) {
        win32_reset();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "LayerTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "LayerTestFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                                nullptr, nullptr);
        client = CreateWindowExA(0, "LayerTestFrame", "", WS_CHILD, 0, 0, width, height - 40, frame, nullptr, nullptr,
                                 nullptr);
        ShowWindow(frame, SW_SHOW);
        ShowWindow(client, SW_SHOW);
        layer_start_record record{};
        record.frame = frame;
        record.client = client;
        record.main_class = "LayerTestFrame";
        record.child_class = "LayerTestFrame";
        record.platform_callback = callback;
        ASSERT_EQ(start_window_layer(&record), 0);
    }

    void stop() {
        dispose_all_windows();
        stop_window_layer();
    }
};
