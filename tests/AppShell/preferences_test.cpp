// Preference resources: defaults on a fresh preferences file, round trips, and damaged, short or
// out-of-range records that must give defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "AppShell/preferences.h"
#include "AppShell/resource_byte_order.h"
#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resource_format.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own folder with an empty preferences file, open for reading and writing, while
// the shipped main file stays the current one. Tests can then check that a load or save puts the
// current file back. Globals such as general_prefs and shape_tool_prefs are not reset here, so a
// test sets or loads what it relies on, and the shape tool tests put the old values back
// themselves.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/prefs_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Installed before a file is opened, so that records pass through the byte order
        // conversion from the first read on. The tests depend on it: store() takes memory order
        // and on_disk() shows stored order.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        // The shipped main resource file gives the support item names (string list 3).
        main_ref_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                            fsRdPerm);
        ASSERT_GT(main_ref_, 0);
        prefs_path_ = dir_ + "/prefs";
        ASSERT_EQ(create_resource_file_path(prefs_path_, four_cc("FSST"), four_cc("RUVI")), noErr);
        prefs_ = open_resource_file_path(prefs_path_, fsRdWrPerm);
        ASSERT_GT(prefs_, 0);
        // Opening the preferences file comes last, so the main file is made current again by hand.
        // The checks against main_ref_ in the tests start from this state.
        set_current_resource_file(main_ref_);
    }
    void TearDown() override {
        // Closes whatever is current until -1 says that no file is left. This also covers a
        // preferences file that a test closed and opened again under a new number. The folder is
        // removed only after that.
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        set_resource_converter(nullptr, nullptr);
        fs::remove_all(dir_);
    }

    // Puts raw memory-order data in the preferences file as type/id, replacing what is there.
    void store(ResType type, int16_t id, const std::vector<uint8_t>& data) {
        int16_t saved = get_current_resource_file();
        set_current_resource_file(prefs_);
        // An existing resource of this type and id is deleted first, so that adding the new one
        // does not leave two with the same key.
        if (Handle old = get_current_file_resource(type, id)) delete_resource(old);
        Handle h = NewHandle(int32_t(data.size()));
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes. The empty record cases come through here.
        if (!data.empty()) std::memcpy(*h, data.data(), data.size());
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
        // Written out at once, because on_disk() and count_on_disk() read the file by its path and
        // would not see a change held in memory.
        update_resource_file(prefs_);
        set_current_resource_file(saved);
    }
    // The resource as the file on disk holds it (stored order); empty when missing.
    std::vector<uint8_t> on_disk(ResType type, int16_t id, std::string* name = nullptr) {
        // Parses the file afresh from its path instead of asking the open resource file, so the
        // result shows what was really written, in the byte order of the file. The name is filled
        // in only when the resource is found.
        ResourceImage image;
        EXPECT_EQ(read_resource_image_file(prefs_path_, image), noErr);
        for (auto& r : image.records)
            if (r.type == type && r.id == id) {
                if (name) *name = r.name;
                return r.data;
            }
        return {};
    }
    // Counts the resources of a type whatever their ids. The tests use it to show that a save or
    // repair replaced a record and did not add a second one beside it.
    int count_on_disk(ResType type) {
        ResourceImage image;
        read_resource_image_file(prefs_path_, image);
        int n = 0;
        for (auto& r : image.records)
            n += r.type == type;
        return n;
    }
    // The record as it lies in memory, which is also the form store() expects.
    std::vector<uint8_t> record_bytes() {
        return std::vector<uint8_t>(general_prefs.bytes, general_prefs.bytes + general_prefs_size);
    }

    std::string dir_, prefs_path_;
    // -1 stands for no file, the same value that ends the loop in TearDown and that the tests pass
    // for a missing preferences file.
    int16_t main_ref_ = -1, prefs_ = -1;
};

