// Placing a picture into the current document: the new layer on top of the stack, where it lands, its
// pixels (a document with layers flattened), its name and the one undo step that takes it back; the
// refusals; and the "place" command compiled from text, printed back, played from a file and recorded.
#include <cstring>
#include <string>
#include <vector>

#include "support/image_tools.h"
#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/place_picture.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/picture_file_read.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

// A pstring of a text.
std::vector<unsigned char> pstr(const std::string& text) {
    // One byte holds the length, so the text may have at most 255 characters. No terminating zero
    // is added, and the vector must outlive any pointer taken from it.
    std::vector<unsigned char> p(text.size() + 1);
    p[0] = static_cast<unsigned char>(text.size());
    std::memcpy(p.data() + 1, text.data(), text.size());
    return p;
}

// The colour a test picture holds at (x, y), with a top byte that placing must not keep.
uint32_t picture_colour(int x, int y) {
    return 0x80000000u | (hash(uint32_t(x), uint32_t(y), 7) & 0x00FFFFFFu);
}

// The result is handed straight to place_picture or place_document and not disposed of here, even
// where the call is expected to refuse, so the tests rely on those functions taking it over.
picture* test_picture(int16_t height, int16_t width) {
    picture* p = new_picture(height, width, 0);
    if (p) paint(slot_database(p->image_plane), width, height, picture_colour);
    return p;
}

// Takes canvas coordinates. The plane's pixel (0,0) lies at the layer's origin, so the origin is
// subtracted first; pb_get wants the row before the column.
uint32_t layer_pixel(picture* l, int x, int y) {
    uint32_t p = 0;
    slot_database(l->image_plane)->pb_get(short(y - l->origin_v), short(x - l->origin_h), 1, &p);
    return p;
}

// A 300 x 200 canvas holding one layer, A.
class Placing : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        // The undo pool is shared by all tests. Starting from an empty one lets a test take the
        // newest record as its own step, or expect none at all.
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(200, 300);
        current_canvas = c;
        A = make_layer(20, 20, 0, 0);
        append(c, A);
    }
    void TearDown() override {
        // The globals are cleared before the canvas is freed, so that neither is left pointing at
        // a disposed record.
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    int layers() { return int(list_count(&c->children)); }
    // Children run from bottom to top in a circular list, so the head's prev is the top layer.
    // With no layers it would be the head itself, so call this only when one exists.
    picture* top() { return static_cast<picture*>(reinterpret_cast<layer_header*>(c->children.prev)); }

  public:
    canvas* c = nullptr;
    picture* A = nullptr;
};

TEST_F(Placing, APictureLandsCentredOnTopNamedAfterItsFileAndOneUndoStepTakesItBack) {
    struct row {
        const char* name;
        int16_t height, width;
        // Order is top, left, bottom, right. On the 200 high, 300 wide canvas a 40 x 60 picture
        // starts at (200 - 40) / 2 = 80 and (300 - 60) / 2 = 120. For 41 x 61 the halves 79.5 and
        // 119.5 become 79 and 119, and for 260 x 420 the starts are -30 and -60.
        Rect expected;
    } rows[] = {
        {"smaller than the canvas", 40, 60, {80, 120, 120, 180}},
        {"odd sizes round towards the top left", 41, 61, {79, 119, 120, 180}},
        {"larger than the canvas: it reaches past every edge", 260, 420, {-30, -60, 230, 360}},
    };
    const auto path = pstr("/pictures/holiday/Beach at noon, the long version.jpg");
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Selected again on each pass, so that the deselection checked below is the work of this
        // row's placement.
        A->selected = 1;
        set_current_layer(c, A);
        ASSERT_TRUE(place_picture(test_picture(r.height, r.width), false, path.data()));
        ASSERT_EQ(layers(), 2);
        picture* placed = top();
        EXPECT_EQ(c->current_layer, placed);
        EXPECT_EQ(A->selected, 0) << "the other layers are deselected";
        EXPECT_EQ(placed->kind, picture_kind_pixel);
        EXPECT_EQ(placed->opacity, 0xFFFF);
        EXPECT_EQ(placed->composite_method, 0);
        EXPECT_EQ(placed->bounds.top, r.expected.top);
        EXPECT_EQ(placed->bounds.left, r.expected.left);
        EXPECT_EQ(placed->bounds.bottom, r.expected.bottom);
        EXPECT_EQ(placed->bounds.right, r.expected.right);
        // The folders are dropped and the cut falls just after the dot, which is character 32. The
        // extension is lost only to the length limit: shorter names keep theirs.
        EXPECT_EQ(pstring_text(placed->name), std::string("Beach at noon, the long version.").substr(0, 32))
            << "the file's name, cut to 32 characters";
        // Every third column and row is compared, including those beyond the canvas edges in the
        // oversized case, so the part that hangs over must be kept. The whole word is compared, so
        // the source's top byte 0x80 must have become 0.
        int wrong = 0;
        for (int y = 0; y < r.height; y += 3)
            for (int x = 0; x < r.width; x += 3)
                if (layer_pixel(placed, r.expected.left + x, r.expected.top + y) !=
                    (picture_colour(x, y) & 0x00FFFFFFu))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "the picture's colours, every pixel covering";
        // For the first row this reads x = 119, one column left of the picture. The oversized row
        // starts at -60 and is left out.
        if (r.expected.left > 0) {
            EXPECT_EQ(layer_pixel(placed, r.expected.left - 1, r.expected.top) >> 24, 0xFFu)
                << "clear beside the picture";
        }

        undo_record* step = newest_undo_record();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->command, kPlaceOpcode);
        // From here on placed may no longer exist, so only the layer count is checked. The final
        // undo matters to the loop: it leaves A alone again, as the next row's count of 2 expects.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(layers(), 1);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(layers(), 2);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(layers(), 1);
    }
}

