// Pixel, column, mask and rectangle runs, runs changed in place, extended reads and the scanline
// iterator.
#include "rip_test_support.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace riptest {
namespace {

class PixelRunsTest : public RipTest {};

// Every pixel of the run, where it lies inside the cells, becomes its value xor flip.
void flip_in_place(IPictureDatabase* db, short v, short h, short count, uint32_t flip) {
    // The lambda captures nothing, so flip reaches it through the context pointer. That pointer is
    // the address of this function's own parameter and is good only until flip_in_place returns.
    db->pb_change_in_place(
        v, h, count,
        [](void* context, uint32_t* pixels, int, int n) {
            const uint32_t bits = *static_cast<uint32_t*>(context);
            for (int i = 0; i < n; ++i)
                pixels[i] ^= bits;
        },
        &flip);
}

// One run along either axis: the row test takes h as the first column, the column test takes it as
// the first row.
struct RunCase {
    short h, count;
};

// Runs that start and end on either side of tile edges.
const RunCase kRowRuns[] = {{0, 1},   {0, 240},   {239, 1}, {239, 2}, {239, 242},
                            {1, 479}, {100, 620}, {0, 720}, {719, 1}};

TEST_F(PixelRunsTest, RowRunsRoundTripAcrossTileEdges) {
    // Three tiles across and two down. Row 250 is the eleventh row of the second tile row, so the
    // first tile row stays constant for the checks after the loop.
    IPictureDatabase* db = make_db(720, 480, 0x42u);
    for (const RunCase& c : kRowRuns) {
        // The output has one element more than the run. It starts as 0xDEAD and shows whether a
        // read wrote past its count.
        std::vector<uint32_t> in(static_cast<size_t>(c.count)),
            out(static_cast<size_t>(c.count) + 1, 0xDEADu);
        // The start of the run is the seed, so where two runs with different starts overlap, the
        // later one writes different values and stale pixels are noticed.
        for (int i = 0; i < c.count; ++i)
            in[static_cast<size_t>(i)] = pattern(250, c.h + i, c.h);
        db->pb_put(250, c.h, c.count, in.data());
        db->pb_get(250, c.h, c.count, out.data());
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)], in[static_cast<size_t>(i)]) << c.h << "+" << i;
        EXPECT_EQ(out[static_cast<size_t>(c.count)], 0xDEADu);
        // Changed in place, then back: the run reads flipped between, and the same after.
        flip_in_place(db, 250, c.h, c.count, 0x0F0F0F0Fu);
        db->pb_get(250, c.h, c.count, out.data());
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)], in[static_cast<size_t>(i)] ^ 0x0F0F0F0Fu)
                << c.h << "+" << i;
        // Xor with the same bits twice restores the row, so the next case starts from what pb_put
        // stored.
        flip_in_place(db, 250, c.h, c.count, 0x0F0F0F0Fu);
    }
    // A constant row changed in place: its cells take the change, the rest keep the constant.
    std::vector<uint32_t> constant(720, 0);
    // Columns 100 to 599 touch all three tiles of row 10, none of them loaded so far. Each pixel
    // becomes 0x42 xor 0x100, which is 0x142.
    flip_in_place(db, 10, 100, 500, 0x100u);
    db->pb_get(10, 0, 720, constant.data());
    for (int h = 0; h < 720; ++h)
        ASSERT_EQ(constant[static_cast<size_t>(h)], h >= 100 && h < 600 ? 0x142u : 0x42u) << h;
    db->pb_get(11, 0, 720, constant.data());
    EXPECT_EQ(std::count(constant.begin(), constant.end(), 0x42u), 720) << "the row below keeps the constant";
    std::vector<uint32_t> row(720);
    // Row 249 shares its tiles with row 250. Those tiles were made from constant cells, so their
    // unwritten pixels must have been filled with the constant.
    db->pb_get(249, 0, 720, row.data());
    for (uint32_t value : row)
        EXPECT_EQ(value, 0x42u);
}

