// The Info read-outs fed by the layer and selection tools: the rectangle is taken, and read-outs 372 to
// 375 redrawn, only while a tool of the caller's family is in hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Controls/tool_info_fields.h"
#include "Palettes/info_readouts.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// Listens in place of the four read-outs and counts their redraw requests. The tool kind and the
// info rectangle outlive a test, so both are reset afterwards.
class ToolInfoFields : public ::testing::Test {
  protected:
    void TearDown() override {
        kept_.put_back();
        // The saved globals cover only the tool kind; the rectangle is emptied by hand.
        set_info_rect(0, 0);
    }
    // The counts are running totals, so a test takes them before and after a call and compares the
    // difference.
    std::vector<uint32_t> redraws() const {
        std::vector<uint32_t> n;
        for (const element_listener* readout : {&xy_, &wh_, &tl_, &br_})
            n.push_back(uint32_t(readout->heard().redraw_requests));
        return n;
    }
    saved_globals kept_{current_tool_kind};
    element_listener xy_{372}, wh_{373}, tl_{374}, br_{375};
};

bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(ToolInfoFields, EachFamilyFillsTheReadoutsOnlyWithItsOwnToolKinds) {
    using update = void (*)(int32_t, int32_t, bool);
    struct family {
        const char* what;
        update fn;
        std::vector<int16_t> kinds;
    } families[] = {
        {"layer tools",
         update_info_for_layer_tools,
         {tool_kind_layer_adjuster, tool_kind_shape_mover, tool_kind_shape_mover_second}},
        {"selection tools",
         update_info_for_selection_tools,
         {tool_kind_rectangular_selection, tool_kind_oval_selection, tool_kind_crop,
          tool_kind_selection_adjuster}},
    };
    // The negative top checks that the sign survives being packed into a half word.
    const Rect wanted{-5, 7, 120, 300};
    const int32_t top_left = info_point_word(Point{wanted.top, wanted.left});
    const int32_t bottom_right = info_point_word(Point{wanted.bottom, wanted.right});
    for (const family& f : families) {
        // Every kind from 0 to 28 is tried with both functions, so a kind of one family must also
        // leave the other's function without effect.
        for (int16_t kind = 0; kind <= 28; ++kind) {
            current_tool_kind = kind;
            // Puts a different rectangle in place, as the one taken for an earlier kind would
            // otherwise still match. The counts are read after this, which keeps any redraw it
            // causes out of the difference.
            set_info_rect(info_point_word(Point{1, 2}), info_point_word(Point{3, 4}));
            const std::vector<uint32_t> before = redraws();
            f.fn(top_left, bottom_right, true);
            const bool its_own = std::count(f.kinds.begin(), f.kinds.end(), kind) != 0;
            EXPECT_EQ(same(info_rect(), wanted), its_own) << f.what << " kind " << kind;
            const std::vector<uint32_t> after = redraws();
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_EQ(after[i] - before[i], its_own ? 1u : 0u)
                    << f.what << " kind " << kind << " readout " << i;
        }
    }
}

TEST_F(ToolInfoFields, WordsCarryVInTheLowHalfAndHInTheHighHalf) {
    current_tool_kind = tool_kind_layer_adjuster;
    // The second word splits into 0xFFFE, which is -2 as a signed half, for right, and 0x0102,
    // which is 258, for bottom.
    update_info_for_layer_tools(0x00070005, static_cast<int32_t>(0xFFFE0102u), false);
    const Rect r = info_rect();
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.bottom, 0x0102);
    EXPECT_EQ(r.right, -2);
    int32_t a = 0, b = 0;
    // Reading the rectangle back must pack the same two words, negative half included.
    get_info_rect(&a, &b);
    EXPECT_EQ(a, 0x00070005);
    EXPECT_EQ(b, static_cast<int32_t>(0xFFFE0102u));
    // (0, 0) is the empty rectangle.
    update_info_for_layer_tools(0, 0, false);
    EXPECT_TRUE(same(info_rect(), Rect{0, 0, 0, 0}));
}

} // namespace
