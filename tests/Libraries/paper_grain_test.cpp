// The paper grain: the buffer built from a paper with its adjustments, row fetches with the layer's and
// the grain's origin, inversion, statistics, damaged papers refused, and the per-paper adjustments kept
// in the preferences file over a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <unistd.h>
#include <vector>

#include "Controls/alerts.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "PlugIns/suite_plugins.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/damaged_bytes.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

namespace {

// A paper whose cell (y, x) is cell(y, x).
template <typename F> Handle paper_of(int16_t width, int16_t height, F cell) {
    // Each cell's value is cut to its low byte, so a callback may return more than 255: 298 is
    // stored as 42.
    Handle h = new_paper_record(width, height);
    // The cells follow the header row by row, one byte each and without padding: cell (1, 2) of a
    // paper 10 wide is byte 12 behind the header. The padding that the grain buffer has is not
    // part of a record.
    auto* cells = reinterpret_cast<uint8_t*>(*h) + kPaperHeaderBytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cells[y * width + x] = uint8_t(cell(y, x));
    return h;
}

// The grain is one global that all readers share, so each test starts from an empty one without a
// layer origin, and the grain found before the test is put back after it.
class PaperGrain : public ::testing::Test {
  protected:
    void SetUp() override {
        // The global is kept before it is overwritten, since the assignment below drops its buffer
        // handle without freeing it.
        kept_.keep(current_paper_grain);
        current_paper_grain = paper_grain{};
        // The setter returns the procedure it replaces, which TearDown installs again. With none
        // set, rows are fetched without a layer's offset.
        kept_origin_ = set_grain_layer_origin_proc(nullptr);
        set_alerts_silenced(true);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("paper_grain_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        set_grain_layer_origin_proc(kept_origin_);
        // The test's own buffer has to go before the kept grain returns; afterwards its handle
        // would be overwritten and lost.
        free_handle(current_paper_grain.buffer);
        kept_.put_back();
        set_alerts_silenced(false);
        std::filesystem::remove_all(dir_);
    }
    // Builds the grain from a paper of the given cells; the record is freed.
    template <typename F> bool make(int16_t width, int16_t height, F cell) {
        // The record is freed before any row is read, so the tests that use this also rely on the
        // grain holding its own copy of the cells.
        Handle h = paper_of(width, height, cell);
        const bool made = make_grain_from_record(h, false);
        free_handle(h);
        return made;
    }
    std::vector<uint8_t> row(int16_t y, int16_t x, int16_t n) {
        // The filler 0xEE differs from the zeros that an empty grain must give, so bytes that a
        // fetch leaves unwritten are noticed.
        std::vector<uint8_t> out(size_t(n), 0xEE);
        get_grain_row(y, x, n, out.data());
        return out;
    }
    // Runs the action and returns the number of the message it showed, for comparison with the
    // expected one. The strings file it needs lies in the test folder and goes with it.
    int shown_by(const std::function<void()>& run) {
        return numbered_messages::shown_by((dir_ / "strings.rsrc").string(), run);
    }
    std::filesystem::path dir_;
    saved_globals kept_;
    grain_layer_origin_proc kept_origin_ = nullptr;
};

TEST_F(PaperGrain, RowsArePaddedWithTheirOwnStart) {
    struct {
        // The expected strides are the larger of 300 and width + 240: a width of 60 gives 300, 61
        // gives 301 and 100 gives 340.
        int16_t width, stride;
    } rows[] = {{1, 300}, {10, 300}, {59, 300}, {60, 300}, {61, 301}, {100, 340}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        ASSERT_TRUE(make(r.width, 3, [](int y, int x) { return y * 50 + x; }));
        EXPECT_EQ(current_paper_grain.stride, r.stride);
        const auto* b = reinterpret_cast<const uint8_t*>(*current_paper_grain.buffer);
        // The loop runs over the whole stride, not just the width: in a paper 10 wide, byte 10 of
        // a row must repeat cell 0 and byte 299 cell 9.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < r.stride; ++x)
                ASSERT_EQ(b[y * r.stride + x], uint8_t(y * 50 + x % r.width)) << y << "," << x;
    }
}

TEST_F(PaperGrain, RowFetchesMoveByTheLayerAndTheGrainOrigin) {
    // A cell's value spells its place, so a wrong fetch shows where it read: 75 is row 7, column
    // 5.
    ASSERT_TRUE(make(10, 8, [](int y, int x) { return y * 10 + x; }));
    // These are static because the procedure is a plain function pointer, and a lambda converts to
    // one only if it captures nothing.
    static int16_t layer_row = 0, layer_column = 0;
    set_grain_layer_origin_proc([](int16_t* r, int16_t* c) {
        *r = layer_row;
        *c = layer_column;
    });
    // The cell fetched is (y + layer row - origin row) modulo 8 and (x + layer column - origin
    // column) modulo 10, with negative results wrapped upwards. In the row with layer (7, 5) and
    // origin (2, 3), the fetch at (0, 0) starts at cell (5, 2), so it gives 52, 53.
    struct {
        int16_t layer_row, layer_column, origin_row, origin_column, y, x, n;
        std::vector<uint8_t> want;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 3, {0, 1, 2}},
        {0, 0, 0, 0, 0, -1, 3, {9, 0, 1}}, // before the first column: the last
        {0, 0, 0, 0, 2, 8, 14, {28, 29, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 20, 21}}, // repeats
        {0, 0, 0, 0, -1, 0, 1, {70}},
        {0, 0, 0, 0, 17, 23, 1, {13}},
        {7, 5, 0, 0, 0, 0, 1, {75}}, // a layer at (x 5, y 7)
        {0, 0, 2, 3, 2, 3, 1, {0}},  // grain cell (0, 0) lies at the origin
        {7, 5, 2, 3, 0, 0, 2, {52, 53}},
        {0, 0, 0, 0, 0, 0, 400, {}}, // longer than the padded row
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.y << "," << r.x << " layer " << r.layer_row << "," << r.layer_column << " origin "
                     << r.origin_row << "," << r.origin_column);
        layer_row = r.layer_row;
        layer_column = r.layer_column;
        set_grain_origin(r.origin_row, r.origin_column);
        const auto got = row(r.y, r.x, r.n);
        // An empty list marks the long fetch: 400 cells from a row whose stride is 300, so the
        // fetch must wrap more than once and still keep the period of 10.
        if (r.want.empty()) {
            for (int i = 0; i < r.n; ++i)
                ASSERT_EQ(got[size_t(i)], i % 10) << i;
        } else {
            EXPECT_EQ(got, r.want);
        }
    }
    // The canvas form leaves the layer out, the words form too.
    layer_row = 7;
    layer_column = 5;
    set_grain_origin(0, 0);
    uint8_t canvas[2];
    // With the layer at (7, 5) the plain fetch gives 75 here, as in the table above; 0 and 1 show
    // that the layer was not added.
    get_canvas_grain_row(0, 0, 2, canvas);
    EXPECT_EQ(canvas[0], 0);
    EXPECT_EQ(canvas[1], 1);
    uint32_t words[3];
    // Each word holds one cell's byte four times. Columns 9, 10 and 11 of row 1 wrap to cells 19,
    // 10 and 11, which are 0x13, 0x0A and 0x0B. On success the caller's own buffer is returned.
    ASSERT_EQ(get_grain_row_words(1, 9, 3, words), words);
    EXPECT_EQ(words[0], 0x13131313u);
    EXPECT_EQ(words[1], 0x0A0A0A0Au);
    EXPECT_EQ(words[2], 0x0B0B0B0Bu);
}