TEST_F(PixelRunsTest, ColumnRunsRoundTripAcrossTileEdges) {
    // The axes are swapped against the row test: 480 wide and 720 high, so the same runs cross the
    // same tile edges downwards. Column 241 is the second column of the second tile column.
    IPictureDatabase* db = make_db(480, 720, 0x42u);
    for (const RunCase& c : kRowRuns) {
        std::vector<uint32_t> in(static_cast<size_t>(c.count)), out(static_cast<size_t>(c.count), 0);
        for (int i = 0; i < c.count; ++i)
            in[static_cast<size_t>(i)] = pattern(c.h + i, 241, c.count);
        db->pb_put_column(c.h, 241, c.count, in.data());
        db->pb_get_column(c.h, 241, c.count, out.data());
        EXPECT_EQ(out, in) << c.h;
        // Single-pixel reads confirm that the values went to rows c.h onwards of column 241, which
        // a matching pair of column calls could not show alone.
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(db->GetPixel(static_cast<short>(c.h + i), 241), in[static_cast<size_t>(i)]);
    }
    // Column 240 is the left neighbour in the same tile and must still hold the constant.
    EXPECT_EQ(db->GetPixel(0, 240), 0x42u);
}

TEST_F(PixelRunsTest, ReadingAConstantCellKeepsItConstantWritingDoesNot) {
    IPictureDatabase* db = make_db(480, 240, 0x99u);
    std::vector<uint32_t> row(480, 0);
    // The read spans both cells. It fills the buffer from the constant and leaves the cells
    // without a tile.
    db->pb_get(5, 0, 480, row.data());
    EXPECT_EQ(row[0], 0x99u);
    EXPECT_EQ(row[479], 0x99u);
    EXPECT_TRUE(db->GetTileControl(0)->IsConstant());
    EXPECT_EQ(db->GetTileControl(0)->GetTile(), nullptr);
    // The value written is the 0x99 just read, so the cell stops being constant because it was
    // written to, not because its content differs. Column 10 lies in cell 0, and cell 1 stays as
    // it was.
    db->pb_put(5, 10, 1, row.data());
    EXPECT_FALSE(db->GetTileControl(0)->IsConstant());
    EXPECT_TRUE(db->GetTileControl(1)->IsConstant());
    // A run of length zero is accepted. There is nothing to compare; the call just has to return.
    db->pb_get(5, 0, 0, row.data());
}

TEST_F(PixelRunsTest, ExtendedReadsGiveTheConstantOutsideTheGrid) {
    IPictureDatabase* db = make_db(240, 240, 0xC0u);
    fill_pattern(db, 240, 240, 3);
    std::vector<uint32_t> out(10, 0);
    // The run covers columns -5 to 4: five constants first, then the pixels of columns 0 to 4 from
    // out[5] on.
    db->pb_get_extended(7, -5, 10, out.data());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], 0xC0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[static_cast<size_t>(5 + i)], pattern(7, i, 3));
    db->pb_get_extended(-1, 0, 10, out.data());
    for (uint32_t v : out)
        EXPECT_EQ(v, 0xC0u);
    // Columns 235 to 244: out[4] is column 239, the last one inside, and out[5] is column 240, the
    // first one outside.
    db->pb_get_extended(7, 235, 10, out.data());
    EXPECT_EQ(out[4], pattern(7, 239, 3));
    EXPECT_EQ(out[5], 0xC0u);
    db->pb_get_extended(240, 0, 10, out.data());
    EXPECT_EQ(out[0], 0xC0u);

    // Here the run goes down column 4 from row -3, so out[2] is row -1 and out[3] is row 0.
    db->pb_get_column_extended(-3, 4, 10, out.data());
    EXPECT_EQ(out[2], 0xC0u);
    EXPECT_EQ(out[3], pattern(0, 4, 3));
    // Rows 236 to 245: the grid ends after out[3], which is row 239.
    db->pb_get_column_extended(236, 4, 10, out.data());
    EXPECT_EQ(out[3], pattern(239, 4, 3));
    EXPECT_EQ(out[4], 0xC0u);
}

