// The palette definition compiler: every shipped palette (which between them hold every widget kind)
// written in the stored form reads back and writes again to the same bytes, and the compiled file holds
// those bytes; builders check names against numbers, rebuild or keep what a palette had, and their
// palettes pack to the size worked out and load back equal; a small packed palette damaged every way
// (cut at every length, bytes flipped from a fixed seed, counts off by one, refused type codes) is
// refused with a reason, without a crash or a leak.
#include "Palettes/palette_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/byte_fields.h"
#include "support/dialog_fixture.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/picture_areas.h"
#include "Palettes/picture_objects.h"
#include "Palettes/widget_records.h"
#include "Palettes/radio_group.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

const unsigned char* pname(const char* text) {
    static std::vector<std::vector<unsigned char>> kept;
    std::vector<unsigned char> p(std::strlen(text) + 1);
    p[0] = uint8_t(std::strlen(text));
    std::memcpy(p.data() + 1, text, p[0]);
    kept.push_back(p);
    return kept.back().data();
}

// The first offset where two byte strings differ, -1 when equal.
long first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

std::vector<uint8_t> stored(const palette_record& p) {
    std::vector<uint8_t> bytes;
    write_palette_definition(p, &bytes);
    bytes[144] = bytes[145] = 0xFF; // the resource file is not part of the stored form
    return bytes;
}

void collect_kinds(const palette_record& p, std::set<int>* kinds) {
    for (const palette_obj* o : p.objects)
        kinds->insert(o->kind);
    for (const palette_state* s : p.states)
        for (const palette_obj* o : s->objects)
            kinds->insert(o->kind);
}

struct PaletteCompiler : DialogFixture {
    int16_t file = -1;
    void SetUp() override {
        DialogFixture::SetUp();
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        startup_resource_file = file;
    }
    void TearDown() override {
        dispose_all_palettes();
        close_resource_file(file);
        startup_resource_file = -1;
        set_resource_converter(nullptr, nullptr);
        DialogFixture::TearDown();
    }
};

TEST_F(PaletteCompiler, ShippedPalettesOfEveryKindPackAndLoadBackEqual) {
    ASSERT_TRUE(load_all_palettes(file));
    std::set<int> kinds;
    for (palette_record* p : palette_list()) {
        SCOPED_TRACE(p->palette_id);
        collect_kinds(*p, &kinds);
        const std::vector<uint8_t> bytes = stored(*p);
        EXPECT_EQ(int32_t(bytes.size()), packed_palette_size(*p));
        std::string error;
        palette_record* again = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
        ASSERT_NE(again, nullptr) << error;
        EXPECT_EQ(first_difference(stored(*again), bytes), -1);
        free_palette_record(again);
    }
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 29})
        EXPECT_TRUE(kinds.count(kind)) << "the shipped palettes hold no widget of kind " << kind;

    // The compiled file holds each touched palette's stored bytes under its id.
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/compiler-test/CompIntf.rsrc";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    for (palette_record* p : palette_list())
        p->modified = 1;
    ASSERT_TRUE(write_compiled_interfaces(path));
    const int16_t compiled = open_resource_file_path(path, fsRdPerm);
    ASSERT_GE(compiled, 0);
    set_resource_converter(nullptr, nullptr); // the definition's bytes as stored
    for (palette_record* p : palette_list()) {
        EXPECT_EQ(p->modified, 0);
        Handle h = get_current_file_resource(kPaletteDefinitionType, p->palette_id);
        ASSERT_NE(h, nullptr) << p->palette_id;
        const std::vector<uint8_t> bytes = stored(*p);
        ASSERT_EQ(get_handle_size(h), int32_t(bytes.size()));
        EXPECT_EQ(std::memcmp(*h, bytes.data(), bytes.size()), 0) << p->palette_id;
    }
    close_resource_file(compiled);
    set_current_resource_file(file);
}

// A small palette made by the builders: a radio group, a picture area, a flat colour, a program area, a
// shadow, a picture button and a push button in common, a page with a browser area.
palette_record* build_small(pixel_handle pixels) {
    const palette_description d{60, 120};
    palette_record* p = new_palette_record(pname("Built"), d, 40, 0, 24);
    if (!p) return nullptr;
    (void)new_radio_group(p, nullptr, 3);
    int16_t id = 1;
    for (int16_t type : {1, 18, 7, 3, 19, 12}) {
        const compiler_layer layer{Rect{int16_t(4 * id), 4, int16_t(4 * id + 2), 6}, pname("Layer"), pixels};
        if (!new_palette_object(p, nullptr, type, layer, 0x8000A00, id++)) return nullptr;
    }
    palette_state* s = new_palette_state(p, pname("Page"), d, 2, 10);
    const compiler_layer area{Rect{30, 0, 60, 120}, pname("Area"), nullptr};
    if (!s || !new_palette_object(p, s, 31, area, 0xA00, id)) return nullptr;
    return p;
}

