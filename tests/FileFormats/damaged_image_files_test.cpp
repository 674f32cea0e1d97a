// Damaged pictures of every format the program writes, through the roads a person takes: File > Open's
// reading (a canvas, perhaps with white rows, or a refusal that says why) and the open dialog's size
// preview, for every truncation and seeded byte changes. The sanitizers watch for overruns and hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/gif_writer.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/open_preview.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "doc_fixture.h"
#include "native_test_support.h"
#include "Selections/mask_channel.h"
#include "support/layer_frame.h"

namespace {

// Gives the test a temporary folder, a running frame and silenced alerts, plus helpers that write
// bytes to a file there and pass it to the open command's reader or to the size preview.
class DamagedImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The writers' shared settings: each case sets its own and the program's come back after.
        kept_gif = gif_options;
        kept_jpeg = jpeg_export_settings;
        doctest::ensure_library();
        frame.start();
        folder = doctest::make_temp_folder("damaged_images");
        ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
        // Silenced refusals must still raise the beep count, as open_checked tells a reported
        // refusal by that.
        set_alerts_silenced(true);
    }
    void TearDown() override {
        gif_options = kept_gif;
        jpeg_export_settings = kept_jpeg;
        set_alerts_silenced(false);
        frame.stop();
        std::filesystem::remove_all(folder);
    }
    FSSpec spec_of(const std::string& name) {
        FSSpec s{};
        Str255 n{};
        set_pstring(n, name);
        FSMakeFSSpec(volume, dir, n, &s);
        return s;
    }
    // Truncating matters because each damaged version reuses the same name: a shorter one must not
    // keep the tail of the last. The temporary stream closes at the end of the statement, so the
    // bytes are written out before the file is opened.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc).write(bytes.data(), long(bytes.size()));
    }
    // A file that can't be opened gives an empty string, which the test rejects before damaging
    // anything.
    std::string bytes_of(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Opens the file as File > Open does: whether it gave a canvas and whether a refusal was reported.
    void open_checked(const std::string& name, const std::string& what) {
        const uint32_t beeps = beep_count();
        canvas* c = nullptr;
        int16_t index = 0;
        (void)read_document_file(spec_of(name), false, true, &c, &index, false, false, false, true);
        nativetest::document_holder back(c);
        // Either outcome is accepted for damaged bytes, but a null canvas without a new beep would
        // be a silent failure.
        if (!c) {
            EXPECT_NE(beep_count(), beeps) << what << ": a refusal says why";
        }
    }
    // The open dialog's size preview of the file.
    open_preview preview_of(const std::string& name, OSType type) {
        open_selection_record s{type, volume, dir, {}};
        set_pstring(s.name, name);
        // The record is identical for every damaged version of a file, so the preview is reset to
        // keep an earlier version's size from answering for this one.
        reset_open_preview();
        return update_open_preview(s);
    }

    layer_frame frame;
    gif_options_record kept_gif;
    jpeg_export_settings_record kept_jpeg;
    std::string folder;
    int16_t volume = 0;
    int32_t dir = 0;
};

// One way of writing a file: type picks the format to save in, file_type is what the preview is
// told, and settings runs just before the save.
struct damaged_case {
    const char* name;
    const char* file;
    int16_t type;
    OSType file_type;
    bool mask; // saved with the mask channel as an extra sample
    void (*settings)();
};

// The other settings functions start from this one, so nothing set for one case carries over to
// the next; SetUp runs only once for all of them.
void first_settings() {
    gif_options = gif_options_record{};
    jpeg_export_settings = jpeg_export_settings_record{};
}
void gif_interlaced_settings() {
    first_settings();
    gif_options.bits = 8;
    gif_options.interlace = 1;
}
void jpeg_progressive_settings() {
    first_settings();
    jpeg_export_settings.progressive = 1;
}

TEST_F(DamagedImageFiles, EveryCutAndChangedFileOpensOrSaysWhy) {
    const damaged_case cases[] = {
        {"TIFF", "small.tif", kTypeTIFF, four_cc("TIFF"), false, first_settings},
        {"TIFF with the mask sample", "masked.tif", kTypeTIFF, four_cc("TIFF"), true, first_settings},
        {"PICT", "small.pct", kTypePICT, four_cc("PICT"), false, first_settings},
        {"BMP", "small.bmp", kTypeBMP, four_cc("BMP "), false, first_settings},
        {"GIF", "small.gif", kTypeGIF, four_cc("GIFf"), false, first_settings},
        {"GIF of 256 colours, interlaced", "laced.gif", kTypeGIF, four_cc("GIFf"), false, gif_interlaced_settings},
        {"JPEG", "small.jpg", kTypeJPEG, four_cc("JPEG"), false, first_settings},
        {"JPEG, progressive", "progressive.jpg", kTypeJPEG, four_cc("JPEG"), false, jpeg_progressive_settings},
    };
    // One generator serves all cases. Each case takes 720 draws (120 rounds of 3 changes, a place
    // and a value each), so a case inserted in the list changes the damage done in those after it.
    std::mt19937 random(2718);
    for (const damaged_case& k : cases) {
        SCOPED_TRACE(k.name);
        // The sides differ so that swapped rows and columns would show in the preview.
        constexpr int16_t kWidth = 7, kHeight = 5;
        {
            // make_canvas takes the height first and paint the width first. The holder's scope
            // ends before the damaged files are read.
            nativetest::document_holder doc(doctest::make_canvas(kHeight, kWidth, folder, k.file));
            doctest::paint(slot_database(doc.c->image_plane), kWidth, kHeight,
                           [](int x, int y) { return doctest::pattern(x, y, 5); });
            if (k.mask) (void)new_mask_channel(doc.c, doc.c, nullptr);
            set_canvas_type_index(doc.c, k.type);
            k.settings();
            ASSERT_EQ(save_document_in_format(doc.c, k.mask, false), 0);
        }
        const std::string good = bytes_of(k.file);
        ASSERT_FALSE(good.empty());
        // FF C2 is the JPEG marker of a progressive frame; finding it shows that the setting
        // reached the writer and the case is not a second baseline file.
        if (k.settings == jpeg_progressive_settings) {
            EXPECT_NE(good.find("\xFF\xC2"), std::string::npos) << "a progressive frame";
        }
        // The undamaged file must give its true size first. Otherwise a preview that always
        // answered 0 by 0 would pass every check below.
        const open_preview whole = preview_of(k.file, k.file_type);
        EXPECT_EQ(whole.rows, kHeight);
        EXPECT_EQ(whole.columns, kWidth);
        auto check = [&](const std::string& bytes, const std::string& what) {
            put(k.file, bytes);
            open_checked(k.file, what);
            const open_preview p = preview_of(k.file, k.file_type);
            // Damage may leave a wrong size, so the values themselves are not checked.
            EXPECT_EQ(p.rows == 0, p.columns == 0) << what << ": a size has both sides or neither";
        };
        // Lengths run from 0, an empty file, to one byte short of the whole.
        for (size_t n = 0; n < good.size(); ++n)
            check(good.substr(0, n), "cut at " + std::to_string(n));
        for (int round = 0; round < 120; ++round) {
            std::string changed = good;
            // Places may repeat and a new value may equal the old, so a round changes at most
            // three bytes.
            for (int e = 0; e < 3; ++e)
                changed[random() % changed.size()] = static_cast<char>(random());
            check(changed, "changed, round " + std::to_string(round));
        }
    }
}

} // namespace