// Runs a caller did not clip to the picture: every plain run keeps to the database's cells, reading the
// constant outside them (as the extended reads do) and writing only inside, whether the run's row or
// column lies off the cells or the run reaches past an edge by less or more than a tile.
TEST_F(PixelRunsTest, RunsOffTheCellsReadTheConstantAndWriteNothingThere) {
    constexpr uint32_t kConstant = 0xC0u;
    // line is the row of a row run and the column of a column run; start and count go along the
    // run. Each case is used both ways on one picture.
    struct run {
        const char* name;
        short line, start, count;
    };
    const run runs[] = {
        {"before the first line", -1, 0, 10},
        {"after the last line", 480, 0, 10},
        {"far before the first line", -700, 3, 5},
        {"into the start", 7, -5, 10},
        {"past the end", 7, 235, 10},
        {"across both ends", 7, -300, 1000},
        {"wholly before", 7, -600, 500},
        {"wholly after", 7, 500, 300},
    };
    // pb_combine hands the procedure the caller's buffer as dst and the picture's pixels as src,
    // so a plain copy makes it behave like pb_get.
    const auto copy = [](uint32_t* dst, uint32_t* src, short n) { std::copy(src, src + n, dst); };
    for (const run& r : runs) {
        SCOPED_TRACE(r.name);
        // Every case gets a new picture, because the writes below would otherwise show up in the
        // next case's reads.
        IPictureDatabase* db = make_db(240, 480, kConstant);
        fill_pattern(db, 240, 480, 3);
        const size_t n = size_t(r.count);
        // The buffers start at 1, so an element the call leaves out does not pass for the constant
        // 0xC0.
        std::vector<uint32_t> want(n), got(n, 1), column(n, 1);
        // Rows run along h of a 240-wide picture, columns along v of a 480-high one.
        db->pb_get_extended(r.line, r.start, r.count, want.data());
        db->pb_get(r.line, r.start, r.count, got.data());
        EXPECT_EQ(got, want) << "row";
        // Cleared first, since got already equals want from the plain read and would hide a
        // combine that did nothing.
        std::fill(got.begin(), got.end(), 0u);
        db->pb_combine(r.line, r.start, r.count, got.data(), copy);
        EXPECT_EQ(got, want) << "combined row";
        db->pb_get_column_extended(r.start, r.line, r.count, want.data());
        db->pb_get_column(r.start, r.line, r.count, column.data());
        EXPECT_EQ(column, want) << "column";

        std::vector<uint32_t> before(240 * 480), after(240 * 480), written(n, 0x5Au);
        // The rectangle is given as top, left, bottom, right: 480 rows of 240 columns.
        Rect all{0, 0, 480, 240};
        db->pb_get_rect(&all, before.data());
        // The row and the column are both written before the picture is read back. They may cross,
        // which does no harm as both write 0x5A.
        db->pb_put(r.line, r.start, r.count, written.data());
        db->pb_put_column(r.start, r.line, r.count, written.data());
        db->pb_get_rect(&all, after.data());
        for (int v = 0; v < 480; ++v)
            for (int h = 0; h < 240; ++h) {
                const bool in_row = v == r.line && h >= r.start && h < r.start + r.count;
                const bool in_column = h == r.line && v >= r.start && v < r.start + r.count;
                const uint32_t expected = in_row || in_column ? 0x5Au : before[size_t(v) * 240 + size_t(h)];
                ASSERT_EQ(after[size_t(v) * 240 + size_t(h)], expected) << v << "," << h;
            }
        // A run changed in place changes only the pixels inside the cells.
        flip_in_place(db, r.line, r.start, r.count, 0x5Au);
        // before is reused here for the picture after the flip, and after holds the state it is
        // compared with. Pixels of the row just written go from 0x5A to 0, and the column run
        // keeps its 0x5A elsewhere.
        db->pb_get_rect(&all, before.data());
        for (int v = 0; v < 480; ++v)
            for (int h = 0; h < 240; ++h) {
                const bool in_row = v == r.line && h >= r.start && h < r.start + r.count;
                const uint32_t was = after[size_t(v) * 240 + size_t(h)];
                ASSERT_EQ(before[size_t(v) * 240 + size_t(h)], in_row ? was ^ 0x5Au : was) << v << "," << h;
            }
    }
    // Single pixels and mask bytes off the cells read the constant too.
    IPictureDatabase* db = make_db(240, 480, kConstant);
    // Mask positions count bytes, four to a pixel, so a 240-wide picture ends at mask byte 960.
    // The matching pixel edge, column 240, is checked after the loop.
    const std::pair<short, short> off[] = {{-1, 0},  {0, -1},          {480, 0},
                                           {0, 960}, {-32768, -32768}, {32767, 32767}};
    for (const auto& [v, h] : off) {
        if (h != 960) EXPECT_EQ(db->GetPixel(v, h), kConstant) << v << "," << h;
        // A mask pixel comes back in the top byte: the constant's low byte 0xC0 gives 0xC0000000.
        EXPECT_EQ(db->GetMaskPixel(v, h), kConstant << 24) << v << "," << h;
    }
    EXPECT_EQ(db->GetPixel(0, 240), kConstant);
}

