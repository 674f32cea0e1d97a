// The captured dab picture held for the engine.
#include "Brushes/captured_dab.h"

#include <cstring>
#include <new>
#include <vector>

int16_t captured_dab_rows = 0;
int16_t captured_dab_cols = 0;

namespace {
std::vector<uint8_t> g_captured;
}

bool set_captured_dab(const uint8_t* coverage, int16_t rows, int16_t cols) {
    if (!coverage || rows <= 0 || cols <= 0) return false;
    try {
        // The copy is made before anything held is touched, so a failed allocation leaves the old
        // picture together with its matching size.
        std::vector<uint8_t> copy(coverage, coverage + static_cast<size_t>(rows) * cols);
        g_captured.swap(copy);
    } catch (const std::bad_alloc&) {
        return false;
    }
    captured_dab_rows = rows;
    captured_dab_cols = cols;
    return true;
}

void clear_captured_dab() {
    g_captured.clear();
    captured_dab_rows = 0;
    captured_dab_cols = 0;
}

bool read_captured_dab(uint8_t* out, int16_t rows, int16_t cols) {
    // Both sides must match, not just the byte count: a held picture of 20 x 30 is refused for a
    // 30 x 20 request, though both take 600 bytes.
    if (!out || g_captured.empty() || rows != captured_dab_rows || cols != captured_dab_cols) return false;
    std::memcpy(out, g_captured.data(), g_captured.size());
    return true;
}