TEST_F(PaperGrain, BeforeAnyPaperReadersGetZeros) {
    EXPECT_EQ(row(3, -4, 5), std::vector<uint8_t>(5, 0));
    uint32_t words[2] = {7, 7};
    // Unlike the byte form, which fills in zeros, the words form answers null without a grain and
    // leaves the caller's words as they were, so its callers must test the result.
    EXPECT_EQ(get_grain_row_words(0, 0, 2, words), nullptr);
    EXPECT_EQ(words[0], 7u);
    // A grain whose size fields say more than its buffer held (a failed load) also reads as zeros.
    current_paper_grain.width = 10;
    current_paper_grain.height = 10;
    EXPECT_EQ(row(0, 0, 4), std::vector<uint8_t>(4, 0));
    // Both calls must look at the buffer and not trust the size fields, which still claim 10 by 10
    // cells here.
    invert_grain_buffer();
    compute_grain_statistics();
    EXPECT_EQ(current_paper_grain.minimum, 0);
}

TEST_F(PaperGrain, ContrastAndBrightnessShapeTheGrain) {
    // Both values are fixed point with 16 fraction bits. The result is (cell - 128) * contrast +
    // brightness * 256, limited to 0..255. With contrast 2.0 and brightness 0.5, cell 64 gives
    // -128 + 128 = 0, and 192 gives 256, limited to 255.
    struct {
        int32_t contrast, brightness;
        std::vector<uint8_t> in, want;
    } rows[] = {
        {1 << 16, 0x8000, {0, 64, 128, 192, 255}, {0, 64, 128, 192, 255}},
        {2 << 16, 0x8000, {0, 64, 128, 192, 255}, {0, 0, 128, 255, 255}},
        {1 << 15, 0x8000, {0, 64, 128, 192, 255}, {64, 96, 128, 160, 191}},
        {1 << 16, 0x10000, {0, 64, 128, 200}, {128, 192, 255, 255}},
        {1 << 16, 0, {0, 64, 128, 200}, {0, 0, 0, 72}},
        {0, 0x8000, {0, 255}, {128, 128}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.contrast << " " << r.brightness);
        // The adjustments are set before the paper is made, because they are worked into the cells
        // while the buffer is built.
        current_paper_grain.contrast = r.contrast;
        current_paper_grain.brightness = r.brightness;
        const auto& in = r.in;
        ASSERT_TRUE(make(int16_t(in.size()), 1, [&](int, int x) { return in[size_t(x)]; }));
        EXPECT_EQ(row(0, 0, int16_t(in.size())), r.want);
    }
}

