#pragma once
// Shared set-up of the view tests: the tile library over a private scratch folder, and a document window
// of the window layer with the two scroll bars a document window carries.
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/engine_test_setup.h"
#include "support/layer_frame.h"

struct canvas;

namespace viewtest {

inline void ensure_library() {
    static bool started = false;
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("viewtest"));
    started = true;
}

// A window of the given content size at (40, 40) with a horizontal (reference 1) and a vertical
// (reference 2) scroll bar, shown by the canvas and made current; the frame is stopped at the end.
class document_window {
  public:
    void open(canvas* c, int16_t height, int16_t width);
    void close();
    layer_window* window = nullptr;
    ControlHandle horizontal = nullptr, vertical = nullptr;

  private:
    layer_frame frame_;
    canvas* canvas_ = nullptr;
};

} // namespace viewtest