TEST_F(PreferencesTest, FreshFileGetsDefaultsWrittenBack) {
    // Filled with a value that is not a default, so a byte the load fails to set shows up. The
    // check of byte 72 below relies on this.
    std::memset(general_prefs.bytes, 0xEE, general_prefs_size);
    g_app.mmx_flag = 1;
    g_app.second_processor_flag = 0;
    load_general_prefs(prefs_);
    EXPECT_EQ(get_current_resource_file(), main_ref_) << "the current file is restored";
    EXPECT_EQ(general_prefs.u8(prefs_offset::version), 9);
    EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), 80);
    // 16.16 fixed point: 0x14000 is 1.25.
    EXPECT_EQ(general_prefs.i32(prefs_offset::magnifier_step), 0x14000);
    EXPECT_EQ(general_prefs.u32(prefs_offset::primary_color), 0x354F97u);
    EXPECT_EQ(general_prefs.f32(prefs_offset::overlay_opacity), 0.5f);
    EXPECT_EQ(general_prefs.f32(prefs_offset::brush_size_step), 1.0f);
    EXPECT_EQ(general_prefs.u16(prefs_offset::artists_page), 5);
    EXPECT_EQ(general_prefs.u8(prefs_offset::effect_options), 7);
    EXPECT_EQ(general_prefs.u8(72), 0) << "unused bytes are zero";
    EXPECT_EQ(general_prefs.library_name(prefs_offset::paper_library), "Papers.pap");
    EXPECT_EQ(general_prefs.library_name(prefs_offset::brush_library), "Gessary Brushes");
    EXPECT_EQ(general_prefs.library_name(prefs_offset::color_set), "Colors.txt");
    EXPECT_FALSE(general_prefs.scratch_folder().empty());

    std::vector<uint8_t> stored = on_disk(four_cc("PTRP"), 2);
    // The brush cursor is swapped on its way to the file, as the next test shows, so this equality
    // also needs a default cursor whose two bytes are the same, such as 0.
    EXPECT_EQ(stored, record_bytes()) << "written at once, byte for byte";
    EXPECT_EQ(TWIN_QXGlobals::gbMMX, 1);
    EXPECT_EQ(TWIN_QXGlobals::gbExtendedMMX, 0);
    // The mask picks out bits 0x1000, 0x40, 0x10 and 0x04. By default the lower two are set and
    // 0x1000 is clear; the next test turns 0x1000 on through the platform bits.
    EXPECT_EQ(get_platform_flags(1) & 0x1054u, 0x14u);
}

TEST_F(PreferencesTest, RecordRoundTripsWithTheBrushCursorBigEndian) {
    load_general_prefs(prefs_);
    general_prefs.set_u16(prefs_offset::brush_cursor, 3);
    general_prefs.set_u16(prefs_offset::platform_bits, 0x24);
    general_prefs.set_i32(prefs_offset::memory_percent, 55);
    general_prefs.set_library_name(prefs_offset::paper_library, "My Papers");
    // This field, the session age limit and the dabs flag get values that differ from what a load
    // resets them to, so that the checks at the end can tell a reset from a stored value.
    general_prefs.set_u8(prefs_offset::preserve_transparency, 1);
    general_prefs.set_u16(prefs_offset::session_age_limit, 30);
    general_prefs.set_u8(prefs_offset::build_dabs_at_once, 0);
    general_prefs.set_f32(prefs_offset::overlay_opacity, 0.7f);
    write_general_prefs(prefs_);
    std::vector<uint8_t> stored = on_disk(four_cc("PTRP"), 2);
    ASSERT_EQ(stored.size(), size_t(general_prefs_size));
    // The cursor lies at bytes 2 and 3. The value 3 is 03 00 in memory and 00 03 in the file.
    EXPECT_EQ(stored[2], 0);
    EXPECT_EQ(stored[3], 3) << "the brush cursor is stored big-endian";
    // The percentage is a 32-bit field starting at the odd offset 683 with its low byte first, so
    // 55 appears in that very byte.
    EXPECT_EQ(stored[683], 55) << "every other field is stored in memory order";

    // The file is closed and opened again, and the record in memory cleared, so the values checked
    // below must come from the disk.
    close_resource_file(prefs_);
    prefs_ = open_resource_file_path(prefs_path_, fsRdWrPerm);
    std::memset(general_prefs.bytes, 0, general_prefs_size);
    load_general_prefs(prefs_);
    EXPECT_EQ(general_prefs.u16(prefs_offset::brush_cursor), 3);
    EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), 55);
    EXPECT_EQ(general_prefs.library_name(prefs_offset::paper_library), "My Papers");
    EXPECT_EQ(general_prefs.f32(prefs_offset::overlay_opacity), 0.7f);
    // Whatever was stored, these three are reset on every load.
    EXPECT_EQ(general_prefs.u8(prefs_offset::preserve_transparency), 0);
    EXPECT_EQ(general_prefs.u16(prefs_offset::session_age_limit), 1);
    EXPECT_EQ(general_prefs.u8(prefs_offset::build_dabs_at_once), 1);
    EXPECT_EQ(get_platform_flags(1) & 0x1054u, 0x1014u) << "platform bit 5 selects layer option 0x1000";
}