TEST_F(PaperGrain, InversionSwapsTheExtremesAndTwiceRestores) {
    // The 108 cells rise from 20 to 200 and so stay clear of 0 and 255. Inversion mirrors a cell
    // between the paper's own extremes, 20 + 200 - cell, so 20 becomes 200 and not 235.
    auto cell = [](int y, int x) { return 20 + (y * 12 + x) * 180 / 107; };
    ASSERT_TRUE(make(12, 9, cell));
    EXPECT_EQ(current_paper_grain.minimum, 20);
    EXPECT_EQ(current_paper_grain.maximum, 200);
    // 300 columns are the full stride of a paper 12 wide, so the repeats behind the visible cells
    // are compared as well.
    const auto before = row(0, 0, 300);
    // The flag is cleared first, so that finding it set below can only come from the inversion.
    current_paper_grain.library_changed = 0;
    set_grain_inverted(true);
    EXPECT_TRUE(current_paper_grain.library_changed);
    const auto inverted = row(0, 0, 300);
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(inverted[i], 220 - before[i]) << i;
    EXPECT_EQ(row(0, 0, 1)[0], 200); // cell 20 becomes 200
    // A second call with the same value must do nothing; if it toggled, the cells would be back at
    // their first state.
    set_grain_inverted(true);        // no change: already inverted
    EXPECT_EQ(row(0, 0, 300), inverted);
    set_grain_inverted(false);
    EXPECT_EQ(row(0, 0, 300), before);
    // A paper loaded while inverted comes inverted.
    current_paper_grain.inverted = 1;
    ASSERT_TRUE(make(12, 9, cell));
    EXPECT_EQ(row(0, 0, 300), inverted);
}

TEST_F(PaperGrain, StatisticsOfTheVisibleCells) {
    // The median is the sorted cell at index count / 2, the upper one for an even count: 10 and
    // 200 give 200, while 5, 5, 5, 250 give 5. In the 100 by 100 paper the values up to 126 cover
    // 4969 cells and those up to 127 cover 5008, so index 5000 falls on 127.
    struct {
        int16_t width, height;
        std::function<int(int, int)> cell;
        uint8_t minimum, maximum, median;
    } rows[] = {
        {3, 3, [](int y, int x) { return y * 3 + x; }, 0, 8, 4},
        {2, 1, [](int, int x) { return x ? 200 : 10; }, 10, 200, 200},
        {4, 1, [](int, int x) { return x < 3 ? 5 : 250; }, 5, 250, 5},
        {1, 1, [](int, int) { return 77; }, 77, 77, 77},
        {100, 100, [](int y, int x) { return (y * 100 + x) % 256; }, 0, 255, 127},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height);
        ASSERT_TRUE(make(r.width, r.height, r.cell));
        EXPECT_EQ(current_paper_grain.minimum, r.minimum);
        EXPECT_EQ(current_paper_grain.maximum, r.maximum);
        EXPECT_EQ(current_paper_grain.median, r.median);
    }
}