TEST_F(Placing, ADocumentWithLayersIsPlacedAsItsComposite) {
    canvas* d = make_canvas(20, 30);
    ASSERT_NE(d, nullptr);
    picture* L = make_layer(10, 10, 5, 5);
    paint(slot_database(L->image_plane), 10, 10, [](int, int) { return 0x00112233u; });
    append(d, L);
    // Read before placing, because the document is handed over to place_document and must not be
    // touched afterwards.
    const uint32_t under = pixel_at(slot_database(d->image_plane), 0, 0);
    // The offset is where the document's top left corner lands: 30 x 20 at (7, 9) ends at 37 and
    // 29. L covers document pixels 5 to 14 both ways, so (6, 6) shows the layer and (0, 0) the
    // bare canvas.
    ASSERT_TRUE(place_document(translation_transform(7 * kTransformOne, 9 * kTransformOne), d, false, false,
                               pstr("Layered.rif").data()));
    picture* placed = top();
    EXPECT_EQ(placed->bounds.left, 7);
    EXPECT_EQ(placed->bounds.top, 9);
    EXPECT_EQ(placed->bounds.right, 37);
    EXPECT_EQ(placed->bounds.bottom, 29);
    EXPECT_EQ(layer_pixel(placed, 7 + 6, 9 + 6), 0x00112233u) << "the document's layer";
    EXPECT_EQ(layer_pixel(placed, 7, 9), under & 0x00FFFFFFu) << "its canvas where no layer covers it";
    EXPECT_EQ(pstring_text(placed->name), "Layered.rif");
}