TEST_F(PreferencesTest, DamagedRecordsGiveDefaults) {
    load_general_prefs(prefs_);
    // 33 marks the stored record: after a load, 33 means that the record was accepted and 80 that
    // the defaults took its place.
    general_prefs.set_i32(prefs_offset::memory_percent, 33);
    const std::vector<uint8_t> good = record_bytes();
    // Each damage function takes its copy of the good record by value, so one case does not spoil
    // the next. The lambdas capture nothing, which lets them convert to plain function pointers.
    // Offsets are in memory order, since store() does the conversion.
    struct Case {
        const char* what;
        std::vector<uint8_t> (*damage)(std::vector<uint8_t>);
        bool kept;
    } cases[] = {
        {"whole record of version 9", [](auto v) { return v; }, true},
        {"version 10",
         [](auto v) {
             // Byte 0 is the version. A later version than 9 is accepted as long as the size is
             // right, while 8 below is refused.
             v[0] = 10;
             return v;
         },
         true},
        {"700 bytes",
         [](auto v) {
             // The whole record is 701 bytes; one byte less or one more is enough to refuse it.
             v.pop_back();
             return v;
         },
         false},
        {"702 bytes",
         [](auto v) {
             v.push_back(0);
             return v;
         },
         false},
        {"empty", [](auto) { return std::vector<uint8_t>(); }, false},
        {"version 8",
         [](auto v) {
             v[0] = 8;
             return v;
         },
         false},
        {"negative version",
         [](auto v) {
             // 0x80 is -128 as a signed byte. Read as unsigned it would be 128 and pass as a later
             // version.
             v[0] = 0x80;
             return v;
         },
         false},
        {"discard bit",
         [](auto v) {
             // Bit 2 of the options byte makes the load drop the whole record, even though the
             // rest of it is valid.
             v[1] |= 4;
             return v;
         },
         false},
        {"palette mode 3",
         [](auto v) {
             // The palette mode is the two bits 0x60. Setting both gives 3, which is refused.
             v[1] |= 0x60;
             return v;
         },
         false},
        {"memory percent 0",
         [](auto v) {
             // Changing the low byte is enough, because the upper three bytes of 33 are zero. With
             // 101 in the next case this tests just outside both ends of 1 to 100.
             v[683] = 0;
             return v;
         },
         false},
        {"memory percent 101",
         [](auto v) {
             v[683] = 101;
             return v;
         },
         false},
        {"measuring unit 9",
         [](auto v) {
             v[648] = 9;
             return v;
         },
         false},
        {"brush size step NaN",
         [](auto v) {
             // Low byte first, these four bytes make 0x7FC00000, a quiet NaN. Comparisons with NaN
             // are false, so a range check written as "below the minimum or above the maximum"
             // would let it through.
             v[655] = 0;
             v[656] = 0;
             v[657] = 0xC0;
             v[658] = 0x7F;
             return v;
         },
         false},
        {"overlay opacity 2.0",
         [](auto v) {
             // Low byte first, this is 0x40000000, the float 2.0.
             v[697] = 0;
             v[698] = 0;
             v[699] = 0;
             v[700] = 0x40;
             return v;
         },
         false},
    };
    for (const Case& c : cases) {
        store(four_cc("PTRP"), 2, c.damage(good));
        // Cleared so that a 33 found after the load cannot be left over from an earlier case.
        std::memset(general_prefs.bytes, 0, general_prefs_size);
        load_general_prefs(prefs_);
        EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), c.kept ? 33 : 80) << c.what;
        // Accepted or refused, the file must end up with exactly one record of full size: a
        // damaged one is replaced by the defaults during the load itself.
        EXPECT_EQ(on_disk(four_cc("PTRP"), 2).size(), size_t(general_prefs_size)) << c.what;
        EXPECT_EQ(count_on_disk(four_cc("PTRP")), 1) << c.what;
    }
}

