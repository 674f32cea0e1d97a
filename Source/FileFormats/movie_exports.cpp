#include "FileFormats/movie_exports.h"

#include "Controls/alerts.h"

namespace {
// "The operation could not be completed."
constexpr int16_t kNotCompleted = 359;
} // namespace

bool save_avi_movie(int16_t) {
    report_error(kNotCompleted);
    return false;
}

bool save_quicktime_movie() {
    report_error(kNotCompleted);
    return false;
}

int16_t save_frame_stack_gif() {
    report_error(kNotCompleted);
    return 1;
}
