#pragma once
// The headless presenter: keeps the frame in memory and takes injected input.
#include "Platform/Display/display.h"

#include <deque>
#include <vector>

namespace display {

class headless_presenter final : public presenter {
  public:
    headless_presenter(int width, int height);
    const char* name() const override { return "headless"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const uint32_t* pixels, int stride) override;
    bool poll_event(input_event& out) override;
    bool has_pending() override { return !queue_.empty(); }
    bool wait(int timeout_ms, int extra_fd, int extra_fd2) override;
    uint32_t buttons() const override { return buttons_; }
    bool key_down(int vk) const override { return vk >= 0 && vk < 256 && keys_[vk]; }
    void cursor_position(int& x, int& y) const override {
        x = cursor_x_;
        y = cursor_y_;
    }
    void message_box(const char*, const char*, uint32_t) override {}
    void set_cursor(const cursor_image& cursor) override {
        cursor_ = cursor;
        ++cursor_changes_;
    }

    void inject(const input_event& e) { queue_.push_back(e); }
    const std::vector<uint32_t>& frame() const { return frame_; }
    int presents() const { return presents_; }
    const cursor_image* cursor() const { return cursor_changes_ ? &cursor_ : nullptr; }
    int cursor_changes() const { return cursor_changes_; }

  private:
    int width_, height_;
    std::vector<uint32_t> frame_;
    std::deque<input_event> queue_;
    uint32_t buttons_ = 0;
    bool keys_[256] = {};
    int cursor_x_ = 0, cursor_y_ = 0;
    int presents_ = 0;
    cursor_image cursor_;
    int cursor_changes_ = 0;
};

// Writes 8-bit RGB rows from 32-bit pixels (top byte, red, green, blue); false on any failure.
bool write_png_file(const std::string& path, const uint32_t* pixels, int width, int height, int stride);

} // namespace display