TEST_F(PreferencesTest, UnterminatedNamesAreClamped) {
    load_general_prefs(prefs_);
    std::vector<uint8_t> v = record_bytes();
    // Fills all 64 bytes of the name field and leaves no terminator. The load must put a zero in
    // the last byte, which keeps 63 letters and stops a reader from running on into the next
    // field.
    std::memset(v.data() + prefs_offset::brush_library, 'b', 64);
    store(four_cc("PTRP"), 2, v);
    load_general_prefs(prefs_);
    EXPECT_EQ(general_prefs.library_name(prefs_offset::brush_library), std::string(63, 'b'));
    EXPECT_EQ(general_prefs.u8(prefs_offset::brush_library + 63), 0);
}

TEST_F(PreferencesTest, ABrushCursorOutOfItsRangeIsHeldAtLoad) {
    load_general_prefs(prefs_);
    for (uint16_t stored : {uint16_t{8}, uint16_t{9}, uint16_t{47872}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(stored);
        general_prefs.set_u16(prefs_offset::brush_cursor, stored);
        general_prefs.set_i32(prefs_offset::memory_percent, 42);
        write_general_prefs(prefs_);
        std::memset(general_prefs.bytes, 0, general_prefs_size);
        load_general_prefs(prefs_);
        // A value above kLastBrushCursor becomes 0, not the nearest valid cursor. Unlike the
        // damage in the test above, this does not cost the rest of the record, as the 42 shows.
        EXPECT_EQ(general_prefs.u16(prefs_offset::brush_cursor), stored <= kLastBrushCursor ? stored : 0);
        EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), 42) << "the rest of the record is kept";
    }
}

TEST_F(PreferencesTest, UndoDepthIsAtMostFive) {
    EXPECT_EQ(load_undo_depth(prefs_), 5) << "missing";
    struct {
        std::vector<uint8_t> stored;
        int16_t depth;
    } rows[] = {{{9}, 5}, {{5}, 5}, {{3}, 3}, {{0}, 0}, {{0xFF}, 5}, {{0x80}, 5}, {{2, 2}, 5}, {{}, 5}};
    for (auto& r : rows) {
        store(four_cc("UNPR"), 0, r.stored);
        // The empty record has no first byte to print, so its failure message shows -1.
        EXPECT_EQ(load_undo_depth(prefs_), r.depth) << int(r.stored.empty() ? -1 : r.stored[0]);
    }
    // 2 is neither the default nor the limit, so reading it back proves that it was saved.
    g_app.undo_depth = 2;
    save_prefs_at_quit(prefs_);
    std::string name;
    EXPECT_EQ(on_disk(four_cc("UNPR"), 0, &name), std::vector<uint8_t>{2});
    EXPECT_EQ(name, "Undo Max Level");
    EXPECT_EQ(load_undo_depth(prefs_), 2);
    EXPECT_EQ(on_disk(four_cc("PTRP"), 2).size(), size_t(general_prefs_size))
        << "the general record is written too";
    EXPECT_EQ(load_undo_depth(-1), 5) << "no preferences file";
}

// The stored 'SHPF' record in memory order with the given flags.
std::vector<uint8_t> shape_record(uint32_t flags) {
    // 61 bytes is the full size of the record; the tests below use 60 as the wrong one. Fields not
    // set here stay zero.
    std::vector<uint8_t> v(61, 0);
    auto put32 = [&](int off, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v[size_t(off + i)] = uint8_t(x >> (8 * i));
    };
    put32(0, 10);
    put32(4, flags);
    put32(24, 0x123456);
    // The opacity is read from the low 16 bits: 0xFFFE is -2, and the 1 above it is dropped.
    put32(32, 0x0001FFFE);
    put32(40, 0x50000);
    v[48] = 7;
    v[50] = 0x13; // low 4 bits 3
    // The bytes at 50 and 52 are packed into one value on load, the first in the low 4 bits and
    // the second above it: 0x13 gives 3 and 0x05 gives 5, so cap_join becomes 0x53.
    v[52] = 0x05;
    return v;
}

