// The open dialog's preview: size and memory texts, the folder thumbnail placed in the item, redrawing
// only for a new selection, and formats taken from resources filled safely.
#include <filesystem>

#include "doc_fixture.h"
#include "native_test_support.h"

#include "Controls/alerts.h"
#include "Controls/resource_files.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_thumbnails.h"
#include "FileFormats/open_preview.h"
#include "FileFormats/pict_files.h"
#include "FileFormats/tiff_writer.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// The document is 300 rows high and 100 columns wide, and the preview reads it back from the saved
// file and the thumbnail stored for its folder, so the save has to come first.
TEST(OpenPreview, ShowsTheSizesAndTheStoredThumbnail) {
    doctest::ensure_library();
    std::string dir = doctest::make_temp_folder("doc_preview");
    int16_t volume;
    int32_t folder;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    nativetest::document_holder doc(nativetest::make_document(volume, folder, "Tall.rif", 300, 100));
    doc.c->has_file = 1;
    set_alerts_silenced(true);
    ASSERT_TRUE(doctest::save_document_with(doc.c));
    set_alerts_silenced(false);

    // Forgets the selection drawn last, so the first update below draws whatever ran before this
    // test.
    reset_open_preview();
    open_selection_record s{four_cc("RIFF"), volume, folder, {}};
    // Names here are Pascal strings: a length byte of 8, then eight characters. The nine bytes
    // copied hold no terminator.
    std::memcpy(s.name, "\x08Tall.rif", 9);
    open_preview p = update_open_preview(s);
    ASSERT_TRUE(p.drawn);
    EXPECT_TRUE(p.has_picture);
    EXPECT_EQ(p.rows, 300);
    EXPECT_EQ(p.columns, 100);
    EXPECT_EQ(pstring_text(p.size_text), "300 x 100");
    // 300 x 100 pixels at 4 bytes are 120000 bytes, or 117.2 K, which is rounded up to 118. What
    // follows in the text is not checked.
    EXPECT_EQ(pstring_text(p.memory_text).substr(0, 7), "118 K  ");

    // The 120 x 40 thumbnail stands centred across the item, one pixel in from its top.
    Handle pict = load_folder_thumbnail(volume, folder, s.name);
    ASSERT_NE(pict, nullptr);
    std::vector<uint32_t> thumb(120 * 40);
    ASSERT_TRUE(picture_to_pixels(pict, thumb.data(), 120, 40));
    free_handle(pict);
    auto at = [&](int y, int x) { return p.pixels[size_t(y) * kPreviewItemSide + size_t(x)]; };
    // Scaling 300 x 100 to a height of 120 gives a width of 40. Centred in the 120 columns inside
    // the one-pixel margin, it begins at column 1 + (120 - 40) / 2 = 41 and ends at 80; its rows
    // run from 1 to 120. The first and last thumbnail pixels pin both corners, and the white
    // pixels at columns 40 and 81 show that nothing spills over.
    EXPECT_EQ(at(1, 41), thumb[0]);
    EXPECT_EQ(at(120, 80), thumb[119 * 40 + 39]);
    EXPECT_EQ(at(0, 41), 0x00FFFFFFu);
    EXPECT_EQ(at(60, 40), 0x00FFFFFFu);
    EXPECT_EQ(at(60, 81), 0x00FFFFFFu);

    EXPECT_FALSE(update_open_preview(s).drawn) << "the same selection is not drawn again";

    // Another type, or a file that is not there: only the frame.
    for (OSType type : {four_cc("PCX "), four_cc("RIFF")}) {
        // The first pass changes just the type and keeps Tall.rif; the second keeps the type and
        // names a missing file. Both differ from the selection before them, so both are drawn.
        open_selection_record other = s;
        other.type = type;
        if (type == four_cc("RIFF")) std::memcpy(other.name, "\x08Gone.rif", 9);
        open_preview q = update_open_preview(other);
        EXPECT_TRUE(q.drawn);
        EXPECT_FALSE(q.has_picture);
        EXPECT_EQ(q.size_text[0], 0);
        EXPECT_EQ(q.memory_text[0], 0);
    }
    // A stored picture whose frame claims more pixels than it holds is not drawn.
    Handle small = pixels_to_picture(thumb.data(), 2, 2);
    // The frame is stored high byte first, so setting the high bytes of bottom and right turns 2
    // into 0x7F02, which is 32514, while the data still holds four pixels.
    ASSERT_NE(small, nullptr);
    (*small)[6] = 0x7F; // frame bottom 0x7F02
    (*small)[8] = 0x7F; // frame right 0x7F02
    {
        // Opening the thumbnail file changes the current resource file, so the earlier one is
        // noted here and put back after the close; -1 means there was none.
        int16_t saved = get_current_resource_file();
        unsigned char file[256];
        int16_t place_volume = 0;
        int32_t place_folder = 0;
        EXPECT_TRUE(thumbnail_file_place(volume, folder, false, &place_volume, &place_folder, file));
        int16_t ref = open_resource_file(place_volume, place_folder, file, fsRdWrPerm);
        ASSERT_GE(ref, 0);
        Handle old = get_current_file_named_resource(four_cc("PICT"),
                                                     reinterpret_cast<const unsigned char*>("\x08tall.rif"));
        ASSERT_NE(old, nullptr);
        // The old picture goes first, so that the damaged one is the sole picture under this name.
        // AddResource hands the handle over to the resource file, which is why it is released as a
        // resource and not freed.
        delete_resource(old);
        AddResource(small, four_cc("PICT"), 200, reinterpret_cast<const unsigned char*>("\x08tall.rif"));
        write_resource(small);
        release_resource(small);
        close_resource_file(ref);
        if (saved != -1) set_current_resource_file(saved);
    }
    reset_open_preview();
    open_preview damaged = update_open_preview(s);
    EXPECT_TRUE(damaged.drawn);
    EXPECT_FALSE(damaged.has_picture);
    EXPECT_EQ(pstring_text(damaged.size_text), "300 x 100") << "the texts do not depend on the picture";
    std::filesystem::remove_all(dir);
}

