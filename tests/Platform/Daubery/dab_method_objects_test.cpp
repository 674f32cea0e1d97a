// The dab method objects: one for each dab kind above the computed dabs, in the table order the brush
// controls index by; within a stroke a changed setting reaches the next dab only through the change
// notice, and a setting the kind does not read changes nothing.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/dab_method_objects.h"
#include "dab_test_support.h"

namespace dab_method_objects_test {

using namespace dabtest;

constexpr int16_t kSide = 64;

// The indices do not follow the type numbers: type 7 sits at 7 but type 8 at 2 and type 11 at 4.
// The rows with an index use each of 0 to 19 once; types below 4 or above 23 answer -1.
TEST(DabMethodObjects, TableHoldsOneObjectPerKindInTheControlsOrder) {
    struct Row {
        int32_t dab_type;
        int index;
    };
    const Row rows[] = {{0, -1},  {3, -1},  {4, 0},   {5, 1},   {6, 6},   {7, 7},   {8, 2},   {9, 3},
                        {10, 8},  {11, 4},  {12, 5},  {13, 9},  {14, 10}, {15, 11}, {16, 12}, {17, 13},
                        {18, 14}, {19, 15}, {20, 16}, {21, 17}, {22, 18}, {23, 19}, {24, -1}, {100, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dab_type);
        EXPECT_EQ(dab_method_index(r.dab_type), r.index);
        if (r.index < 0) {
            // A kind without an object must give null here, and the row ends before -1 could be
            // used to index the table.
            EXPECT_EQ(dab_method_for(r.dab_type), nullptr);
            continue;
        }
        DabMethodObject* m = dab_method_table()[r.index];
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->dab_type(), r.dab_type);
        // Compares pointers, so the lookup by type has to return the very object held in the table
        // and not an equal one.
        EXPECT_EQ(dab_method_for(r.dab_type), m);
    }
}

// Every plane a dab of any kind may paint: a pixel image (dark blue left of column 32, white right of
// it, for the tools that move paint), a watercolour layer's planes and a liquid ink layer's planes.
struct AllPlanes {
    // Members initialise in declaration order, so standing first makes world() run before the
    // databases below are created.
    World& world_ = world();
    IPictureDatabase* image =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0x00FFFFFF, tdt_pixels, 0, 0);
    IPictureDatabase* water = RIP_instance().CreatePictureDatabase(kSide, kSide, 0, tdt_floats, 0, 0);
    IPictureDatabase* suspended =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0, tdt_packed_colour, 0, 0);
    IPictureDatabase* deposited =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0, tdt_packed_colour, 0, 0);
    // The fill value is passed as 32 raw bits, so a float plane needs the bit pattern of -0.5f;
    // converting the number itself would give a different fill. The water plane can pass a plain 0
    // because those bits are also 0.0f.
    IPictureDatabase* ink_volume =
        RIP_instance().CreatePictureDatabase(kSide, kSide, std::bit_cast<uint32_t>(-0.5f), tdt_floats, 0, 0);
    IPictureDatabase* ink_colour =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0xFF000000u, tdt_pixels, 0, 0);
    int16_t absorbance[256];
    AllPlanes() {
        // A falling ramp: entry 0 holds 1020, entry 255 holds 0, which all fits in int16_t.
        for (int i = 0; i < 256; ++i)
            absorbance[i] = int16_t((255 - i) * 4);
        const uint32_t blue = 0x00202080;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < 32; ++x)
                image->pb_put(short(y), short(x), 1, &blue);
    }
    // The struct owns its six databases and disposes of each once; the deleted copy operations
    // keep a second object from disposing of the same ones.
    ~AllPlanes() {
        for (IPictureDatabase* db : {image, water, suspended, deposited, ink_volume, ink_colour})
            db->dispose_database();
    }
    AllPlanes(const AllPlanes&) = delete;
    AllPlanes& operator=(const AllPlanes&) = delete;
    // Joins the planes in a fixed order into 6 x 64 x 64 = 24576 words. Float planes are taken as
    // raw bits, so comparing two dumps is exact, with no tolerance.
    std::vector<uint32_t> contents() const {
        std::vector<uint32_t> out;
        std::vector<uint32_t> row(kSide);
        for (IPictureDatabase* db : {image, water, suspended, deposited, ink_volume, ink_colour})
            for (int y = 0; y < kSide; ++y) {
                db->pb_get(short(y), 0, kSide, row.data());
                out.insert(out.end(), row.begin(), row.end());
            }
        return out;
    }
};

