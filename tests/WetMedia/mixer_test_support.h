#pragma once
// The one mixer pad, put back to its start state around each test: no paint, the view and background of
// its construction, no pick-up colours, no remembered sample point, both tools as made.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "DrawKit/pixmap.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "WetMedia/mixer_pickup.h"

namespace mixertest {

inline void fresh_tools() {
    mixer_pad& pad = g_mixer_pad;
    pad.oil_paint_tool.~CColorMixOilPaint();
    new (&pad.oil_paint_tool) CColorMixOilPaint();
    pad.smear_tool.~CColorMixSmearTool();
    new (&pad.smear_tool) CColorMixSmearTool();
    set_mixer_tools_brush_size(24.0f);
    pad.oil_paint_tool.Activate();
    pad.smear_tool.Activate();
}

inline void fresh_pad() {
    ASSERT_TRUE(mixer_pad_ready());
    mixer_pad& pad = g_mixer_pad;
    pad.pixmap->Fill(0);
    clear_mixer_dirty();
    set_mixer_view(1.0f, 0.5f, 0.5f, 0xFFFFFFFB, 0);
    pad.sample_h = pad.sample_v = kMixerNoSample;
    std::memset(pad.pickup_colors, 0, sizeof pad.pickup_colors);
    pad.pickup_valid = pad.use_pickup = pad.pickup_flag = 0;
    pad.stroke_active = pad.fast_draw = 0;
    fresh_tools();
    select_mixer_tool(mixer_tool_oil);
    mixer_modified = 0;
}

class MixerPadTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh_pad(); }
    void TearDown() override { fresh_pad(); }
    static uint32_t& px(int32_t row, int32_t column) { return g_mixer_pad.at(row, column); }
    // Pixels of the pad that are not empty.
    static int painted() {
        int n = 0;
        for (int32_t y = 0; y < kMixerPadSize; ++y)
            for (int32_t x = 0; x < kMixerPadSize; ++x)
                n += g_mixer_pad.at(y, x) != 0;
        return n;
    }
};

} // namespace mixertest