TEST_F(PaperGrain, ColourPapersAverageTheirChannels) {
    // A colour cell takes four bytes, of which the first does not count: 0xFF, 10, 20, 31 gives 61
    // / 3, rounded down to 20. The header is borrowed from a grey record of the same size.
    Handle h = NewHandleClear(kPaperHeaderBytes + 2 * 4);
    Handle header = new_paper_record(2, 1);
    std::memcpy(*h, *header, kPaperHeaderBytes);
    free_handle(header);
    const uint8_t cells[] = {0xFF, 10, 20, 31, 0, 255, 255, 255};
    std::memcpy(reinterpret_cast<uint8_t*>(*h) + kPaperHeaderBytes, cells, sizeof cells);
    ASSERT_TRUE(make_grain_from_record(h, true));
    EXPECT_EQ(row(0, 0, 2), (std::vector<uint8_t>{20, 255}));
    // Cut by one byte, the colour paper's cells no longer fit.
    set_handle_size(h, kPaperHeaderBytes + 7);
    EXPECT_FALSE(make_grain_from_record(h, true));
    free_handle(h);
}

TEST_F(PaperGrain, DamagedPapersAreRefusedWithMessage91AndChangeNothing) {
    ASSERT_TRUE(make(4, 4, [](int y, int x) { return y * 4 + x; }));
    // The handle itself is compared later, so a refusal that rebuilt the same cells in a new
    // buffer would also fail the test.
    const Handle buffer = current_paper_grain.buffer;
    const auto before = row(0, 0, 16);
    // Builds a record of the given total size from a valid header, then overwrites the width at
    // byte 2, the height at byte 4 and the offset of the cells at byte 18. The fields are copied
    // bytewise since the offset is not aligned. A record shorter than the header keeps the fields
    // it was copied with.
    auto bad = [&](int16_t w, int16_t h, int32_t offset, int32_t size) {
        Handle r = NewHandleClear(std::max(size, 0));
        Handle good = new_paper_record(1, 1);
        std::memcpy(*r, *good, size_t(std::min(size, kPaperHeaderBytes)));
        free_handle(good);
        if (size >= kPaperHeaderBytes) {
            std::memcpy(reinterpret_cast<uint8_t*>(*r) + 2, &w, 2);
            std::memcpy(reinterpret_cast<uint8_t*>(*r) + 4, &h, 2);
            std::memcpy(reinterpret_cast<uint8_t*>(*r) + 18, &offset, 4);
        }
        return r;
    };
    // Sizes that just fail: offset 97 with 4 cells needs 101 of 100 bytes, and 10 by 10 cells from
    // offset 22 need 122 of 121.
    struct {
        const char* what;
        int16_t w, h;
        int32_t offset, size;
    } rows[] = {
        {"no width", 0, 4, 22, 100},  {"no height", 4, 0, 22, 100},      {"negative", -3, 4, 22, 100},
        {"offset 21", 2, 2, 21, 100}, {"offset past", 2, 2, 97, 100},    {"cells past", 10, 10, 22, 121},
        {"header cut", 1, 1, 22, 21}, {"huge", 0x7FFF, 0x7FFF, 22, 200}, {"offset negative", 1, 1, -8, 100},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Handle h = bad(r.w, r.h, r.offset, r.size);
        EXPECT_EQ(shown_by([&] { EXPECT_FALSE(make_grain_from_record(h, false)); }), 91);
        free_handle(h);
        EXPECT_EQ(current_paper_grain.buffer, buffer);
        EXPECT_EQ(current_paper_grain.width, 4);
        EXPECT_EQ(row(0, 0, 16), before);
    }
    // Exactly the cells the header promises is enough.
    Handle exact = bad(10, 10, 22, 122);
    EXPECT_TRUE(make_grain_from_record(exact, false));
    free_handle(exact);
    EXPECT_FALSE(make_grain_from_record(nullptr, false));
}

TEST_F(PaperGrain, SeededDamageOfPaperRecordsNeverReadsPastThem) {
    Handle good = paper_of(9, 7, [](int y, int x) { return y * 9 + x; });
    std::vector<uint8_t> bytes(size_t(get_handle_size(good)));
    std::memcpy(bytes.data(), *good, bytes.size());
    free_handle(good);
    // A damaged record may be refused or accepted. If accepted, its sizes must be usable, and a
    // long fetch from far outside the paper must stay within the buffer.
    for (const auto& copy : damaged_bytes::cuts_and_changes(bytes, 300, 0x6601)) {
        SCOPED_TRACE(copy.what);
        Handle h = NewHandle(int32_t(copy.bytes.size()));
        // A copy cut to nothing is skipped, because its data pointer may be null and memcpy does
        // not allow that even for zero bytes.
        if (!copy.bytes.empty()) std::memcpy(*h, copy.bytes.data(), copy.bytes.size());
        // Read as colour, the same bytes must hold four times as much: the undamaged 9 by 7 record
        // has 63 bytes of cells where colour needs 252.
        for (bool colour : {false, true}) {
            if (make_grain_from_record(h, colour)) {
                EXPECT_GT(current_paper_grain.width, 0);
                EXPECT_GE(current_paper_grain.stride, 300);
                (void)row(-3, -700, 900);
            }
        }
        free_handle(h);
    }
}

