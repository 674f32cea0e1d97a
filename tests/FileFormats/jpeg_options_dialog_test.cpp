// The JPEG options dialog of an interactive save, answered by clicks and keys as a user gives them: what
// the file written then carries, Cancel writing nothing, and the preview's temporary file gone afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "FileFormats/document_types.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/jpeg_options_dialog.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "doc_fixture.h"
#include "native_test_support.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/image_tools.h"
#include "support/scoped_env.h"
#include "support/window_png.h"

namespace {

// Runs interactive JPEG saves with a handler registered beforehand through
// dialog_answers::when_shown; the handler gives the dialog its clicks, keys or mouse moves while
// save_jpeg_document is still running, and the checks follow once the save has returned. One
// folder per test holds both the saved document and, through TMPDIR, the preview files, so these
// can be counted without meeting those of other processes. The export settings are global: SetUp
// keeps the old ones and starts from defaults, and TearDown puts them back. A handler must be
// registered before the save it answers, and TearDown reports any left over.
class JpegOptionsDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        folder = doctest::make_temp_folder("jpeg_options");
        resources = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                            fsRdPerm);
        ASSERT_GE(resources, 0);
        load_standard_dialog_filter();
        dialog_answers::clear();
        // A fatal check inside start() returns from start() alone; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(layer.start());
        kept = jpeg_export_settings;
        jpeg_export_settings = jpeg_export_settings_record{};
        // The user's temporary folder of the test's own: other test processes make preview files too.
        own_temporary = std::make_unique<scoped_env>("TMPDIR", folder);
        int16_t volume = 0;
        int32_t dir = 0;
        // Asked for only once TMPDIR is set, so that preview_files() counts in the folder the
        // platform layer itself reports.
        ASSERT_EQ(find_special_folder(kUserDomain, kTemporaryFolderType, true, &volume, &dir), noErr);
        char buffer[1024] = {};
        ASSERT_EQ(get_full_path(volume, dir, buffer), noErr);
        temporary = buffer;
    }
    void TearDown() override {
        jpeg_export_settings = kept;
        // An EXPECT rather than an ASSERT, so that the clean-up below still runs when it fails.
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << "a dialog the test answers was not shown";
        dialog_answers::clear();
        if (resources >= 0) close_resource_file(resources);
        layer.stop();
        // TMPDIR gets its former value back before the folder it names is deleted.
        own_temporary.reset();
        std::filesystem::remove_all(folder);
    }
    // The preview files in the user's temporary folder.
    int preview_files() const {
        int n = 0;
        // rfind from position 0 can match only at the start, so this counts names with that
        // prefix.
        for (const auto& e : std::filesystem::directory_iterator(temporary))
            n += e.path().filename().string().rfind("PreviewTmpFile", 0) == 0 ? 1 : 0;
        return n;
    }

    std::string folder, temporary;
    std::unique_ptr<scoped_env> own_temporary;
    // Stays -1 until the file opens, which tells TearDown whether there is one to close.
    int16_t resources = -1;
    dialog_layer layer;
    jpeg_export_settings_record kept;
};