// The placed layer keeps the picture as its source and shows it through the transform: scaled by 2 about
// its corner, each pixel corner takes the source pixel nearest its backward image.
TEST_F(Placing, AScaledPlacementShowsThePictureAtTwiceItsSize) {
    // Only the forwards scale is changed. The backwards part stays as translation_transform made
    // it, so the doubled size checked below has to follow from the forwards part.
    layer_transform scaled = translation_transform(5 * kTransformOne, 6 * kTransformOne);
    scaled.forwards_xx = scaled.forwards_yy = 2 * kTransformOne;
    ASSERT_TRUE(place_document(scaled, test_picture(10, 12), false, false, pstr("/x/p.jpg").data()));
    picture* placed = top();
    EXPECT_GT(placed->transform_mode, 0);
    EXPECT_EQ(placed->bounds.left, 5);
    EXPECT_EQ(placed->bounds.top, 6);
    EXPECT_EQ(placed->bounds.right, 5 + 24);
    EXPECT_EQ(placed->bounds.bottom, 6 + 20);
    // Columns 0, 1, 2, 3 take source columns 0, 1, 1, 2, by (x + 1) >> 1. Column 23 would take
    // source column 12 and row 19 source row 10, both just past the 12 x 10 picture, so that last
    // column and row are not compared.
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            if (layer_pixel(placed, 5 + x, 6 + y) != (picture_colour((x + 1) >> 1, (y + 1) >> 1) & 0x00FFFFFFu) &&
                (x + 1) >> 1 < 12 && (y + 1) >> 1 < 10)
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(Placing, NothingIsPlacedWithoutADocumentOrForATransformWithoutAnInverse) {
    const auto path = pstr("/x/p.jpg");
    current_canvas = nullptr;
    EXPECT_FALSE(place_picture(test_picture(10, 10), false, path.data()));
    // Put back at once, so that the refusals that follow come from the transform or the missing
    // picture and not from the lack of a document.
    current_canvas = c;
    layer_transform flat = translation_transform(0, 0);
    // With the cross terms at 0 the determinant is 1 * 0 - 0 * 0 = 0, so the picture would
    // collapse onto a line and no inverse exists.
    flat.forwards_yy = 0;
    EXPECT_FALSE(place_document(flat, test_picture(10, 10), false, false, path.data()));
    EXPECT_FALSE(place_document(translation_transform(32000 * kTransformOne, 0), test_picture(10, 10), false,
                                false, path.data()))
        << "too far out for a layer's plane";
    EXPECT_FALSE(place_picture(nullptr, false, path.data()));
    EXPECT_EQ(layers(), 1);
    // A refusal must leave no undo step behind, or the user's next undo would take back nothing.
    EXPECT_EQ(newest_undo_record(), nullptr);
}

class PlaceScripts : public Placing, public layer_scripts {
  protected:
    // The canvas is made before the script support starts, and the tear-down runs the other way
    // round, so scripts stop while the canvas still exists.
    void SetUp() override {
        Placing::SetUp();
        start("placing");
    }
    void TearDown() override {
        stop();
        Placing::TearDown();
    }
    // The three lines of a place at (x, y) without scale.
    static std::string place_text(const std::string& path, int retain, int x, int y) {
        // The spacing is part of the test, since printed scripts are compared with this text
        // character by character: %8.5f gives "12.00000" but " 3.00000" with a leading space. A
        // path too long for the buffer would be cut off by snprintf.
        char text[600];
        std::snprintf(
            text, sizeof text,
            "place \"%s\" retain_mask %d pyramid 0 source_x  0.00000 source_y  0.00000 forwards_xx  "
            "1.00000 forwards_xy  0.00000\n"
            "place2 forwards_yx  0.00000 forwards_yy  1.00000 backwards_xx  1.00000 backwards_xy  "
            "0.00000\n"
            "place3 backwards_yx  0.00000 backwards_yy  1.00000 dest_x %8.5f dest_y %8.5f\n",
            path.c_str(), retain, double(x), double(y));
        return text;
    }
};

TEST_F(PlaceScripts, TheCommandCompilesPrintsAndPadsItsPathToAnEvenLength) {
    // Both paths end up at the same stored size: 60 + 1 + 2 + 1 pad = 64 and 60 + 1 + 3 = 64.
    for (const char* path : {"ab", "abc"}) {
        SCOPED_TRACE(path);
        const std::string text = place_text(path, 1, 12, 3);
        const int16_t id = compile(text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(printed(id), text);
        const Bytes stored = bytes_of(id);
        ASSERT_EQ(stored.size(), 64u) << "60 bytes and the path: length byte, characters, a pad when even";
        // Numbers are stored high byte first. Bytes 4 to 7 hold the token's length, 64, and byte 9
        // is the low byte of retain_mask, here 1.
        EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 12), (Bytes{0, 179, 0, 0, 0, 0, 0, 64, 0, 1, 0, 0}));
        // The destination is 16.16 fixed point: 12 is stored as 0, 12, 0, 0 and 3 as 0, 3, 0, 0, x
        // before y.
        EXPECT_EQ(Bytes(stored.begin() + 52, stored.begin() + 60), (Bytes{0, 12, 0, 0, 0, 3, 0, 0}));
        const Bytes expected_path = std::strlen(path) == 2 ? Bytes{2, 'a', 'b', 0} : Bytes{3, 'a', 'b', 'c'};
        EXPECT_EQ(Bytes(stored.begin() + 60, stored.end()), expected_path);
    }
    EXPECT_LT(
        compile("place \"ab\" retain_mask 0 pyramid 0 source_x 0 source_y 0 forwards_xx 1 forwards_xy 0\n"),
        0)
        << "the continuation lines are missing";
    // The path is required: a place without one is refused at compile time with a negative id.
    EXPECT_LT(compile("place retain_mask 0 pyramid 0\n"), 0);
}