TEST_F(PreferencesTest, ShapePrefsFlagsAreRepaired) {
    // The flags hold two 6-bit method numbers, in bits 20-25 and 26-31. A number above 25 is
    // cleared on its own: 30 in the upper field goes while the 5 in the lower one stays. If
    // neither 0x2 (filled) nor 0x4 (stroked) is set, filled is turned on.
    struct {
        const char* what;
        uint32_t stored, loaded;
    } rows[] = {
        {"filled kept", 0x2, 0x2},
        {"neither filled nor stroked loads filled", 0x0, 0x2},
        {"stroked alone kept", 0x4, 0x4},
        {"method 30 in bits 26-31 cleared, others kept", (30u << 26) | (5u << 20) | 0x4, (5u << 20) | 0x4},
        {"method 26 in bits 20-25 cleared", (26u << 20) | (3u << 26) | 0x2, (3u << 26) | 0x2},
        {"method 25 kept", (25u << 20) | 0x6, (25u << 20) | 0x6},
    };
    for (auto& r : rows) {
        store(four_cc("SHPF"), 1, shape_record(r.stored));
        load_shape_prefs(prefs_);
        EXPECT_EQ(shape_tool_prefs.flags, r.loaded) << r.what;
    }
    // shape_record() gives these fields the same values in every row, so checking them once after
    // the loop is enough.
    EXPECT_EQ(shape_tool_prefs.fill_color, 0x123456u);
    EXPECT_EQ(shape_tool_prefs.fill_opacity, -2) << "kept as 16 bits";
    EXPECT_EQ(shape_tool_prefs.miter_limit, 0x50000);
    EXPECT_EQ(shape_tool_prefs.flatness, 7);
    // The tool record keeps the packed value unclamped. The limits are applied to
    // default_shape_attributes, as a later test shows.
    EXPECT_EQ(shape_tool_prefs.cap_join, 0x53);
}

TEST_F(PreferencesTest, WrongSizedShapePrefsAreReplacedAndDefaultsKept) {
    shape_tool_prefs = shape_tool_prefs_record();
    // A colour of its own, to show that refusing the record leaves the values in memory alone
    // while the file gets a fresh default record.
    shape_tool_prefs.fill_color = 0xABCDEF;
    store(four_cc("SHPF"), 1, std::vector<uint8_t>(60, 0xFF));
    load_shape_prefs(prefs_);
    EXPECT_EQ(shape_tool_prefs.fill_color, 0xABCDEFu) << "the shape defaults stay as they are";
    std::vector<uint8_t> stored = on_disk(four_cc("SHPF"), 1);
    ASSERT_EQ(stored.size(), 61u);
    // Stored big-endian: version 10, flags 2, 7.0 at 40, 20.0 at 56.
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0, 10, 0, 0, 0, 2}));
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 40, stored.begin() + 44),
              (std::vector<uint8_t>{0, 7, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 56, stored.begin() + 60),
              (std::vector<uint8_t>{0, 0x14, 0, 0}));
    // The replacement must itself be a record that the load accepts; its flags 2 now arrive in
    // memory.
    load_shape_prefs(prefs_);
    EXPECT_EQ(shape_tool_prefs.flags, 2u);
}