TEST_F(PixelRunsTest, MergedWritesChangeOnlyTheirBits) {
    IPictureDatabase* db = make_db(240, 240, 0x11223344u);
    uint32_t value = 0xAABBCCDDu;
    // The alpha write replaces just the top byte, 0x11 by 0xAA.
    db->pb_put_alpha(0, 0, 1, &value);
    EXPECT_EQ(db->GetPixel(0, 0), 0xAA223344u);
    // The nomask write replaces the lower three bytes and keeps the top one, which is 0xAA from
    // the write before.
    db->pb_put_nomask(0, 0, 1, &value);
    EXPECT_EQ(db->GetPixel(0, 0), 0xAABBCCDDu);
    value = 0x01020304u;
    // The neighbouring pixel still has the constant's top byte, so 0x01020304 is stored as
    // 0x11020304: the 0x01 is dropped.
    db->pb_put_nomask(0, 1, 1, &value);
    EXPECT_EQ(db->GetPixel(0, 1), 0x11020304u);
}

TEST_F(PixelRunsTest, MaskRunsUseTheChosenByte) {
    // 2000 mask bytes across: 500 words, two tiles of 960 bytes and part of a third.
    IPictureDatabase* mask = make_db(500, 300, 0u);
    std::vector<uint32_t> in(1100), out(1100, 0x00ABCDEFu);
    // The values repeat every 251 bytes, which does not divide the 960 bytes of a tile row, so a
    // run shifted by a whole tile would not match.
    for (int i = 0; i < 1100; ++i)
        in[static_cast<size_t>(i)] = static_cast<uint32_t>(i % 251) << 24;
    // Bytes 900 to 1999 of row 260 cross the tile edges at 960 and 1920 and end on the last byte
    // of the row. The 3 picks the top byte of each buffer word.
    mask->pb_put_mask(260, 900, 1100, in.data(), 3, false);
    // Read back inverted, a stored 5 comes out as 250. The lower three bytes of each output word
    // must keep what the caller had there.
    mask->pb_get_mask(260, 900, 1100, out.data(), 3, true);
    for (int i = 0; i < 1100; ++i) {
        ASSERT_EQ(out[static_cast<size_t>(i)] >> 24, 255u - static_cast<uint32_t>(i % 251)) << i;
        ASSERT_EQ(out[static_cast<size_t>(i)] & 0x00FFFFFFu, 0x00ABCDEFu);
    }
    EXPECT_EQ(mask->GetMaskPixel(260, 905), 5u << 24);

    std::vector<uint8_t> packed(1100, 0);
    mask->pb_get_mask_packed(260, 900, 1100, packed.data(), false);
    // Packed element 1000 is mask byte 1900; 1000 - 3 * 251 leaves 247.
    EXPECT_EQ(packed[1000], 1000 % 251);
    std::vector<uint8_t> ones(10, 0x5A);
    // Bytes 955 to 964 straddle the tile edge at 960, and the check reads the last of them, in the
    // second tile.
    mask->pb_put_mask_packed(0, 955, 10, ones.data());
    EXPECT_EQ(mask->GetMaskPixel(0, 964), 0x5Au << 24);

    std::vector<uint32_t> col(300, 0), back(300, 0xFFFFFFFFu);
    for (int i = 0; i < 300; ++i)
        col[static_cast<size_t>(i)] = static_cast<uint32_t>(i & 0xFF);
    // Mask byte 1500 is the low byte of pixel 375. The 300 rows cross the tile edge at row 240,
    // and byte 0 of each buffer word carries the value.
    mask->pb_put_mask_column(0, 1500, 300, col.data(), 0);
    mask->pb_get_mask_column(0, 1500, 300, back.data(), 0);
    // The upper three bytes stay 0xFF as they were set, and the low byte counts up, starting again
    // at 0 in row 256.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(back[static_cast<size_t>(i)], 0xFFFFFF00u | (i & 0xFF));

    // Constant mask cells answer with their low byte, inverted on request.
    IPictureDatabase* full = make_db(250, 10, 0xFFFFFFFFu);
    std::vector<uint32_t> m(4, 0x00123456u);
    // The cell's byte 0xFF inverted is 0, and it goes into byte 3, so the word reads 0x00123456
    // with its lower bytes kept.
    full->pb_get_mask(0, 0, 4, m.data(), 3, true);
    EXPECT_EQ(m[0], 0x00123456u);
}

