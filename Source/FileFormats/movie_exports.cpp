#include "FileFormats/movie_exports.h"

#include "Controls/alerts.h"

namespace {
// "The operation could not be completed."
constexpr int16_t kNotCompleted = 359;
} // namespace

int16_t save_frame_stack_gif() {
    report_error(kNotCompleted);
    return 1;
}
