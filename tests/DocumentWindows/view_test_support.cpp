/*
 * Builds and takes down the window the view tests draw in. Opening starts the frame, creates the
 * window with its scroll bars and links it with the canvas; closing unlinks them and stops the
 * frame but leaves the canvas to its owner, who must keep it alive until then.
 */
#include "view_test_support.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"

namespace viewtest {

void document_window::open(canvas* c, int16_t height, int16_t width) {
    frame_.start(1000, 800);
    // Rect runs top, left, bottom, right: 300 by 400 gives {40, 40, 340, 440}.
    const Rect bounds{40, 40, static_cast<int16_t>(40 + height), static_cast<int16_t>(40 + width)};
    const unsigned char title[] = "\x01V";
    window = new_window(&bounds, title, true, 8, window_in_front(), false, nullptr);
    ASSERT_NE(window, nullptr);
    const Rect none{0, 0, 0, 0};
    // Both bars start with an empty rectangle, so the caller has to position them.
    vertical = new_control(window, &none, nullptr, true, 0, 0, 0, scroll_bar_definition, 2);
    horizontal = new_control(window, &none, nullptr, true, 0, 0, 0, scroll_bar_definition, 1);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    canvas_ = c;
    c->window = window;
    current_canvas = c;
}

void document_window::close() {
    // Makes a second close harmless, as when a test closes early and TearDown closes again.
    if (!window) return;
    if (canvas_) canvas_->window = nullptr;
    kill_controls(window);
    set_port(nullptr);
    frame_.stop();
    window = nullptr;
}

} // namespace viewtest