TEST_F(PixelRunsTest, MaskPixelOfAConstantCellTakesItsByte) {
    // Mask bytes run from the low end of the word, so 0x00FF00FF gives 0xFF, 0, 0xFF, 0 at
    // positions 0 to 3.
    IPictureDatabase* mask = make_db(240, 240, 0x00FF00FFu);
    EXPECT_EQ(mask->GetMaskPixel(3, 0), 0xFF000000u);
    EXPECT_EQ(mask->GetMaskPixel(3, 1), 0u);
    EXPECT_EQ(mask->GetMaskPixel(3, 2), 0xFF000000u);
    EXPECT_EQ(mask->GetMaskPixel(3, 3), 0u);
}

TEST_F(PixelRunsTest, RectanglesAreClippedToTheGrid) {
    IPictureDatabase* db = make_db(480, 480, 1u);
    Rect rect{-10, 230, 20, 500}; // 30 rows of 270, partly outside
    std::vector<uint32_t> in(30 * 270), out(30 * 270, 0xEEu);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<uint32_t>(i + 100);
    // The buffer is laid out for the whole rectangle, not the clipped part, so index 10 * 270 is
    // row 0, column 230. Index 29 * 270 + 249 is row 19, column 479, the last pixel inside.
    db->pb_put_rect(&rect, in.data());
    db->pb_get_rect(&rect, out.data());
    EXPECT_EQ(out[0], 0xEEu); // row -10 lies outside
    EXPECT_EQ(out[10 * 270 + 0], in[10 * 270 + 0]);
    EXPECT_EQ(out[29 * 270 + 249], in[29 * 270 + 249]);
    EXPECT_EQ(out[29 * 270 + 250], 0xEEu); // column 480 lies outside
    EXPECT_EQ(db->GetPixel(0, 230), in[10 * 270]);
    EXPECT_EQ(db->GetPixel(19, 479), in[29 * 270 + 249]);
    Rect outside{500, 500, 600, 600};
    // A rectangle wholly outside must leave the buffer alone: it spans 10,000 pixels and the
    // buffer holds 8,100.
    db->pb_get_rect(&outside, out.data());
}

