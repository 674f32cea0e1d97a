// Single values of planes: the three wrap kinds, clamping, the aux rule, writes into tiles and the
// 16.16 wrap.
#include "pictures_test_support.h"

#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/plane_access.h"

using namespace pictest;

namespace {

// Packs x into the low 12 bits and y above them, so each position below 4096 has its own value:
// (99, 49) gives 0x01031063. The set bit 24 keeps (0, 0) apart from the 0 read for a missing
// plane.
uint32_t code(int x, int y) {
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 12 | 0x01000000u;
}

class PlaneAccess : public ::testing::Test {
  protected:
    void SetUp() override {
        // Height comes before width here, while paint takes width first: the picture is 100 wide
        // and 50 high.
        pic = make_layer(50, 100, 0, 0);
        paint(slot_database(pic->image_plane), 100, 50, code);
    }
    void TearDown() override { dispose_layer(pic); }
    picture* pic = nullptr;
};

TEST_F(PlaneAccess, WrapKindsAndClamping) {
    // Kind 1 repeats plainly. Kind 2 moves x by the shift for each repeat crossed in y: (10, 60)
    // becomes y 10, x 10 + 30 = 40. Kind 3 moves y for each repeat crossed in x: (-5, 10) becomes
    // x 95, y 10 - 20, which wraps to 40. With wrap_on 0 the point is clamped.
    struct row {
        uint8_t wrap_on;
        int16_t kind;
        uint16_t shift;
        int16_t x, y, want_x, want_y;
    } rows[] = {
        {1, 1, 0, -1, -1, 99, 49},  {1, 1, 0, 100, 50, 0, 0},    {1, 1, 0, 250, -120, 50, 30},
        {1, 2, 30, 10, 60, 40, 10}, {1, 2, 30, 10, -1, 80, 49},  {1, 2, 30, 99, 50, 29, 0},
        {1, 3, 20, 105, 10, 5, 30}, {1, 3, 20, -5, 10, 95, 40},  {1, 3, 20, 100, 49, 0, 19},
        {0, 1, 0, -7, 3, 0, 3},     {0, 1, 0, 500, 500, 99, 49}, {0, 0, 0, 42, 17, 42, 17},
        {1, 7, 0, -5, 70, 0, 49}, // an unknown wrap kind is kept inside the picture
    };
    for (const auto& r : rows) {
        pic->wrap_on = r.wrap_on;
        pic->wrap_kind = r.kind;
        pic->brick_shift = r.shift;
        EXPECT_EQ(get_picture_pixel_wrapped(pic, r.x, r.y), code(r.want_x, r.want_y))
            << "kind " << r.kind << " at " << r.x << "," << r.y;
    }
}

TEST_F(PlaneAccess, AuxZeroReadsEmptyOnlyThroughThePixelRead) {
    pic->aux_plane.block = nullptr;
    EXPECT_EQ(get_plane_pixel_wrapped(pic, plane_aux, 3, 3), 0u); // missing plane
    picture* holder = new_picture(50, 100, 0);
    pic->aux_plane = acquire_database_ref(holder->image_plane);
    // Both reads meet the same stored zero: the pixel read turns it into 0xFFFFFFFF, the value
    // read returns it as it is.
    EXPECT_EQ(get_plane_pixel_wrapped(pic, plane_aux, 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(get_plane_value_wrapped(pic, plane_aux, 3, 3), 0u);
    release_database_ref(pic->aux_plane);
    dispose_layer(holder);
}

TEST_F(PlaneAccess, PlaneKindsWithoutPlanesGiveZeroAndStoreNothing) {
    for (int16_t kind : {int16_t{2}, int16_t{5}, int16_t{-1}, int16_t{plane_wet}, int16_t{plane_extra}}) {
        EXPECT_EQ(get_plane_pixel_wrapped(pic, kind, 1, 1), 0u) << kind;
        put_plane_pixel(pic, kind, 1, 1, 0x12345678u);
    }
    // The ignored writes must not have landed in the image plane instead.
    EXPECT_EQ(get_picture_pixel_wrapped(pic, 1, 1), code(1, 1));
    EXPECT_EQ(get_picture_pixel_wrapped(nullptr, 1, 1), 0u);
}

TEST(PlaneWrites, GoStraightIntoTheRightTile) {
    picture* pic = make_layer(300, 500, 0, 0);
    IPictureDatabase* db = slot_database(pic->image_plane);
    // Tiles are 240 pixels on a side, so x 239 and x 240 fall into neighbouring tiles.
    put_plane_pixel(pic, plane_image, 239, 239, 0xAABBCCDDu);
    put_plane_pixel(pic, plane_image, 240, 0, 0x11223344u);
    EXPECT_EQ(pixel_at(db, 239, 239), 0xAABBCCDDu);
    EXPECT_EQ(pixel_at(db, 240, 0), 0x11223344u);
    EXPECT_EQ(pixel_at(db, 238, 239), 0xff000000u);
    EXPECT_EQ(pixel_at(db, 241, 0), 0xff000000u);
    // Writes wrap like reads.
    pic->wrap_on = 1;
    pic->wrap_kind = 1;
    put_plane_pixel(pic, plane_image, -1, -1, 0x55u);
    EXPECT_EQ(pixel_at(db, 499, 299), 0x55u);
    dispose_layer(pic);
}

TEST(WrapPointFixed, ClampsAndWrapsIn1616) {
    // Zeroed fields leave wrapping off, so the first call clamps; no plane is needed for a
    // calculation on coordinates alone.
    picture pic{};
    pic.width = 10;
    pic.height = 5;
    int32_t x = 20 << 16, y = -3 << 16;
    wrap_point_fixed(&pic, &x, &y, nullptr, 0);
    // The upper limit is the last 16.16 value below the width, not the whole number 9.
    EXPECT_EQ(x, (10 << 16) - 1);
    EXPECT_EQ(y, 0);
    pic.wrap_on = 1;
    pic.wrap_kind = 2;
    pic.brick_shift = 3;
    // The fraction of 5 must come through the wrap unchanged.
    x = (2 << 16) + 5;
    y = -(1 << 16);
    wrap_point_fixed(&pic, &x, &y, nullptr, 0);
    EXPECT_EQ(y, 4 << 16);
    EXPECT_EQ(x, (9 << 16) + 5); // one repeat up: 2 - 3 wraps to 9
    // An area inside the picture with a shift of its own.
    const int32_t area[4] = {2 << 16, 1 << 16, 6 << 16, 3 << 16};
    // The area runs left, top, right, bottom with exclusive ends, so it is 4 wide and 2 high. x 7
    // is one repeat to the right and becomes 3; that repeat adds the passed shift of 1 to y,
    // giving 2.
    pic.wrap_kind = 3;
    x = 7 << 16;
    y = 1 << 16;
    wrap_point_fixed(&pic, &x, &y, area, 1 << 16);
    EXPECT_EQ(x, 3 << 16);
    EXPECT_EQ(y, 2 << 16);
}

} // namespace
