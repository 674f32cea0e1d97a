#pragma once
// A window of the window layer, made the current port over a white surface, for tests that draw into a port
// and read the pixels back.
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/layer_frame.h"

class PortWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frame_.start(640, 480);
        Rect bounds{100, 100, 200, 260};
        const unsigned char title[] = "\x01P";
        window_ = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
        ASSERT_NE(window_, nullptr);
        set_port(window_);
        ASSERT_TRUE(win32_get_surface(window_->native, &surface_));
        clear();
        pen_normal();
    }
    void TearDown() override {
        pen_normal();
        set_port(nullptr);
        frame_.stop();
    }
    // Whitens the window's whole surface.
    void clear() {
        for (int y = 0; y < surface_.height; ++y)
            for (int x = 0; x < surface_.width; ++x)
                surface_.pixels[y * surface_.stride + x] = 0xFFFFFF;
    }
    // The pixel at local coordinates of the port.
    uint32_t at(int x, int y) {
        int sx = surface_.client_x + x - window_->port_rect.left,
            sy = surface_.client_y + y - window_->port_rect.top;
        return surface_.pixels[sy * surface_.stride + sx] & 0xFFFFFF;
    }
    layer_frame frame_;
    WindowPtr window_ = nullptr;
    win32_surface surface_{};
};