// Numbers go to the %d marks from left to right. Other marks are copied as they stand and use up
// no number, so %s leaves 7 for the %d after it. A %d with no number left stays as text, as does a
// lone percent sign at the end.
TEST(OpenPreview, FormatsFillOnlyTheirNumbers) {
    struct row {
        const char* format;
        const char* out;
    } cases[] = {{"%d x %d", "7 x -3"}, {"%s %d %n", "%s 7 %n"}, {"%d%d%d", "7-3%d"}, {"100%", "100%"}};
    const int32_t numbers[2] = {7, -3};
    for (const row& r : cases) {
        Str255 format, out;
        format[0] = uint8_t(std::strlen(r.format));
        std::memcpy(format + 1, r.format, format[0]);
        format_numbers(format, numbers, 2, out);
        EXPECT_EQ(pstring_text(out), r.out) << r.format;
    }
}

} // namespace

namespace {

// The preview tells a TIFF or PICT file's size from its own header.
TEST(OpenPreview, ShowsTheSizeOfTiffAndPictFiles) {
    doctest::ensure_library();
    std::string dir = doctest::make_temp_folder("doc_preview_formats");
    int16_t volume;
    int32_t folder;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    struct row {
        OSType type;
        const char* name;
        // Returns true when the file was written. The two writers report success as 0 or false, so
        // the lambdas below turn their results round.
        bool (*write)(canvas*);
    } rows[] = {
        {four_cc("TIFF"), "Wide.tif", [](canvas* c) { return write_tiff_document(c, false, false) == 0; }},
        {four_cc("PICT"), "Wide.pct", [](canvas* c) { return !write_pict_file(c, false); }},
    };
    set_alerts_silenced(true);
    for (const row& r : rows) {
        nativetest::document_holder doc(nativetest::make_document(volume, folder, r.name, 30, 170));
        ASSERT_TRUE(r.write(doc.c)) << r.name;
        reset_open_preview();
        open_selection_record s{r.type, volume, folder, {}};
        s.name[0] = uint8_t(std::strlen(r.name));
        std::memcpy(s.name + 1, r.name, s.name[0]);
        open_preview p = update_open_preview(s);
        // Height and width differ widely, so a reader that swapped them would show here.
        EXPECT_EQ(p.rows, 30) << r.name;
        EXPECT_EQ(p.columns, 170) << r.name;
        EXPECT_EQ(pstring_text(p.size_text), "30 x 170") << r.name;
    }
    set_alerts_silenced(false);
}

} // namespace