TEST_F(JpegOptionsDialog, WhatTheAnswersWrite) {
    // The order of the rows matters, as accepted settings carry over to the next save: item 9
    // turns progressive on in the third row and the same click turns it off in the fourth.
    struct row {
        const char* what;
        std::vector<int16_t> clicks; // items clicked, then Return; none at all: Escape
        bool escape;
        int16_t result;
        // Null where no file may be written.
        const char* identified; // quality and interlace as another program reads them
    } rows[] = {
        {"shown and cancelled", {}, true, 3, nullptr},
        {"the first settings", {}, false, 0, "64 None"},
        {"Fair and progressive", {6, 9}, false, 0, "25 JPEG"},
        {"Excellent, progressive off again", {3, 9}, false, 0, "100 None"},
    };
    nativetest::document_holder doc(doctest::make_canvas(60, 80, folder, "Pic.jpg"));
    set_canvas_type_index(doc.c, kTypeJPEG);
    const int files_before = preview_files();
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this, a file from the row before would pass for one written by this save.
        std::filesystem::remove(folder + "/Pic.jpg");
        // Can never equal files_before + 1, so a dialog that was not shown fails the check below.
        int previews_while_shown = -1;
        dialog_answers::when_shown(kJpegOptionsDialog, [&](WindowPtr dialog) {
            // The rows are walked by reference, so the address picks out the first one; the
            // picture is written once.
            if (&r == &rows[0]) {
                // Drawn as the user first sees it: the dialog's own step takes its activation and drawing.
                for (int16_t item = 0; next_dialog_step(dialog, &item) != dialog_step::end;) {
                }
                EXPECT_FALSE(window_png::write_window(dialog, "image-formats", "jpeg_options.png").empty());
            }
            // Counted before any answer, while the dialog still has its preview file.
            previews_while_shown = preview_files();
            for (int16_t item : r.clicks)
                dialog_input::click_item(dialog, item);
            if (r.escape)
                dialog_input::press_escape();
            else
                dialog_input::press_return();
        });
        EXPECT_EQ(save_jpeg_document(doc.c, true), r.result);
        EXPECT_EQ(previews_while_shown, files_before + 1) << "the preview had its temporary file";
        EXPECT_EQ(preview_files(), files_before) << "and it is gone again";
        EXPECT_EQ(std::filesystem::exists(folder + "/Pic.jpg"), r.identified != nullptr);
        // Without ImageMagick only the file's presence is checked, not its quality and interlace.
        if (r.identified && image_tools::have_imagemagick()) {
            EXPECT_EQ(image_tools::identify(folder + "/Pic.jpg", "%Q %[interlace]"), r.identified);
        }
    }
}

// The preview shows the document as saved at the dialog's settings; a picture larger than the preview
// item is dragged in it with the mouse, one that fits stays centred.
TEST_F(JpegOptionsDialog, ThePreviewOfALargePictureIsDraggedWithTheMouse) {
    struct row {
        const char* what;
        int16_t height, width;
        bool moves;
    } rows[] = {{"larger than the item", 300, 400, true}, {"smaller than the item", 60, 80, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        nativetest::document_holder doc(doctest::make_canvas(r.height, r.width, folder, "Big.jpg"));
        set_canvas_type_index(doc.c, kTypeJPEG);
        int32_t centre_before = -1;
        size_t rendered = 0;
        dialog_answers::when_shown(kJpegOptionsDialog, [&](WindowPtr dialog) {
            // Both values are taken before the drag; the control is global and is read again after
            // the dialog has closed.
            centre_before = jpeg_preview_ctrl.ViewCentreX();
            rendered = jpeg_preview_ctrl.Rendered().size();
            const POINT from = dialog_input::screen_point(dialog, dialog_input::item_centre(dialog, 15));
            display::inject_mouse_move(from.x, from.y);
            display::inject_mouse_down(from.x, from.y);
            // Two moves with the button held make a drag of 120 pixels to the left.
            display::inject_mouse_move(from.x - 60, from.y, display::button_left);
            display::inject_mouse_move(from.x - 120, from.y, display::button_left);
            display::inject_mouse_up(from.x - 120, from.y);
            dialog_input::press_escape();
        });
        EXPECT_EQ(save_jpeg_document(doc.c, true), 3);
        // One entry for each pixel: 300 x 400 gives 120,000, 60 x 80 gives 4,800, whatever part
        // the item shows.
        EXPECT_EQ(rendered, size_t(r.height) * size_t(r.width)) << "the whole document, saved and read back";
        // Still -1 if the handler never ran, which would make the comparison below meaningless.
        ASSERT_GT(centre_before, 0);
        if (r.moves)
            EXPECT_LT(jpeg_preview_ctrl.ViewCentreX(), centre_before) << "dragged left, the view follows";
        else
            EXPECT_EQ(jpeg_preview_ctrl.ViewCentreX(), centre_before);
    }
}

} // namespace
