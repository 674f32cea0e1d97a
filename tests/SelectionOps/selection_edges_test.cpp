// Select > Widen, Contract, Smooth and Border Selection: the coverage grown and shrunk by a disc, rounded
// by closing then opening, or cut to a band across its edge, on a table of probes; on a document, a
// rectangle selection changed so, its path replaced by the traced outline (the selection is still made
// of paths), one undo step that puts the mask and the path back, recorded as "frisket_selection".
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/frisket_script_commands.h"
#include "SelectionOps/selection_edges.h"
#include "Selections/frisket.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_services.h"
#include "support/script_canvas.h"
#include "support/undo_lists.h"

namespace selection_edges_test {

constexpr int32_t kWidth = 40, kHeight = 30;

// A rectangle of x 10..29, y 10..19 selected.
std::vector<uint8_t> rectangle() {
    std::vector<uint8_t> c(size_t(kWidth) * kHeight, 0);
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 10; x < 30; ++x)
            c[size_t(y) * kWidth + x] = 255;
    return c;
}

TEST(SelectionEdges, TheCoverageChangesByTheRadius) {
    struct probe {
        int32_t x, y;
        bool selected;
    };
    struct row {
        const char* what;
        selection_edge op;
        int32_t radius;
        std::vector<probe> probes;
    } const rows[] = {
        {"widen 3: three pixels out, the corners round",
         selection_edge::widen,
         3,
         {{7, 15, true}, {6, 15, false}, {32, 15, true}, {33, 15, false}, {8, 8, true}, {7, 7, false}}},
        {"contract 3: three pixels in",
         selection_edge::contract,
         3,
         {{12, 15, false}, {13, 15, true}, {26, 15, true}, {27, 15, false}, {20, 12, false}, {20, 13, true}}},
        {"border 4: two pixels each side of the edge",
         selection_edge::border,
         4,
         {{8, 15, true}, {7, 15, false}, {11, 15, true}, {12, 15, false}, {20, 15, false}, {20, 9, true}}},
        {"smooth 3: the corners round, the sides stay",
         selection_edge::smooth,
         3,
         {{10, 10, false}, {10, 15, true}, {20, 10, true}, {29, 19, false}, {20, 15, true}, {9, 15, false}}},
        {"contract past the middle: nothing left", selection_edge::contract, 6, {{20, 15, false}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<uint8_t> out = change_coverage_edge(rectangle(), kWidth, kHeight, r.op, r.radius);
        ASSERT_EQ(out.size(), rectangle().size());
        for (const probe& p : r.probes)
            EXPECT_EQ(out[size_t(p.y) * kWidth + p.x] >= 128, p.selected) << p.x << "," << p.y;
    }
}

class SelectionEdgesOnADocument : public script_canvas_test {
  protected:
    SelectionEdgesOnADocument() : script_canvas_test("selection_edges", 60, 80) {}
    void TearDown() override {
        discard_undo_lists(doc_);
        free_frisket_list(&doc_->friskets);
        script_canvas_test::TearDown();
    }
    bool selected_at(int x, int y) {
        uint32_t p = 0;
        slot_database(doc_->image_plane)->pb_get(short(y), short(x), 1, &p);
        return (p >> 24) < 128;
    }
    std::vector<bool> mask() {
        std::vector<bool> out;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                out.push_back(selected_at(x, y));
        return out;
    }
};

TEST_F(SelectionEdgesOnADocument, ARectangleSelectionWidensAsOneUndoStepAndStaysMadeOfPaths) {
    const Rect r{20, 20, 40, 60};
    ASSERT_TRUE(make_rectangle_selection(&r, 0, true));
    const std::vector<bool> before = mask();
    ASSERT_TRUE(selected_at(20, 20));
    ASSERT_FALSE(selected_at(17, 30));
    const int16_t recorded = scripts_.recorded([&] { ASSERT_TRUE(change_selection_edge(doc_, selection_edge::widen, 4)); });
    EXPECT_TRUE(selected_at(17, 30)) << "three pixels left of the old edge";
    EXPECT_FALSE(selected_at(14, 30));
    EXPECT_TRUE(selected_at(63, 30));
    EXPECT_TRUE(selected_at(40, 16));
    EXPECT_TRUE(selected_at(40, 30)) << "the inside stays";
    EXPECT_TRUE(has_selected_friskets(doc_)) << "the selection is still made of paths";
    EXPECT_EQ(doc_->selection_is_rect, 0);
    const std::vector<uint8_t> token = scripts_.bytes_of(recorded);
    ASSERT_GE(token.size(), 2u);
    EXPECT_EQ(token[1], kFrisketSelectionCommand) << "recorded as the selection of its paths";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(mask(), before) << "one undo puts the selection back";

    // Contracting the rectangle by more than half its height leaves nothing selected.
    ASSERT_TRUE(change_selection_edge(doc_, selection_edge::contract, 12));
    EXPECT_FALSE(selected_at(40, 30));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(mask(), before);
}

} // namespace selection_edges_test