TEST_F(PaletteCompiler, BuildersCheckNamesAndTheirPalettesPackToTheirSize) {
    pixel_handle pixels = new_pixel_handle(2, 2);
    fill_pixel_handle_rect(pixels, Rect{0, 0, 2, 2}, 0x00336699);
    palette_record* p = build_small(pixels);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objects.size(), 6u);
    EXPECT_EQ(p->objects.front()->kind, palette_kind_push_btn) << "each new widget goes to the front";
    EXPECT_EQ(static_cast<rect_flat_color_object*>(p->objects[4])->color, 0x336699u) << "the top-left pixel";
    const std::vector<uint8_t> bytes = stored(*p);
    EXPECT_EQ(int32_t(bytes.size()), packed_palette_size(*p));
    EXPECT_EQ(packed_palette_size(*p), 146 + 154 + 6 * 76 + 274 + 138 + 264 + 2 + 130 + 206 + 120 + 76);
    std::string error;
    palette_record* again = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(first_difference(stored(*again), bytes), -1);
    free_palette_record(again);

    // Packed into a compiled file, the pictures made from layers are stored from 150 x the palette's id
    // up and the widgets read back with them.
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/compiler-test/Built.rsrc";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(write_compiled_interfaces(path));
    EXPECT_EQ(p->modified, 0);
    const int16_t compiled = open_resource_file_path(path, fsRdPerm);
    ASSERT_GE(compiled, 0);
    Handle packed = get_current_file_resource(kPaletteDefinitionType, 40);
    ASSERT_NE(packed, nullptr);
    palette_record* from_file =
        parse_palette_definition(reinterpret_cast<const uint8_t*>(*packed), get_handle_size(packed), &error);
    ASSERT_NE(from_file, nullptr) << error;
    std::set<int16_t> picture_ids;
    for (palette_obj* o : from_file->objects) {
        pixel_handle shown = nullptr;
        int16_t picture_id = -1;
        if (o->kind == palette_kind_masked_24_bit) {
            shown = static_cast<masked_24_bit_object*>(o)->picture;
            picture_id = static_cast<masked_24_bit_object*>(o)->picture_id;
        } else if (o->kind == palette_kind_rect_picture) {
            shown = static_cast<rect_picture_object*>(o)->picture;
            picture_id = static_cast<rect_picture_object*>(o)->picture_id;
        } else {
            continue;
        }
        picture_ids.insert(picture_id);
        ASSERT_TRUE(load_purged_handle(shown, compiled)) << picture_id;
        uint32_t first = 0;
        std::memcpy(&first, *shown + sizeof(Rect), 4);
        EXPECT_EQ(first & 0xFFFFFF, 0x336699u) << picture_id;
    }
    EXPECT_EQ(picture_ids, (std::set<int16_t>{6000, 6001}));
    free_palette_record(from_file);
    close_resource_file(compiled);
    set_current_resource_file(file);

    // Names against numbers.
    int alerts = layer_alerts_shown(nullptr);
    EXPECT_EQ(new_palette_record(pname("Built"), palette_description{10, 10}, 41, 0, 0), nullptr);
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_STREQ(last.text, "palette names and numbers don't match");
    palette_record* five = new_palette_record(pname("Built"), palette_description{10, 10}, 5, 0, 0);
    ASSERT_NE(five, nullptr) << "id 5 is always new";
    EXPECT_NE(five, p);
    alerts = layer_alerts_shown(nullptr);
    EXPECT_EQ(new_palette_state(p, pname("Page"), palette_description{}, 3, 0), nullptr);
    EXPECT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_STREQ(last.text, "state replacement number does not match");
    EXPECT_EQ(new_palette_object(p, nullptr, 8, compiler_layer{}, 0, 9), nullptr)
        << "no layer form for sliders";

    // A current page keeps what the palette had; a rebuild with none clears it.
    EXPECT_EQ(new_palette_record(pname("Built"), palette_description{70, 130}, 40, 2, 0), p);
    EXPECT_EQ(p->objects.size(), 6u);
    EXPECT_EQ(new_palette_record(pname("Built"), palette_description{70, 130}, 40, 0, 0), p);
    EXPECT_TRUE(p->objects.empty());
    EXPECT_TRUE(p->radio_groups.empty());
    EXPECT_EQ(p->width, 130);
    palette_record* empty = new_palette_record(pname("Empty"), palette_description{5, 5}, 42, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(packed_palette_size(*empty), 146);
    EXPECT_EQ(stored(*empty).size(), 146u);
    free_handle(pixels);
}

TEST_F(PaletteCompiler, DamagedDefinitionsAreRefusedWithAReason) {
    pixel_handle pixels = new_pixel_handle(2, 2);
    fill_pixel_handle_rect(pixels, Rect{0, 0, 2, 2}, 0x00336699);
    palette_record* p = build_small(pixels);
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> good = stored(*p);
    free_handle(pixels);
    auto parse = [](const std::vector<uint8_t>& bytes, std::string* error) {
        palette_record* q = parse_palette_definition(bytes.data(), int32_t(bytes.size()), error);
        const bool ok = q != nullptr;
        free_palette_record(q);
        return ok;
    };
    // Every length short of the whole.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(parse(cut, &error)) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
    // Counts off by one, type codes no class has.
    const size_t first_type = 146 + 154 + 2;
    const struct {
        const char* what;
        size_t at;
        int16_t value;
    } edits[] = {
        {"one object more", 34, 7},       {"a negative object count", 34, -1},
        {"one page more", 44, 2},         {"one group more", 54, 2},
        {"type code 0", first_type, 0},   {"type code 10", first_type, 10},
        {"type code 28", first_type, 28}, {"type code 32", first_type, 32},
        {"type code -1", first_type, -1},
    };
    for (const auto& e : edits) {
        std::vector<uint8_t> bad = good;
        be_put16(bad.data() + e.at, uint16_t(e.value));
        std::string error;
        EXPECT_FALSE(parse(bad, &error)) << e.what;
        EXPECT_FALSE(error.empty()) << e.what;
    }
    // Bytes flipped anywhere: refused with a reason or read, never a crash or a leak.
    std::mt19937 random(20261218);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 3; ++k)
            bad[random() % bad.size()] ^= uint8_t(1u << (random() % 8));
        std::string error;
        if (!parse(bad, &error)) {
            EXPECT_FALSE(error.empty()) << "round " << i;
        }
    }
    std::string error;
    EXPECT_TRUE(parse(good, &error)) << error;
}

} // namespace