TEST_F(PixelRunsTest, ScanlineSegmentsCoverTheRunAndHoldTheirTiles) {
    IPictureDatabase* db = make_db(480, 240, 0xB0u);
    // The pattern goes into the first cell alone, so the second is still constant when the
    // scanline is asked for.
    fill_pattern(db, 240, 240, 8);
    std::vector<uint32_t> fill(700);
    {
        // The iterator holds the locks on the tiles it points into. This block ends its life so
        // that the release can be checked below.
        ScanLineIter it;
        db->pb_get_scanline(3, -20, 700, fill.data(), it);
        // Lead from the fill buffer, a tile, a constant cell loaded as an ordinary tile, the trail.
        ASSERT_EQ(it.seg_count, 4);
        EXPECT_EQ(it.seg_index, 0);
        EXPECT_EQ(it.read_ptr, fill.data());
        std::vector<uint32_t> walked;
        // This is how a caller walks the run: read until read_ptr meets seg_limit, then take both
        // from the next segment. The limit is tested after the read, so a segment may not be
        // empty.
        for (;;) {
            walked.push_back(*it.read_ptr++);
            if (it.read_ptr == it.seg_limit) {
                if (++it.seg_index >= it.seg_count) break;
                it.read_ptr = it.seg_begin[it.seg_index];
                it.seg_limit = it.seg_end[it.seg_index];
            }
        }
        // The run covers columns -20 to 679: 20 from the fill buffer, 240 from each of the two
        // tiles and 200 from the fill buffer again.
        ASSERT_EQ(walked.size(), 700u);
        EXPECT_EQ(walked[19], 0xB0u);
        EXPECT_EQ(walked[20], pattern(3, 0, 8));
        EXPECT_EQ(walked[259], pattern(3, 239, 8));
        EXPECT_EQ(walked[260], 0xB0u);
        EXPECT_EQ(walked[699], 0xB0u);
        // A scanline gives pointers into tile memory, so the constant cell had to get a real tile.
        // pb_get, by contrast, leaves such a cell constant.
        EXPECT_FALSE(db->GetTileControl(1)->IsConstant());
        EXPECT_TRUE(db->GetTileControl(0)->GetTile()->tile_flags & tf_locked);
        EXPECT_TRUE(db->GetTileControl(1)->GetTile()->tile_flags & tf_locked);
    }
    EXPECT_FALSE(db->GetTileControl(0)->GetTile()->tile_flags & tf_locked);
    EXPECT_FALSE(db->GetTileControl(1)->GetTile()->tile_flags & tf_locked);
}

TEST_F(PixelRunsTest, ScanlineLeftOfTheGridIsOneFillSegment) {
    IPictureDatabase* db = make_db(240, 240, 0xB1u);
    std::vector<uint32_t> fill(30, 0);
    ScanLineIter it;
    // Columns -100 to -71 never reach the grid, so no tile is involved and the segment is exactly
    // the 30 words of the buffer.
    db->pb_get_scanline(0, -100, 30, fill.data(), it);
    EXPECT_EQ(it.seg_count, 1);
    EXPECT_EQ(it.seg_index, 0);
    EXPECT_EQ(it.read_ptr, fill.data());
    EXPECT_EQ(it.seg_limit, fill.data() + 30);
    EXPECT_EQ(fill[29], 0xB1u);
    // Reuse: below the grid the whole run comes from the fill buffer too.
    db->pb_get_scanline(300, 0, 30, fill.data(), it);
    EXPECT_EQ(it.seg_count, 1);
    EXPECT_EQ(it.seg_end[0], fill.data() + 30);
}

TEST_F(PixelRunsTest, LongScanlineUsesHeapSegments) {
    IPictureDatabase* db = make_db(32000, 240, 0u);
    std::vector<uint32_t> fill(32000);
    ScanLineIter it;
    // 133 whole cells cover 31,920 pixels and the last 80 lie in one more, hence 134 segments.
    db->pb_get_scanline(0, 0, 32000, fill.data(), it);
    EXPECT_TRUE(it.on_heap);
    EXPECT_EQ(it.seg_count, 134);
    // The same iterator can go from a long run to a short one: 100 pixels lie inside the first
    // cell and give one segment.
    db->pb_get_scanline(0, 0, 100, fill.data(), it);
    EXPECT_EQ(it.seg_count, 1);
}

} // namespace
} // namespace riptest
