#pragma once
// A path sent to the brush engine as one stroke, through the calls a pen stroke makes: the first point,
// the next points, the end. Used by engine tests and by the stroke benchmark.
#include <cstdint>

#include "Platform/Daubery/daubery.h"
#include "Strokes/stroke_records.h"

// A pen sample at (x, y) in pixels with the given pressure (1 is full), both 16.16; no time, tilt or wheel.
inline BrushSavePnt pen_sample(float x, float y, float pressure) {
    return BrushSavePnt{static_cast<int32_t>(x * 65536.0f),
                        static_cast<int32_t>(y * 65536.0f),
                        -1,
                        static_cast<int32_t>(pressure * 65536.0f),
                        0,
                        0,
                        0,
                        0};
}

// Paints count points as one stroke; sample_at(i) gives point i as a BrushSavePnt. The caller keeps
// params, which the engine fills for every point.
template <typename SampleAt> void paint_engine_stroke(int count, StrokeParams& params, SampleAt sample_at) {
    for (int i = 0; i < count; ++i) {
        BrushSavePnt p = sample_at(i);
        if (i == 0)
            Daubery_brush_first_point(&p, &params, nullptr, 0);
        else
            Daubery_brush_next_point(&p, &params, nullptr, 0);
    }
    Daubery_brush_draw_end();
}
