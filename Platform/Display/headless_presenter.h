/*
 * Stands in for a window system without opening one: queued input comes out through poll_event in
 * the order it went in, and the last frame, cursor image and clipboard contents can be read back.
 * Held buttons, held keys and the cursor position change when poll_event takes an event, not when
 * it is queued, so their getters lag behind until the queue is drained. Nothing is locked, so
 * queueing and polling belong on one thread.
 */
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
    // Codes outside 0..255 read as not held instead of indexing past keys_.
    bool key_down(int vk) const override { return vk >= 0 && vk < 256 && keys_[vk]; }
    void cursor_position(int& x, int& y) const override {
        x = cursor_x_;
        y = cursor_y_;
    }
    int message_box(const char*, const char*, uint32_t flags) override;
    // Each message_box call uses up one answer, oldest first, whatever buttons the box has; with
    // none left, the box's flags pick the button.
    void answer_next_message_box(int id) { answers_.push_back(id); }
    void set_cursor(const cursor_image& cursor) override {
        cursor_ = cursor;
        ++cursor_changes_;
    }

    bool read_clipboard(clipboard_contents& out) override {
        out = clipboard_;
        return true;
    }
    void write_clipboard(const clipboard_contents& contents) override {
        clipboard_ = contents;
        ++clipboard_writes_;
    }
    // Another program's write: the contents change and the notice is queued behind the input.
    void write_clipboard_from_outside(const clipboard_contents& contents) {
        // The contents change at once, so a reader still working through earlier events already
        // sees them before the notice.
        clipboard_ = contents;
        input_event e;
        e.kind = input_kind::clipboard_changed;
        e.x = cursor_x_;
        e.y = cursor_y_;
        queue_.push_back(e);
    }
    int clipboard_writes() const { return clipboard_writes_; }

    void inject(const input_event& e) { queue_.push_back(e); }
    const std::vector<uint32_t>& frame() const { return frame_; }
    int presents() const { return presents_; }
    // Null until the first set_cursor; after that it points into this object, so a later
    // set_cursor changes what the caller sees.
    const cursor_image* cursor() const { return cursor_changes_ ? &cursor_ : nullptr; }
    int cursor_changes() const { return cursor_changes_; }

  private:
    int width_, height_;
    // Rows are packed without padding, whatever stride present was given: pixel (x, y) is at y *
    // width_ + x.
    std::vector<uint32_t> frame_;
    std::deque<input_event> queue_;
    uint32_t buttons_ = 0;
    bool keys_[256] = {};
    int cursor_x_ = 0, cursor_y_ = 0;
    int presents_ = 0;
    cursor_image cursor_;
    int cursor_changes_ = 0;
    clipboard_contents clipboard_;
    std::deque<int> answers_;
    int clipboard_writes_ = 0;
};

// Writes 8-bit RGB rows from 32-bit pixels (top byte, red, green, blue); false on any failure.
bool write_png_file(const std::string& path, const uint32_t* pixels, int width, int height, int stride);

} // namespace display