// A paper library in the test folder, with papers of the given names, the working library while the test
// runs; the archiver reads and writes a preferences file of the test folder.
class PaperChoice : public PaperGrain {
  protected:
    void SetUp() override {
        // The base comes first, since it makes the folder in which the library and the preferences
        // file are placed.
        PaperGrain::SetUp();
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
        set_paper_library_for_testing(volume_, folder_, P("Papers.pap"));
        prefs_path_ = (dir_ / "Prefs").string();
        ASSERT_EQ(create_resource_file_path(prefs_path_, four_cc("pref"), four_cc("RUVI")), noErr);
        open_prefs();
    }
    void TearDown() override {
        // The archiver writes its states as it goes, so it must be deleted while the preferences
        // file is still open. The base runs last because it removes the folder holding both files.
        delete_grain_state_archiver();
        set_grain_prefs_file_for_testing(-1);
        if (prefs_ >= 0) close_resource_file(prefs_);
        set_paper_library_for_testing(0, 0, nullptr);
        PaperGrain::TearDown();
    }
    void open_prefs() {
        prefs_ = open_resource_file_path(prefs_path_, fsRdWrPerm);
        ASSERT_GE(prefs_, 0);
        set_grain_prefs_file_for_testing(prefs_);
    }
    // The program ends (the archiver writes its states) and starts again.
    void restart() {
        delete_grain_state_archiver();
        close_resource_file(prefs_);
        open_prefs();
    }
    void add(const char* name, int16_t width, int step) {
        ASSERT_TRUE(add_paper_to_library(
            paper_of(width, 5, [&](int y, int x) { return (y * width + x) * step; }), P(name), false, false));
    }
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    int16_t prefs_ = -1;
    std::string prefs_path_;
};

TEST_F(PaperChoice, EachPaperKeepsItsAdjustmentsAcrossARestart) {
    add("Rough", 20, 1);
    add("Smooth", 30, 2);
    select_paper(P("Rough"));
    EXPECT_EQ(current_paper_grain.width, 20);
    // The name is a Pascal string whose first byte is its length, 5 for "Rough".
    EXPECT_EQ(current_paper_grain.paper_name[0], 5);
    set_paper_contrast(2 << 16);
    set_paper_brightness(0x6000);
    set_grain_inverted(true);
    set_paper_scale(1 << 17);
    reload_paper(false);
    EXPECT_EQ(current_paper_grain.width, 40); // scaled by 2.0
    // A paper seen for the first time takes the defaults, whatever the previous one had.
    select_paper(P("Smooth"));
    EXPECT_EQ(current_paper_grain.width, 30);
    EXPECT_EQ(current_paper_grain.contrast, 1 << 16);
    EXPECT_EQ(current_paper_grain.brightness, 0x8000);
    EXPECT_EQ(current_paper_grain.scale, 1 << 16);
    EXPECT_FALSE(current_paper_grain.inverted);
    set_paper_brightness(0x9000);
    select_paper(P("Rough"));
    EXPECT_EQ(current_paper_grain.contrast, 2 << 16);
    EXPECT_TRUE(current_paper_grain.inverted);
    select_paper(P("Smooth")); // saves Rough's again

    restart();
    EXPECT_EQ(count_resources(kGrainStateType) >= 2, true);
    // The lookups go by name through a new archiver, so these values come from the reopened file
    // and not from memory.
    const grain_state rough = lookup_grain_state(P("Rough"));
    EXPECT_EQ(rough.inverted, 1);
    EXPECT_EQ(rough.scale, 1 << 17);
    EXPECT_EQ(rough.contrast, 2 << 16);
    EXPECT_EQ(rough.brightness, 0x6000);
    EXPECT_EQ(lookup_grain_state(P("Smooth")).brightness, 0x9000); // saved when Rough was chosen again
    // A name without a stored state gets the defaults, not an error.
    const grain_state fresh = lookup_grain_state(P("Never"));
    EXPECT_EQ(fresh.inverted, 0);
    EXPECT_EQ(fresh.scale, 1 << 16);
}

