#include "Platform/Display/headless_presenter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace display {

headless_presenter::headless_presenter(int width, int height)
    : width_(width), height_(height), frame_(size_t(width) * size_t(height), 0) {}

void headless_presenter::present(const uint32_t* pixels, int stride) {
    // Whole rows at a time: the window system presents a frame at every change of the screen.
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels + size_t(y) * size_t(stride), width_, frame_.data() + size_t(y) * size_t(width_));
    ++presents_;
    if (const char* path = std::getenv("GESSARY_FRAME_PNG"); path && *path)
        write_png_file(path, frame_.data(), width_, height_, width_);
}

bool headless_presenter::poll_event(input_event& out) {
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    // The held state follows the events as they are taken, as a real device's would.
    switch (out.kind) {
    case input_kind::mouse_down:
        buttons_ |= out.button;
        break;
    case input_kind::mouse_up:
        buttons_ &= ~out.button;
        break;
    case input_kind::mouse_move:
    case input_kind::pen:
        buttons_ = out.buttons;
        break;
    case input_kind::key_down:
        if (out.key > 0 && out.key < 256) keys_[out.key] = true;
        break;
    case input_kind::key_up:
        if (out.key > 0 && out.key < 256) keys_[out.key] = false;
        break;
    default:
        break;
    }
    if (out.kind != input_kind::key_down && out.kind != input_kind::key_up && out.kind != input_kind::quit &&
        out.kind != input_kind::focus_left && out.kind != input_kind::focus_came_back) {
        cursor_x_ = out.x;
        cursor_y_ = out.y;
    }
    return true;
}

int headless_presenter::message_box(const char*, const char*, uint32_t flags) {
    if (!answers_.empty()) {
        const int id = answers_.front();
        answers_.pop_front();
        return id;
    }
    // The first button of the box's kind: OK, or Yes for the boxes that ask.
    constexpr int id_ok = 1, id_abort = 3, id_yes = 6, id_retry = 4;
    switch (flags & 0xF) {
    case 2:
        return id_abort;
    case 3:
    case 4:
        return id_yes;
    case 5:
        return id_retry;
    default:
        return id_ok;
    }
}

bool headless_presenter::wait(int timeout_ms, int extra_fd, int extra_fd2) {
    if (!queue_.empty()) return true;
    pollfd fds[2];
    nfds_t n = 0;
    for (int fd : {extra_fd, extra_fd2})
        if (fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};
    if (n == 0 && timeout_ms < 0) return false; // nothing could ever wake us: do not hang
    int r;
    do
        r = poll(fds, n, timeout_ms);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace display
