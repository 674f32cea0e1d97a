// The clone's copy: the source's composite, its visible layers over its pixels, with every pixel
// unselected, block by block across edges that cut the last blocks short; a block that memory refuses
// halves its side.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Effects/clone_commands.h"
#include "Pictures/layer_compositing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/painted_document.h"
#include "support/script_canvas.h"

namespace clone_copy_test {

uint32_t gradient(int x, int y) {
    return uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
}
// Half covered where x + y is even, bare elsewhere.
uint32_t half_covered(int x, int y) {
    return ((x + y) % 2 ? 0xFF000000u : 0x80000000u) | 0x0020C040u;
}

// 300 rows and 500 columns: the blocks of 240 end at columns 239, 479 and 499, rows 239 and 299.
class CloneCopy : public script_canvas_test {
  protected:
    CloneCopy() : script_canvas_test("clone_copy", 300, 500) {}
};

TEST_F(CloneCopy, TheCloneIsTheCompositeWithEveryPixelUnselected) {
    std::vector<uint32_t> row(500);
    for (int16_t y = 0; y < 300; ++y) {
        for (int x = 0; x < 500; ++x)
            row[size_t(x)] = gradient(x, y) | (x < 100 ? 0u : 0xFF000000u); // a selected band too
        slot_database(doc_->image_plane)->pb_put(y, 0, 500, row.data());
    }
    picture* layer = nullptr;
    painted_document::add_layer(doc_, Rect{200, 230, 260, 490}, half_covered, layer);
    canvas* clone = new_canvas(300, 500, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(copy_composite_into_clone(clone, doc_));
    // The oracle: the whole picture composited at once, as the window shows it. The compositor's dither
    // runs from the start of each run it blends, so a half-covered pixel may lie one level off in a
    // channel when it is blended in a block of its own; everything else is exact.
    std::vector<uint32_t> whole(size_t(300) * 500);
    const Rect all{0, 0, 300, 500};
    reset_composite_cache();
    composite_canvas_rect(doc_, whole.data(), 300, 500, &all);
    size_t wrong = 0;
    auto near = [](uint32_t a, uint32_t b, int by) {
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > by) return false;
        return true;
    };
    for (int16_t y = 0; y < 300; ++y) {
        slot_database(clone->image_plane)->pb_get(y, 0, 500, row.data());
        for (int16_t x = 0; x < 500; ++x) {
            const uint32_t want = 0xFF000000u | (whole[size_t(y) * 500 + size_t(x)] & 0x00FFFFFF);
            const bool blended = y >= 200 && y < 260 && x >= 230 && x < 490 && (x + y) % 2 == 0;
            const uint32_t got = row[size_t(x)];
            const bool right = (got >> 24) == 0xFF && near(got, want, blended ? 1 : 0);
            if (!right && wrong++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": " << got << " for " << want;
        }
    }
    EXPECT_EQ(wrong, 0u);
    // Outside the layer, and where it is bare, the clone holds the source's own colour.
    slot_database(clone->image_plane)->pb_get(250, 0, 500, row.data());
    EXPECT_EQ(row[10], 0xFF000000u | gradient(10, 250));
    EXPECT_EQ(row[231], 0xFF000000u | gradient(231, 250)) << "odd x + y: bare";
    EXPECT_NE(row[232] & 0xFFFFFF, gradient(232, 250)) << "even x + y: half covered";
    // A clone smaller than its source takes nothing.
    canvas* small = new_canvas(300, 499, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(copy_composite_into_clone(small, doc_));
    dispose_picture(small);
    dispose_picture(clone);
}

TEST(CloneBlock, HalvesItsSideWhenMemoryIsShort) {
    struct row {
        int32_t refused; // the allocation refused, counting from 1; 0: none
        int16_t side;
    } rows[] = {{0, 240}, {1, 120}};
    for (const row& r : rows) {
        int16_t side = 240;
        set_memory_fail_countdown(r.refused);
        uint32_t* block = alloc_clone_block_buffer(&side);
        set_memory_fail_countdown(0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(side, r.side) << r.refused;
        free_ptr(reinterpret_cast<Ptr>(block));
    }
}

} // namespace clone_copy_test