TEST_F(PaperChoice, AMissingPaperIsMessage15AndKeepsTheGrain) {
    add("Rough", 20, 1);
    (void)take_suite_changes();
    select_paper(P("Rough"));
    // Taking the changes also clears them. That is why they are taken once before the choice, to
    // drop what adding the paper left, and why the last check can expect 0.
    EXPECT_EQ(take_suite_changes(), kSuitePaperChanged) << "suite plug-ins hear of a new paper";
    const auto before = row(0, 0, 20);
    EXPECT_EQ(shown_by([&] { EXPECT_FALSE(load_paper(P("Nowhere"))); }), 15);
    EXPECT_EQ(row(0, 0, 20), before);
    EXPECT_EQ(take_suite_changes(), 0u) << "nor of a paper that was not loaded";
}

TEST_F(PaperChoice, DamagedAdjustmentsAreSkippedOnReading) {
    struct {
        const char* name;
        std::vector<uint8_t> data;
    } rows[] = {
        {"Short", {1, 2, 3}}, {"", std::vector<uint8_t>(16, 0)}, {"Good", std::vector<uint8_t>(16, 0)}};
    int16_t id = 0;
    const int16_t current = get_current_resource_file();
    // New resources go into the current file, so the preferences file is made current for the
    // writing and the former one is put back afterwards.
    set_current_resource_file(prefs_);
    for (const auto& r : rows) {
        Handle h = NewHandle(int32_t(r.data.size()));
        std::memcpy(*h, r.data.data(), r.data.size());
        AddResource(h, kGrainStateType, id++, P(r.name));
        write_resource(h);
        release_resource(h);
    }
    update_resource_file(prefs_);
    set_current_resource_file(current);
    restart();
    // Only "Good" remains: three bytes are too few for a state of 16, and a state without a name
    // belongs to no paper.
    EXPECT_EQ(get_grain_state_archiver().size(), 1u);
    // The length and the name are checked but not the values, so a stored scale of 0 comes back as
    // 0 and whoever uses it must cope with that.
    EXPECT_EQ(lookup_grain_state(P("Good")).scale, 0); // read as it stands
    EXPECT_EQ(lookup_grain_state(P("Short")).scale, 1 << 16);
}

// Adjustments kept in the preferences file, damaged: whatever they read as, choosing the paper builds a grain
// from it without reading or writing past anything.
TEST_F(PaperChoice, SeededDamageOfKeptAdjustments) {
    add("Rough", 20, 1);
    const grain_state kept{1, 2 << 16, 3 << 15, 0x6000};
    std::vector<uint8_t> good(sizeof kept);
    std::memcpy(good.data(), &kept, sizeof kept);
    int round = 0;
    for (const auto& copy : damaged_bytes::cuts_and_changes(good, 200, 0x66DA)) {
        SCOPED_TRACE(copy.what);
        const int16_t current = get_current_resource_file();
        set_current_resource_file(prefs_);
        // Counting down keeps the remaining indices valid, since deleting a resource moves the
        // later ones forward.
        for (int16_t n = count_current_file_resources(kGrainStateType); n > 0; --n)
            if (Handle old = get_current_file_indexed_resource(kGrainStateType, n)) delete_resource(old);
        Handle h = NewHandle(int32_t(copy.bytes.size()));
        if (!copy.bytes.empty()) std::memcpy(*h, copy.bytes.data(), copy.bytes.size());
        AddResource(h, kGrainStateType, 0, P("Rough"));
        write_resource(h);
        release_resource(h);
        update_resource_file(prefs_);
        set_current_resource_file(current);
        // Without its archiver the program reads the states from the file again at the next use,
        // which brings in this round's damaged copy.
        delete_grain_state_archiver();
        // An empty name means that the choice below is not one of the paper already named in the
        // grain.
        current_paper_grain.paper_name[0] = 0;
        select_paper(P("Rough"));
        // Having no grain is accepted too, as damaged adjustments may leave nothing that can be
        // built; only a grain that exists is checked and read.
        if (current_paper_grain.buffer) {
            EXPECT_GT(current_paper_grain.width, 0);
            (void)row(-1, -1, 400);
        }
        ++round;
    }
    // Guards against a loop that passes because it had hardly any copies to try.
    EXPECT_GT(round, 200);
}

} // namespace
