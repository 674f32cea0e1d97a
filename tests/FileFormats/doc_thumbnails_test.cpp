// Folder thumbnails: sizes, one picture per document name however often it is saved, names compared
// without case, and the stored picture holding the reduced document.
#include <vector>

#include "doc_fixture.h"

#include "Base/fixed_math.h"
#include "Controls/pixmap32.h"
#include "Controls/resource_files.h"
#include "FileFormats/document_thumbnails.h"
#include "FileFormats/reduced_rendering.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

using namespace doctest;

namespace {

TEST(Thumbnails, SizeKeepsTheProportionsWith120OnTheLongerSide) {
    struct row {
        int16_t rows, columns, want_rows, want_columns;
    } cases[] = {{300, 100, 120, 40}, {100, 300, 40, 120}, {77, 77, 120, 120},
                 {1000, 1, 120, 1},   {1, 5000, 1, 120},   {0, 10, 0, 0}};
    for (const row& r : cases) {
        // Starting from -1 shows that both results are written even for the empty picture, whose
        // expected size is zero.
        int16_t rows = -1, columns = -1;
        thumbnail_size(r.rows, r.columns, &rows, &columns);
        EXPECT_EQ(rows, r.want_rows) << r.rows << " x " << r.columns;
        EXPECT_EQ(columns, r.want_columns) << r.rows << " x " << r.columns;
    }
}

TEST(Thumbnails, PicturesKeepTheirPixelsAndRefuseDamagedBlocks) {
    std::vector<uint32_t> pixels(6 * 5);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = pattern(int(i), 3, 9) | 0xFF000000u;
    Handle pict = pixels_to_picture(pixels.data(), 6, 5);
    ASSERT_NE(pict, nullptr);
    Rect frame{};
    ASSERT_TRUE(picture_frame(pict, &frame));
    EXPECT_EQ(frame.bottom, 6);
    EXPECT_EQ(frame.right, 5);
    std::vector<uint32_t> back(pixels.size());
    ASSERT_TRUE(picture_to_pixels(pict, back.data(), 6, 5));
    // The pixels went in with the top byte set and come back with it clear: the picture carries
    // only the three colour bytes.
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(back[i], pixels[i] & 0x00FFFFFFu);
    EXPECT_FALSE(picture_to_pixels(pict, back.data(), 5, 5)) << "another size";
    // Each cut removes more of the block. Without its last 8 bytes the pixel rows are incomplete;
    // at 12 bytes even the frame can no longer be read.
    ASSERT_TRUE(set_handle_size(pict, get_handle_size(pict) - 8));
    EXPECT_FALSE(picture_to_pixels(pict, back.data(), 6, 5)) << "rows cut short";
    ASSERT_TRUE(set_handle_size(pict, 12));
    EXPECT_FALSE(picture_frame(pict, &frame));
    free_handle(pict);
    EXPECT_EQ(pixels_to_picture(pixels.data(), 0, 5), nullptr);
}

class FolderThumbnails : public ::testing::Test {
  protected:
    void SetUp() override { folder = make_temp_folder("doc_thumbs"); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Counts the pictures in the thumbnail file that belongs to the test folder. It returns -1
    // when the file has no place or cannot be opened, so a missing file is not mistaken for an
    // empty one.
    int16_t count_pictures() {
        int16_t volume = 0, place_volume = 0;
        int32_t dir = 0, place_folder = 0;
        unsigned char name[256];
        if (path_to_folder(folder, &volume, &dir) != noErr ||
            !thumbnail_file_place(volume, dir, false, &place_volume, &place_folder, name))
            return -1;
        int16_t ref = open_resource_file(place_volume, place_folder, name, fsRdPerm);
        if (ref == -1) return -1;
        int16_t n = count_current_file_resources(four_cc("PICT"));
        close_resource_file(ref);
        return n;
    }
    std::string folder;
};

TEST_F(FolderThumbnails, SavingTwiceKeepsOnePicturePerNameFoundWithoutCase) {
    canvas_holder a(make_canvas(300, 100, folder, "Rose.RIF"));
    canvas_holder b(make_canvas(50, 60, folder, "Tulip.rif"));
    int16_t before = get_current_resource_file();
    store_folder_thumbnail(a.c);
    // The second save of the same document must replace its picture; adding another would make the
    // count below 3 instead of 2.
    store_folder_thumbnail(a.c);
    store_folder_thumbnail(b.c);
    EXPECT_EQ(get_current_resource_file(), before) << "the current resource file is restored";
    EXPECT_EQ(count_pictures(), 2);

    int16_t volume;
    int32_t dir;
    ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
    // The name is a length byte, 8, followed by the text. It differs from the saved "Rose.RIF"
    // only in case.
    Handle pict = load_folder_thumbnail(volume, dir, reinterpret_cast<const unsigned char*>("\x08rOsE.rif"));
    ASSERT_NE(pict, nullptr);
    Rect frame{};
    ASSERT_TRUE(picture_frame(pict, &frame));
    EXPECT_EQ(frame.bottom, 120);
    EXPECT_EQ(frame.right, 40);

    // The stored picture is the document drawn reduced at 120 / 300.
    std::vector<uint32_t> stored(120 * 40), drawn(120 * 40, 0);
    ASSERT_TRUE(picture_to_pixels(pict, stored.data(), 120, 40));
    // The view draws straight into the memory of drawn, so the vector can be compared with the
    // stored pixels afterwards. A scale of 120 / 300 = 0.4 takes 300 by 100 to 120 by 40.
    pixmap32 map = pixmap32_view(120, 40, drawn.data());
    render_canvas_reduced(a.c, Rect{0, 0, 120, 40}, &map, fix_div(120, 300));
    EXPECT_EQ(stored, drawn);
    free_handle(pict);

    EXPECT_EQ(load_folder_thumbnail(volume, dir, reinterpret_cast<const unsigned char*>("\x07Lily.rif")),
              nullptr);
}

TEST_F(FolderThumbnails, ALayerWhoseMethodHasNoProcsIsDrawnAsNormal) {
    // Before any layer was combined the library holds no proc; a method without procs of its own must
    // not leave it so.
    canvas_holder doc(make_canvas(40, 40, folder, "Method.rif"));
    picture* layer = make_opaque_layer(20, 20, 5, 5, 3);
    append_layer(doc.c, layer);
    std::vector<uint32_t> normal(40 * 40, 0), odd(40 * 40, 0);
    pixmap32 normal_map = pixmap32_view(40, 40, normal.data()), odd_map = pixmap32_view(40, 40, odd.data());
    // The reference is drawn first, while the layer still has the method it was made with.
    render_canvas_reduced(doc.c, Rect{0, 0, 40, 40}, &normal_map, fix_div(1, 1));
    layer->composite_method = 7;
    // The combine proc is state of the shared library and may be left over from the drawing above.
    // Clearing it here makes the save start with none, so a proc from an earlier layer cannot hide
    // the case under test.
    RIP_instance().SetFloatCombineProc(nullptr);
    store_folder_thumbnail(doc.c);
    EXPECT_EQ(count_pictures(), 1);
    render_canvas_reduced(doc.c, Rect{0, 0, 40, 40}, &odd_map, fix_div(1, 1));
    EXPECT_EQ(odd, normal);
}

// The thumbnail files are the program's own: the pictures' folder holds only the pictures, and two
// folders each keep their own thumbnails of documents of one name.
TEST_F(FolderThumbnails, AreKeptInTheUserFolderOneFilePerDocumentFolder) {
    const std::string other = make_temp_folder("doc_thumbs_other");
    // Same name but opposite proportions: the thumbnails are 120 by 40 and 40 by 120, so the
    // frame's height alone tells which document a picture came from.
    canvas_holder tall(make_canvas(300, 100, folder, "Same.rif"));
    canvas_holder wide(make_canvas(100, 300, other, "Same.rif"));
    store_folder_thumbnail(tall.c);
    store_folder_thumbnail(wide.c);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a thumbnail file beside the pictures";
    EXPECT_TRUE(std::filesystem::is_empty(other)) << "a thumbnail file beside the pictures";
    int16_t volume = 0;
    int32_t dir = 0;
    unsigned char name[256];
    // The place is asked for after the saves. It depends on the document's folder, not on its
    // name.
    ASSERT_TRUE(thumbnail_file_place(tall.c->file_volume, tall.c->file_directory, false, &volume, &dir, name));
    char place[256] = {};
    ASSERT_EQ(get_full_path(volume, dir, place), noErr);
    int16_t user_volume = 0;
    int32_t user_folder = 0;
    ASSERT_EQ(find_special_folder(kUserDomain, kApplicationSupportFolderType, false, &user_volume, &user_folder),
              noErr);
    char user[256] = {};
    ASSERT_EQ(get_full_path(user_volume, user_folder, user), noErr);
    EXPECT_EQ(std::string(place), std::string(user) + "/Thumbnails");
    for (const canvas_holder* doc : {&tall, &wide}) {
        Handle pict = load_folder_thumbnail(doc->c->file_volume, doc->c->file_directory, doc->c->file_name);
        ASSERT_NE(pict, nullptr);
        Rect frame{};
        ASSERT_TRUE(picture_frame(pict, &frame));
        EXPECT_EQ(frame.bottom, doc == &tall ? 120 : 40) << "each folder's own picture";
        free_handle(pict);
    }
    // TearDown removes only the fixture's own folder, so the second one is removed here.
    std::filesystem::remove_all(other);
}

TEST_F(FolderThumbnails, NoFileNameOrNoFolderStoresNothing) {
    canvas_holder untitled(make_canvas(10, 10));
    store_folder_thumbnail(untitled.c);
    // The canvas keeps the volume and directory of its folder after the folder is deleted, so the
    // save runs with a place that no longer exists. It must neither fail loudly nor bring the
    // folder back.
    canvas_holder gone(make_canvas(10, 10, folder, "x.rif"));
    std::filesystem::remove_all(folder);
    store_folder_thumbnail(gone.c);
    EXPECT_FALSE(std::filesystem::exists(folder));
    int16_t volume = 0;
    EXPECT_EQ(load_folder_thumbnail(volume, 0, reinterpret_cast<const unsigned char*>("\x05x.rif")), nullptr);
}

} // namespace