// The shape tool preferences saved are what the next start-up reads: every field of the record comes back
// and new shapes take the defaults among them.
TEST_F(PreferencesTest, ShapeToolPrefsSavedComeBackAtTheNextStart) {
    // Both globals are shared with other tests, so they are copied here and put back at the end.
    const shape_tool_prefs_record kept = shape_tool_prefs;
    const shape_layer kept_defaults = default_shape_attributes;
    shape_tool_prefs_record saved;
    saved.curve_flags = 0x15;
    // Chosen to pass the load's repairs unchanged: method 4 is within 25, and the stroked bit 0x4
    // is set, so filled is not added.
    saved.flags = (4u << 20) | 0xC;
    saved.outline_color = 0x102030;
    saved.anchor_color = 0x405060;
    saved.handle_color = 0x708090;
    saved.fill_color = 0x0A0B0C;
    saved.stroke_color = 0x0D0E0F;
    // 0x8000 is -32768 in a signed 16-bit field. The table below casts the field to uint16_t so
    // that it compares as 0x8000.
    saved.fill_opacity = int16_t(0x8000);
    saved.stroke_opacity = int16_t(0x4000);
    saved.miter_limit = 0x38000;
    saved.stroke_width = 0xC8000;
    saved.flatness = 12;
    saved.cap_join = 0x21;
    saved.stroke_code_value = 0x50000;
    saved.stroke_code_byte = 3;
    shape_tool_prefs = saved;
    save_shape_tool_prefs(prefs_);
    EXPECT_EQ(get_current_resource_file(), main_ref_) << "the current file is restored";
    ASSERT_EQ(on_disk(four_cc("SHPF"), 1).size(), 61u);

    // Both targets are reset, so the values compared below must have come from the file.
    shape_tool_prefs = shape_tool_prefs_record();
    default_shape_attributes = shape_layer{};
    load_shape_prefs(prefs_);
    const shape_tool_prefs_record& p = shape_tool_prefs;
    const shape_layer& d = default_shape_attributes;
    // 64-bit columns hold signed and unsigned fields alike without changing a value. The rows
    // starting with "new shapes" check that the load also hands the settings on to
    // default_shape_attributes.
    struct {
        const char* field;
        int64_t got, want;
    } rows[] = {
        {"curve flags", p.curve_flags, 0x15},
        {"layer flags", p.flags, (4 << 20) | 0xC},
        {"outline colour", p.outline_color, 0x102030},
        {"anchor colour", p.anchor_color, 0x405060},
        {"handle colour", p.handle_color, 0x708090},
        {"fill colour", p.fill_color, 0x0A0B0C},
        {"stroke colour", p.stroke_color, 0x0D0E0F},
        {"fill opacity", uint16_t(p.fill_opacity), 0x8000},
        {"stroke opacity", uint16_t(p.stroke_opacity), 0x4000},
        {"miter limit", p.miter_limit, 0x38000},
        {"stroke width", p.stroke_width, 0xC8000},
        {"flatness", p.flatness, 12},
        {"cap and join", p.cap_join, 0x21},
        {"stroke code value", p.stroke_code_value, 0x50000},
        {"stroke code byte", p.stroke_code_byte, 3},
        {"new shapes' flags", d.flags, (4 << 20) | 0xC},
        {"new shapes' fill colour", d.fill_color, 0x0A0B0C},
        {"new shapes' stroke colour", d.stroke_color, 0x0D0E0F},
        {"new shapes' fill opacity", d.fill_opacity, 0x8000},
        {"new shapes' stroke opacity", d.stroke_opacity, 0x4000},
        {"new shapes' miter limit", d.miter_limit, 0x38000},
        {"new shapes' stroke width", d.stroke_width, 0xC8000},
        {"new shapes' flatness", d.flatness, 12},
        {"new shapes' cap and join", d.cap_join, 0x21},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.want) << r.field;
    shape_tool_prefs = kept;
    default_shape_attributes = kept_defaults;
}

// A stored record whose values no control can give hands new shapes the nearest ones the stroker takes;
// a record of another size is replaced by a whole one on the next save.
TEST_F(PreferencesTest, ShapeToolPrefsOutOfRangeAreHeldAndShortOnesReplaced) {
    const shape_tool_prefs_record kept = shape_tool_prefs;
    const shape_layer kept_defaults = default_shape_attributes;
    std::vector<uint8_t> v = shape_record(0x2);
    auto put32 = [&](int off, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v[size_t(off + i)] = uint8_t(x >> (8 * i));
    };
    // Nearly 32768 in 16.16, far above the limit; new shapes get 50.0.
    put32(40, 0x7FFFFFFF); // miter limit
    put32(44, 0xFFFF0000); // stroke width -1.0
    v[48] = 0;             // flatness 0
    v[49] = 0;
    // Cap 9 and join 7 are each held at 2, which packs to 0x22.
    v[50] = 9; // cap
    v[52] = 7; // join
    store(four_cc("SHPF"), 1, v);
    load_shape_prefs(prefs_);
    const shape_layer& d = default_shape_attributes;
    EXPECT_EQ(d.miter_limit, 50 << 16);
    EXPECT_EQ(d.stroke_width, 0);
    EXPECT_EQ(d.flatness, 1) << "a stored 0 reads as 1";
    EXPECT_EQ(shape_tool_prefs.flatness, 1);
    EXPECT_EQ(d.cap_join, 0x22);

    // The save must notice the short record and leave one full record in its place, not write a
    // second.
    store(four_cc("SHPF"), 1, std::vector<uint8_t>(60, 0));
    save_shape_tool_prefs(prefs_);
    EXPECT_EQ(on_disk(four_cc("SHPF"), 1).size(), 61u);
    EXPECT_EQ(count_on_disk(four_cc("SHPF")), 1);
    // With no preferences file the save just has to return.
    save_shape_tool_prefs(-1);
    shape_tool_prefs = kept;
    default_shape_attributes = kept_defaults;
}