// The hook below is a plain function pointer and can carry no state, so the planes reach it
// through this global. It does not own them and is set only while two_dabs has its planes alive.
AllPlanes* g_planes = nullptr;

// Ignores the pictures it is given and describes the same full set of planes for each dab kind, so
// one harness serves them all. Without planes it returns false and leaves out unwritten; otherwise
// it resets out first, so fields not set here hold their defaults.
bool describe_all_planes(picture*, picture*, canvas*, EngineDabTarget* out) {
    if (g_planes == nullptr) return false;
    *out = EngineDabTarget{};
    out->db = g_planes->image;
    out->height = out->width = kSide;
    out->water_db = g_planes->water;
    out->suspended_db = g_planes->suspended;
    out->deposited_db = g_planes->deposited;
    out->absorbance = g_planes->absorbance;
    out->ink_volume_db = g_planes->ink_volume;
    out->ink_color_db = g_planes->ink_colour;
    return true;
}

// Two dabs of a stroke (places 1 and 2, so the knife pushes and the oil brush travels) on fresh
// planes; what every plane holds after them.
std::vector<uint32_t> two_dabs() {
    // New planes on each call, with fixed dab positions and seeds, let two calls under the same
    // settings be compared bit for bit.
    AllPlanes planes;
    g_planes = &planes;
    World& w = world();
    // The previous hook is put back after the dabs, so later tests do not get these planes
    // described to them.
    const auto kept = w.functions.describe_dab_target;
    w.functions.describe_dab_target = &describe_all_planes;
    // The marker serves as the stroke's target; the planes the dabs paint come from the hook, not
    // from the marker.
    picture* marker = make_layer(kSide, kSide, 0);
    picture_holder hold(marker);
    target(marker);
    for (uint32_t place : {1u, 2u}) {
        // Place 1 lands at x = 32 and place 2 at x = 38, both with radius 8, so both dabs straddle
        // the blue and white edge at column 32 and tools that move paint have something to show.
        DabInstance d = dab_at(26.0f + 6.0f * float(place), 32.0f, 8.0f, 0x00C00000);
        // The place must not be 0 here: a dab at place 0 takes the variant as it stands, which
        // would hide whether the notice was needed.
        d.index = place;
        d.flow = 1.0f;
        d.feature_size = 2.0f;
        d.seed = 0x1234u + place;
        Rect changed{0, 0, 0, 0};
        lay_dab(d, &changed);
    }
    w.functions.describe_dab_target = kept;
    // Cleared before planes goes out of scope, so the global does not dangle; the dump returned
    // below is a copy taken while the planes still exist.
    g_planes = nullptr;
    return planes.contents();
}

// How many values of two plane dumps differ.
size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Dumps of unequal length count as different from the start: sizes 3 and 5 begin at 5, and
    // differences in the first 3 words are added to that.
    size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