TEST_F(PlaceScripts, APlayedPlaceReadsItsFilePlacesItWhereRecordedAndRecordsOneToken) {
    std::vector<uint32_t> pixels(24 * 16, 0x00408020u);
    const std::string file = dir + "/Pic.jpg";
    ASSERT_EQ(write_rgb_jpeg_file(file.c_str(), 24, 16, pixels.data()), 0);
    const int16_t id = compile(place_text(file, 1, 10, 20));
    ASSERT_GE(id, 0);
    int16_t recorded = -1;
    // The recorder has to run before the script is played to catch its token. The recorded id is
    // read only after the session is disposed of, and starts at -1 so that an id never filled in
    // is noticed.
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    ASSERT_EQ(layers(), 2);
    picture* placed = top();
    EXPECT_EQ(placed->bounds.left, 10);
    EXPECT_EQ(placed->bounds.top, 20);
    EXPECT_EQ(placed->bounds.right, 34);
    EXPECT_EQ(placed->bounds.bottom, 36);
    // JPEG is lossy, so each colour channel may be off by up to 4. Canvas point (15, 25) is pixel
    // (5, 5) of the picture placed at (10, 20).
    EXPECT_LE(colour_distance(layer_pixel(placed, 15, 25), 0x00408020u), 4);
    EXPECT_EQ(pstring_text(placed->name), "Pic.jpg");
    // A picture without masks keeps no coverage of its own: the token says so.
    Bytes expected = bytes_of(id);
    // Byte 9 is the retain_mask flag, which the played script had set to 1. The rest of the
    // recorded token must match the compiled one byte for byte.
    expected[9] = 0;
    EXPECT_EQ(bytes_of(recorded), expected);

    // A path that climbs out of its folders names no file to read.
    const std::string climbing = dir + "/../" + dir.substr(dir.rfind('/') + 1) + "/Pic.jpg";
    // Proves that the climbing path does reach the existing file, so the missing layer below is
    // due to the form of the path and not to an absent file.
    ASSERT_EQ(access(climbing.c_str(), R_OK), 0);
    // Playback itself still reports success when the place is refused, so the layer count is what
    // shows that nothing was placed.
    EXPECT_TRUE(play(compile(place_text(climbing, 0, 0, 0))));
    EXPECT_EQ(layers(), 2);
    script_token t{kPlaceOpcode, 0, 64};
    EXPECT_FALSE(place_command(script_mode_execute, nullptr, &t, nullptr, 0));
}

// A bitmap another program wrote is placed with its pixels as they are.
TEST_F(PlaceScripts, ABitmapIsPlacedWithItsPixels) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed: no bitmap to place";
    const std::string file = dir + "/Pic.bmp";
    image_tools::run({"convert", "-size", "24x16", "xc:#408020", "BMP3:" + file});
    ASSERT_EQ(access(file.c_str(), R_OK), 0);
    EXPECT_TRUE(play(compile(place_text(file, 1, 10, 20))));
    ASSERT_EQ(layers(), 2);
    picture* placed = top();
    EXPECT_EQ(placed->bounds.right - placed->bounds.left, 24);
    EXPECT_EQ(placed->bounds.bottom - placed->bounds.top, 16);
    // No tolerance is needed as in the JPEG test, because a bitmap stores its colours without
    // loss. The top byte is masked off and not checked here.
    EXPECT_EQ(layer_pixel(placed, 15, 25) & 0x00FFFFFFu, 0x00408020u);
}

TEST_F(PlaceScripts, FilesThatHoldNoPictureAreNotRead) {
    struct row {
        const char* name;
        const char* bytes;
    } rows[] = {{"Broken.jpg", "not a picture"}, {"Empty.jpg", ""}, {"Other.tif", "II*\0"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string file = dir + "/" + r.name;
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(r.bytes, f);
        std::fclose(f);
        FSSpec spec{};
        // The file exists and its path resolves, so the null picture that follows comes from the
        // content alone. Both ways in are tried: the reader itself and the placement by path.
        ASSERT_EQ(path_to_fsspec(file, &spec), noErr);
        EXPECT_EQ(read_picture_file(spec), nullptr);
        const auto path = pstr(file);
        EXPECT_FALSE(place_file_from_path(path.data(), translation_transform(0, 0), false, false));
    }
    FSSpec missing{};
    // A missing file is already reported while the path is resolved, and the reader must still
    // return null when given the resulting spec.
    ASSERT_EQ(path_to_fsspec(dir + "/Missing.jpg", &missing), fnfErr);
    EXPECT_EQ(read_picture_file(missing), nullptr);
    // Only A is left, so none of the refused files added a layer on its way to failing.
    EXPECT_EQ(layers(), 1);
}

} // namespace
