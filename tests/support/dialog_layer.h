#pragma once
// The window layer started over a frame whose window procedures hand native input to the layer, on a
// headless display: the least a fixture needs to run the program's real dialogs by injected input. It is
// left alone when the layer is running already (a test of the fixture started its own).
#include <gtest/gtest.h>

#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_start.h"
#include "support/evt_fixture.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

struct dialog_layer {
    bool started = false;

    void start() {
        if (is_window_layer_started()) return;
        win32_reset();
        display::reset(display::make_headless(1280, 1000));
        dar_input::clear_queue();
        WNDCLASSA fc{};
        fc.lpfnWndProc = evt_test::frame_proc;
        fc.lpszClassName = "DialogLayerFrame";
        ASSERT_TRUE(RegisterClassA(&fc));
        WNDCLASSA cc{};
        cc.lpfnWndProc = evt_test::child_proc;
        cc.lpszClassName = "DialogLayerChild";
        cc.cbWndExtra = 36;
        ASSERT_TRUE(RegisterClassA(&cc));
        HWND frame = CreateWindowExA(0, "DialogLayerFrame", "Dialogs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                     0, 0, 1280, 1000, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        RECT cr;
        GetClientRect(frame, &cr);
        HWND client = CreateWindowExA(0, "DialogLayerFrame", "",
                                      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                      cr.right, cr.bottom, frame, nullptr, nullptr, nullptr);
        ASSERT_NE(client, nullptr);
        ShowWindow(frame, SW_SHOW);
        layer_start_record r;
        r.frame = frame;
        r.client = client;
        r.options = 0x908;
        r.child_class = "DialogLayerChild";
        r.mdi_child_class = "DialogLayerChild";
        ASSERT_EQ(start_window_layer(&r), layer_start_ok);
        // Dialogs are centred on the monitor this display gives.
        MonitorManager::Instance().Rebuild();
        started = true;
    }

    void stop() {
        if (!started) return;
        started = false;
        stop_window_layer();
        win32_reset();
        display::reset();
        MonitorManager::Instance().Rebuild();
    }
};