TEST_F(PreferencesTest, PstsSettings) {
    psts_settings s;
    // 99 is not a default, so finding 1 afterwards shows that the load filled the settings
    // although no record exists.
    s.values[0] = 99;
    load_psts_settings(prefs_, &s);
    EXPECT_EQ(s.values[0], 1) << "defaults when missing";
    EXPECT_EQ(s.color, 0x606060u);

    psts_settings mine;
    mine.values[3] = 7;
    mine.color = 0x112233;
    save_psts_settings(prefs_, mine);
    // The second save differs from the first, so the 8 read back shows that the later one won.
    mine.values[4] = 8;
    save_psts_settings(prefs_, mine);
    EXPECT_EQ(get_current_resource_file(), main_ref_);
    load_psts_settings(prefs_, &s);
    EXPECT_EQ(s.values[3], 7);
    EXPECT_EQ(s.values[4], 8);
    EXPECT_EQ(s.color, 0x112233u);
    // count_on_disk() reads the file itself, so changes still in memory are written out first.
    update_resource_file(prefs_);
    EXPECT_EQ(count_on_disk(four_cc("PSTS")), 1) << "saving replaces the first record";

    set_current_resource_file(prefs_);
    // The saved record is removed by index, whatever its id. store() replaces only a resource with
    // the id it is given, so the saved record could otherwise remain beside number 500 and be read
    // in its place.
    delete_resource(get_current_file_indexed_resource(four_cc("PSTS"), 1));
    set_current_resource_file(main_ref_);
    store(four_cc("PSTS"), 500, std::vector<uint8_t>(15, 9));
    load_psts_settings(prefs_, &s);
    EXPECT_EQ(s.values[0], 1) << "a short record gives defaults";
}

TEST_F(PreferencesTest, PictureShowIndex) {
    EXPECT_EQ(read_picture_show_index(prefs_, 3), 0);
    // Index 2 is the last valid one of 3 pictures. Asked again with a count of 2 it is out of
    // range and reads as 0.
    store_picture_show_index(prefs_, 2);
    EXPECT_EQ(read_picture_show_index(prefs_, 3), 2);
    EXPECT_EQ(read_picture_show_index(prefs_, 2), 0) << "outside 0 .. count - 1";
    update_resource_file(prefs_);
    EXPECT_EQ(on_disk(four_cc("UDII"), 0), (std::vector<uint8_t>{0, 0, 0, 2})) << "big-endian in the file";
    store(four_cc("UDII"), 0, {1, 0, 0});
    EXPECT_EQ(read_picture_show_index(prefs_, 3), 0) << "a short record";
    // All bits set is -1 in either byte order, so the conversion in store() does not affect this
    // case.
    store(four_cc("UDII"), 0, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(read_picture_show_index(prefs_, 3), 0) << "negative";
}

TEST_F(PreferencesTest, NoPreferencesFileWritesNothing) {
    // -1 means no file: the defaults still reach memory, and the writing calls leave the fixture's
    // own file without a record.
    load_general_prefs(-1);
    EXPECT_EQ(general_prefs.i32(prefs_offset::memory_percent), 80);
    write_general_prefs(-1);
    save_prefs_at_quit(-1);
    load_shape_prefs(-1);
    EXPECT_EQ(get_current_resource_file(), main_ref_);
    EXPECT_TRUE(on_disk(four_cc("PTRP"), 2).empty());
}

TEST_F(PreferencesTest, PreparedResourceLoadsItsData) {
    store(four_cc("DATA"), 5, {1, 2, 3});
    // store() put the main file back as current, so the preferences file must be selected for the
    // lookup to find the resource.
    set_current_resource_file(prefs_);
    Handle h = load_prepared_resource(four_cc("DATA"), 5);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_handle_size(h), 3);
    EXPECT_EQ((*h)[2], 3);
    // An id that does not exist gives null, so a caller has to check the handle before using it.
    EXPECT_EQ(load_prepared_resource(four_cc("DATA"), 6), nullptr);
}

} // namespace
