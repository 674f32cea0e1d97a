/*
 * Steps one static state, so equal seeds give equal sequences; a zero state would stay zero and is
 * replaced before the step.
 */
#include "BrushControls/brush_generator.h"

#include "Base/random_generator.h"

namespace {
// Park-Miller needs a state in 1 to 2^31 - 2.
constexpr int32_t kFirstState = 0x1234567;
int32_t g_state = kFirstState;
} // namespace

void seed_brush_generator(int32_t seed) {
    g_state = seed > 0 ? seed : kFirstState;
}

int32_t brush_generator_state() {
    return g_state;
}

int32_t brush_generator_next() {
    g_state = random_step(g_state == 0 ? kFirstState : g_state);
    return g_state;
}