TEST(DabMethodObjects, TheNoticeBringsAChangedSettingToTheNextDabAndOnlyWhatTheKindReads) {
    using Change = void (*)(BrushVariant&);
    struct Row {
        int32_t dab_type;
        Change read;   // a setting the kind's dabs are laid with, changed
        Change unread; // a setting the kind never reads, changed
    };
    // Each change must move away from the baseline set in the loop, such as flow 200 to 600 or
    // wetness 0.5 to 1.0; an equal value would make the check of a read setting fail. The unread
    // setting varies because the digital oil tool uses the oil settings.
    const Row rows[] = {
        {dab_camel_hair, [](BrushVariant& v) { v.feature_size = 5.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_flat, [](BrushVariant& v) { v.base_angle = 0.7f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_palette_knife, [](BrushVariant& v) { v.base_angle = 0.7f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_bristle_spray, [](BrushVariant& v) { v.bristle_fraction = 0.9f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_airbrush, [](BrushVariant& v) { v.flow = 600.0f; },
         [](BrushVariant& v) { v.bristle_fraction = 0.9f; }},
        {dab_pixel_airbrush, [](BrushVariant& v) { v.flow = 600.0f; },
         [](BrushVariant& v) { v.bristle_fraction = 0.9f; }},
        {dab_line_airbrush, [](BrushVariant& v) { v.spread = 1.4f; },
         [](BrushVariant& v) { v.bristle_fraction = 0.9f; }},
        {dab_projection, [](BrushVariant& v) { v.pen_type = pen_subtractive; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_rendered, [](BrushVariant& v) { v.profile = profile_cusp; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_liquid_ink_camel_hair, [](BrushVariant& v) { v.volume = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_liquid_ink_flat, [](BrushVariant& v) { v.volume = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_liquid_ink_palette_knife, [](BrushVariant& v) { v.volume = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_liquid_ink_bristle_spray, [](BrushVariant& v) { v.volume = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_liquid_ink_airbrush, [](BrushVariant& v) { v.volume = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_water_color_camel_hair, [](BrushVariant& v) { v.wetness = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_water_color_flat, [](BrushVariant& v) { v.wetness = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_water_color_palette_knife, [](BrushVariant& v) { v.wetness = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_water_color_bristle_spray, [](BrushVariant& v) { v.wetness = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_water_color_airbrush, [](BrushVariant& v) { v.wetness = 1.0f; },
         [](BrushVariant& v) { v.oil_viscosity = 0.95f; }},
        {dab_digital_oil_tool, [](BrushVariant& v) { v.oil_wetness = 0.9f; },
         [](BrushVariant& v) { v.volume = 0.95f; }},
    };
    // Ties the number of rows to the table size, so adding a kind without a row here stops the
    // build. It does not notice a kind listed twice.
    static_assert(sizeof rows / sizeof rows[0] == kDabMethodCount);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dab_type);
        set_variant(r.dab_type, pen_opacity, 8.0f);
        // A reference to the live variant: writing to v is the change of setting under test.
        BrushVariant& v = world().variant;
        v.feature_size = 2.0f;
        v.flow = 200.0f;
        v.spread = 0.5f;
        v.wetness = 0.5f;
        v.volume = 0.5f;
        v.liquid_ink_type = ink_plus_color;
        v.oil_load = 0.5f;
        v.oil_wetness = 0.5f;
        v.oil_viscosity = 0.2f;
        v.oil_blend = 0.5f;
        // The baseline has to be complete before the rebuild, since the dabs of a stroke go on
        // using the settings taken earlier.
        ASSERT_EQ(rebuild(), 0);
        DabMethodObject* method = current_brush_dab()->method;
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->dab_type(), r.dab_type);
        const std::vector<uint32_t> before = two_dabs();
        // Compares against untouched planes. A kind that painted nothing would otherwise pass both
        // equality checks below without proving anything.
        ASSERT_GT(differing(before, AllPlanes().contents()), 0u) << "the dabs paint";

        const BrushVariant kept = v;
        r.read(v);
        EXPECT_EQ(differing(two_dabs(), before), 0u) << "no notice, the dabs keep the settings they took";
        method->settings_changed();
        EXPECT_GT(differing(two_dabs(), before), 0u) << "the notice brings the change";

        // Restores the whole variant first, so the notice that follows also withdraws the read
        // change and the unread setting is the sole difference from the baseline.
        v = kept;
        r.unread(v);
        method->settings_changed();
        EXPECT_EQ(differing(two_dabs(), before), 0u) << "a setting the kind does not read";
    }
}

TEST(DabMethodObjects, AStrokeStartsFromTheVariantAsItIs) {
    set_variant(dab_camel_hair, pen_opacity, 8.0f);
    world().variant.feature_size = 2.0f;
    ASSERT_EQ(rebuild(), 0);
    // Taken as a copy, because the dab below is expected to replace the brush's own bristles; a
    // reference would compare them with themselves.
    const std::vector<float> bristles = current_brush_dab()->bristles;
    world().variant.feature_size = 5.0f;
    // A dab laid outside a stroke (place 0) takes the variant as it is now.
    Rect changed{0, 0, 0, 0};
    picture* layer = make_layer(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(layer);
    target(layer);
    DabInstance d = dab_at(32, 32, 8);
    lay_dab(d, &changed);
    EXPECT_NE(current_brush_dab()->bristles, bristles);
    // The method is fetched again after the dab instead of being kept from before it. The exact
    // comparison holds because 5.0f is passed on without arithmetic.
    EXPECT_EQ(current_brush_dab()->method->settings().feature_size, 5.0f);
}

} // namespace dab_method_objects_test
