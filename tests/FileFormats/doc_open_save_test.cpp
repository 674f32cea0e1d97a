// Opening and saving through the answered file dialogs: Save As to a new name and opening it again,
// Save without a dialog, cancel, names of no save type, a failed save leaving the old file whole, files
// that cannot be opened; and the rules of extensions, the save dialog's items, tokens and the preview.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "doc_fixture.h"
#include "native_test_support.h"
#include "Pictures/picture_lifecycle.h"
#include "support/layer_frame.h"
#include "support/mosaic_tiles.h"

#include "AppShell/recent_documents.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_thumbnails.h"
#include "FileFormats/document_types.h"
#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "Pictures/vector_layers.h"
#include "support/polygon_shape.h"
#include "support/file_dialog_input.h"

namespace {

// Fills out as a Pascal string, with the length in byte 0 and the characters from byte 1, and no
// terminator. The text may have at most 255 characters, as many as a Str255 holds. Returning the
// address lets a call stand inside an argument, as in *pname(n, "gone.rif").
Str255* pname(Str255& out, const std::string& s) {
    out[0] = static_cast<unsigned char>(s.size());
    std::memcpy(out + 1, s.data(), s.size());
    return &out;
}

// Gives each test an empty folder of its own, known both as a path and as volume and directory
// numbers, with alerts silenced and no dialog replies, recent documents or remembered folders left
// from an earlier test.
class OpenAndSave : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        frame.start();
        folder = doctest::make_temp_folder("doc_open_save");
        ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
        set_alerts_silenced(true);
        clear_file_dialog_replies();
        clear_recent_documents();
        // Drops the shared record of dialog folders, so that a slot a test has not used reads as
        // unset.
        SavedSFState::DeleteInstance();
    }
    void TearDown() override {
        // Takes documents from the back until the list is empty, so the loop relies on closing and
        // disposing to remove the canvas from the list. The window is closed while its canvas
        // still exists.
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_picture(c);
        }
        // The canvas it pointed to may just have been disposed.
        current_canvas = nullptr;
        set_alerts_silenced(false);
        clear_file_dialog_replies();
        frame.stop();
        std::filesystem::remove_all(folder);
    }
    // Queues one reply for a file dialog. Replies are used in the order queued, one for each
    // dialog shown, and a dialog that finds none left counts as cancelled. Tests rely on this to
    // cancel.
    void answer(const std::string& name) {
        PreparedFileReply r;
        r.folder = folder;
        r.name = name;
        queue_file_dialog_reply(r);
    }
    // The result of FSMakeFSSpec is ignored on purpose: tests also ask for names with no file
    // behind them, such as missing.rif.
    FSSpec spec_of(const std::string& name) {
        FSSpec s{};
        Str255 n;
        pname(n, name);
        FSMakeFSSpec(volume, dir, n, &s);
        return s;
    }
    // Lists whatever lies in the test folder, so a leftover temporary file would show up too. The
    // names are sorted because a directory is read in no fixed order.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads the file whole and unconverted. A file that cannot be opened gives an empty result.
    Bytes bytes_of(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    layer_frame frame;
    std::string folder;
    int16_t volume = 0;
    int32_t dir = 0;
};

// A canvas with a layer and a group of one layer, every layer combined normally.
canvas* make_layered_document(int16_t volume, int32_t dir, const char* name) {
    // The canvas has 40 rows and 50 columns. Rectangles are given as top, left, bottom, right, so
    // the first layer covers 18 rows by 27 columns, and both layers lie inside the canvas.
    canvas* c = nativetest::make_document(volume, dir, name, 40, 50);
    nativetest::add_pixel_layer(c, c, Rect{2, 3, 20, 30}, picture_kind_pixel, 5);
    picture* g = nativetest::add_group(c, "Group");
    nativetest::add_pixel_layer(c, g, Rect{10, 12, 35, 48}, picture_kind_pixel, 6);
    // Called after the group has its layer, since the bounds are worked out from what the group
    // contains.
    compute_group_bounds(g);
    return c;
}

TEST_F(OpenAndSave, SaveAsToANewNameThenOpenThroughTheDialog) {
    nativetest::document_holder doc(make_layered_document(volume, dir, "Untitled"));
    canvas* c = doc.c;
    // Without a file and a name the document counts as untitled, so a plain save has to show the
    // dialog.
    c->has_file = 0;
    c->file_name[0] = 0;
    answer("Rose.rif");
    ASSERT_TRUE(doctest::save_document_with(c, {.add_to_recent = true}));
    FileDialogRequest request = last_file_dialog_request();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.default_name, ".RIF") << "an untitled document proposes the native extension";
    EXPECT_EQ(request.types.size(), 7u);
    EXPECT_EQ(pstring_text(c->file_name), "Rose.rif");
    EXPECT_EQ(c->has_file, 1);
    EXPECT_EQ(canvas_type_index(c), kTypeNative);
    EXPECT_EQ(files(), (std::vector<std::string>{"Rose.rif"}));
    ASSERT_EQ(recent_document_count(), 1);
    EXPECT_EQ(pstring_text(recent_document_at(0)->name), "Rose.rif");
    EXPECT_EQ(SavedSFState::Instance().Slot(sf_slot_save)->folder_id, dir) << "the save folder is remembered";

    answer("Rose.rif");
    ASSERT_TRUE(open_document_file(nullptr, 0, 1, 1));
    canvas* opened = current_canvas;
    ASSERT_NE(opened, nullptr);
    // The canvas built by hand is not among the open documents, so its file counts as not yet open
    // and a second canvas is read from it. That leaves two separate canvases to compare.
    ASSERT_NE(opened, c);
    // One more than the seven types offered for saving: QVF can be opened but not saved.
    EXPECT_EQ(last_file_dialog_request().types.size(), 8u);
    EXPECT_EQ(pstring_text(opened->file_name), "Rose.rif");
    EXPECT_EQ(opened->file_directory, dir);
    EXPECT_EQ(opened->has_file, 1);
    EXPECT_NE(opened->window, nullptr);
    EXPECT_EQ(canvas_type_index(opened), kTypeNative);
    nativetest::expect_same_document(c, opened);
    EXPECT_EQ(SavedSFState::Instance().Slot(sf_slot_open)->folder_id, dir);

    // The same file again: the open document becomes current, nothing new is made.
    current_canvas = nullptr;
    FSSpec again = spec_of("Rose.rif");
    // False here means that no new document was opened, not that the call had no effect: the
    // document already open is made current.
    EXPECT_FALSE(open_document_file(&again, 0, 1, 1));
    EXPECT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(current_canvas, opened);
}

TEST_F(OpenAndSave, SaveOfADocumentWithAFileNeedsNoDialog) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Tulip.rif", 12, 9));
    canvas* c = doc.c;
    c->has_file = 1;
    answer("Other.rif"); // taken only if a dialog were shown
    ASSERT_TRUE(doctest::save_document_with(c, {.add_to_recent = true}));
    // Removes the unused reply, so that no later dialog can take it.
    clear_file_dialog_replies();
    EXPECT_EQ(pstring_text(c->file_name), "Tulip.rif");
    EXPECT_FALSE(std::filesystem::exists(folder + "/Other.rif"));
    // Changed between the two saves, so that reading the new colour back proves the second save
    // wrote the file.
    c->paper_color = 0x00123456;
    ASSERT_TRUE(doctest::save_document_with(c, {.add_to_recent = true}));
    FSSpec s = spec_of("Tulip.rif");
    // The last argument decides whether the file joins the recent documents: 1 in the test above,
    // 0 here.
    ASSERT_TRUE(open_document_file(&s, 0, 1, 0));
    EXPECT_EQ(current_canvas->paper_color, 0x00123456u) << "a native document keeps its paper colour";
    // The count also covers the two saves, which passed add_to_recent but wrote to the file the
    // document already had. In the Save As test the same option added one entry.
    EXPECT_EQ(recent_document_count(), 0) << "not asked to join the recent documents";
}

TEST_F(OpenAndSave, CancelKeepsTheNameFolderAndType) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Old.rif", 4, 4));
    canvas* c = doc.c;
    set_canvas_type_index(c, kTypeNative);
    // No reply is queued, so the dialog is cancelled at once.
    EXPECT_FALSE(save_document_as(c, true));
    EXPECT_EQ(pstring_text(c->file_name), "Old.rif");
    EXPECT_EQ(c->file_directory, dir);
    EXPECT_EQ(canvas_type_index(c), kTypeNative);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(last_file_dialog_request().default_name, "Old.rif");
}

TEST_F(OpenAndSave, NamesOfNoSaveTypeShowTheDialogAgain) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Old.rif", 4, 4));
    canvas* c = doc.c;
    // A foreign extension and none at all, then a native name.
    for (const char* name : {"x.pcx", "noext", "z.rif"})
        answer(name);
    // Three dialogs are shown: x.pcx and noext are refused in turn, and z.rif is taken.
    ASSERT_TRUE(save_document_as(c, false));
    EXPECT_EQ(pstring_text(c->file_name), "z.rif");
    EXPECT_EQ(files(), (std::vector<std::string>{"z.rif"}));

    // Without a good name before the replies run out, everything is put back.
    for (const char* name : {"a.pcx", "b"})
        answer(name);
    // Both names are refused and the third dialog finds no reply, which cancels the save. The
    // document must then have the name it had before the first dialog, not one of the refused
    // ones.
    EXPECT_FALSE(save_document_as(c, false));
    EXPECT_EQ(pstring_text(c->file_name), "z.rif");
    EXPECT_EQ(canvas_type_index(c), kTypeNative);
}

// A new document's name ("Untitled-1") is offered with the extension of its type; choosing another type in
// the dialog's list gives the name that type's extension, and the document is saved in that type.
void choose_photoshop(layer_window* dialog, const FileDialogRequest& request) {
    // Runs as the dialog's observer while the dialog is up, so the input meets the real controls.
    file_dialog_input::prepare_input(dialog);
    ASSERT_EQ(request.types.size(), 7u);
    dialog_input::click_item(dialog, 8); // the type list opens and stays open
    // The list starts on the native type, the first entry, so three steps down reach the fourth.
    for (int i = 0; i < 3; ++i)
        dialog_input::press_key(VK_DOWN, 0x1F); // down to the fourth, Photoshop
    dialog_input::press_return();               // chooses it
    dialog_input::press_return();               // saves
}

TEST_F(OpenAndSave, TheNameOfANewDocumentTakesTheExtensionOfTheChosenType) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Untitled-1", 4, 4));
    canvas* c = doc.c;
    c->has_file = 0;
    // The dialog is worked with real input here, so the layer that takes it must exist before the
    // dialog opens.
    file_dialog_input::ensure_layer();
    // Without a program folder the dialog opens in the home folder: the test's folder stands in for it.
    const char* home = std::getenv("HOME");
    // Copied, because the text getenv points to need not survive the setenv below.
    const std::string kept_home = home ? home : "";
    setenv("HOME", folder.c_str(), 1);
    set_file_dialog_observer(choose_photoshop);
    // An EXPECT and not an ASSERT: an ASSERT would leave the test on failure, with HOME still
    // changed and the observer still set.
    EXPECT_TRUE(save_document_as(c, false));
    if (home)
        setenv("HOME", kept_home.c_str(), 1);
    else
        unsetenv("HOME");
    set_file_dialog_observer(nullptr);
    EXPECT_EQ(pstring_text(c->file_name), "Untitled-1.psd");
    EXPECT_EQ(canvas_type_index(c), kTypePhotoshop);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Untitled-1.psd")) << "written in the chosen type";
}

// The save dialog's type list shows each format by the name a person knows it by, in the list's order.
std::vector<std::string>& shown_type_list() {
    // Carries the names from the observer, a plain function that returns nothing, to the test that
    // checks them.
    static std::vector<std::string> shown;
    return shown;
}

void read_type_list_then_cancel(layer_window* dialog, const FileDialogRequest&) {
    shown_type_list().clear();
    // Without a control or a menu the list stays empty, and the test then fails on its size. Menu
    // items are numbered from 1.
    if (ControlHandle popup = dialog_item_control(dialog, 8); popup && popup->menu)
        for (int16_t i = 1; i <= count_menu_items(popup->menu); ++i) {
            Str255 text{};
            get_menu_item_text(popup->menu, i, text);
            shown_type_list().push_back(pstring_text(text));
        }
    file_dialog_input::prepare_input(dialog);
    // Cancels the dialog, so that save_document_as returns false and writes no file.
    dialog_input::press_escape();
}

TEST_F(OpenAndSave, TheSaveDialogsTypeListShowsEachTypeByItsName) {
    // The names are the program's own strings.
    const int16_t program_resources =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    // The file must stay open until the last name has been looked up, so it is closed at the end
    // of the test.
    ASSERT_NE(program_resources, -1);
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Rose.rif", 4, 4));
    file_dialog_input::ensure_layer();
    set_file_dialog_observer(read_type_list_then_cancel);
    EXPECT_FALSE(save_document_as(doc.c, false));
    set_file_dialog_observer(nullptr);
    const struct {
        int16_t type_index;
        const char* name;
    } expected[] = {
        {kTypeNative, "Gessary Sparlite document"},
        {kTypeTIFF, "TIFF picture"},
        {kTypePICT, "PICT picture"},
        {kTypePhotoshop, "Photoshop document"},
        {kTypeBMP, "BMP picture"},
        {kTypeGIF, "GIF picture"},
        {kTypeJPEG, "JPEG picture"},
    };
    // An ASSERT, because the loop below indexes the list by type and must not run past a shorter
    // one.
    ASSERT_EQ(shown_type_list().size(), std::size(expected));
    for (const auto& e : expected) {
        // Type indexes start at 1 and the list at 0, so the native type, index 1, is entry 0.
        EXPECT_EQ(shown_type_list()[size_t(e.type_index - 1)], e.name) << "type " << e.type_index;
        Str255 name{};
        type_index_name(e.type_index, name);
        EXPECT_EQ(pstring_text(name), e.name) << "the preview text names type " << e.type_index << " alike";
    }
    Str255 qvf{};
    type_index_name(kTypeQVF, qvf);
    EXPECT_EQ(pstring_text(qvf), "QVF picture") << "the open-only type has its name too";
    close_resource_file(program_resources);
}

// A name longer than the document's name field is refused with a message and asked for again; cut short it
// would have replaced another file.
TEST_F(OpenAndSave, ANameTooLongIsRefusedAndAskedForAgain) {
    const alert_templates::scoped_file alerts({6, 146, 147});
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Old.rif", 4, 4));
    canvas* c = doc.c;
    const std::string long_name = std::string(61, 'n') + ".rif"; // 65 characters
    // The first 63 characters are the 61 letters and ".r". A file of that name is placed in the
    // folder, so a save under the shortened name would overwrite it and be noticed.
    const std::string cut = long_name.substr(0, 63);
    std::ofstream(folder + "/" + cut) << "an unrelated file";
    answer(long_name);
    answer("Short.rif");
    // The message comes from the shipped main resource file, as in the program.
    const int16_t messages =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GT(messages, 0);
    // Alerts are let through just for this save, since the test counts them and reads the text of
    // the last one.
    set_alerts_silenced(false);
    // The count runs on from earlier tests, so the number of alerts is taken as a difference.
    const int boxes = layer_alerts_shown(nullptr);
    // Kept in a variable so that the alerts are silenced and the resource file is closed before an
    // ASSERT can leave the test.
    const bool saved = save_document_as(c, false);
    layer_alert_record last{};
    const int shown = layer_alerts_shown(&last) - boxes;
    set_alerts_silenced(true);
    close_resource_file(messages);
    ASSERT_TRUE(saved);
    EXPECT_EQ(shown, 1);
    // A long name is shown by its start and end, so that the reason stays on the alert.
    const std::string shown_name = long_name.substr(0, 16) + "..." + long_name.substr(long_name.size() - 16);
    EXPECT_NE(std::string(last.text).find("\"" + shown_name + "\" is too long"), std::string::npos)
        << last.text;
    // The last request belongs to the second dialog, which starts from the name refused in the
    // first.
    EXPECT_EQ(last_file_dialog_request().default_name, long_name) << "the name is offered to be shortened";
    EXPECT_EQ(last_file_dialog_request().types.size(), 7u);
    EXPECT_EQ(pstring_text(c->file_name), "Short.rif");
    const std::string unrelated = "an unrelated file";
    EXPECT_EQ(bytes_of(cut), Bytes(unrelated.begin(), unrelated.end()));
    // Capital letters sort before small ones, so Short.rif comes first.
    EXPECT_EQ(files(), (std::vector<std::string>{"Short.rif", cut}));

    // Without a name that fits before the replies run out, nothing is written and nothing changes.
    answer(long_name);
    // The one reply is refused and the next dialog is cancelled for want of another.
    EXPECT_FALSE(save_document_as(c, false));
    EXPECT_EQ(pstring_text(c->file_name), "Short.rif");
    EXPECT_EQ(files(), (std::vector<std::string>{"Short.rif", cut}));
}

// A document opened from a file whose name it cannot hold whole has no file of its own: Save asks for a
// name instead of writing to the shortened one.
TEST_F(OpenAndSave, ADocumentOpenedUnderANameTooLongAsksWhereToSave) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Doc.rif", 4, 4));
    doc.c->has_file = 1;
    ASSERT_TRUE(doctest::save_document_with(doc.c));
    const std::string long_name = std::string(70, 'l') + ".rif";
    // The long name has 74 characters. Its first 63, all of them letters, name the unrelated file
    // that must survive the save.
    const std::string cut = long_name.substr(0, 63);
    std::filesystem::rename(folder + "/Doc.rif", folder + "/" + long_name);
    std::ofstream(folder + "/" + cut) << "an unrelated file";
    FSSpec s = spec_of(long_name);
    ASSERT_TRUE(open_document_file(&s, 0, 1, 0));
    canvas* opened = current_canvas;
    ASSERT_NE(opened, nullptr);
    // With has_file at 0 the next save shows the dialog, which takes the reply queued below.
    EXPECT_EQ(opened->has_file, 0);
    answer("Kept.rif");
    ASSERT_TRUE(doctest::save_document_with(opened));
    EXPECT_TRUE(last_file_dialog_request().save);
    EXPECT_EQ(pstring_text(opened->file_name), "Kept.rif");
    const std::string unrelated = "an unrelated file";
    EXPECT_EQ(bytes_of(cut), Bytes(unrelated.begin(), unrelated.end()));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Kept.rif"));
}

// Saving over a read-only or private document keeps its mode; the save replaces it beside it.
TEST_F(OpenAndSave, SavingOverALockedOrPrivateDocumentKeepsItsMode) {
    // The name is built from the mode as a decimal number: 0444 gives Mode292.rif and 0600 gives
    // Mode384.rif, so the passes use separate files.
    for (mode_t mode : {0444, 0600}) {
        const std::string name = "Mode" + std::to_string(mode) + ".rif";
        nativetest::document_holder doc(nativetest::make_document(volume, dir, name.c_str(), 4, 4));
        doc.c->has_file = 1;
        ASSERT_TRUE(doctest::save_document_with(doc.c));
        // The mode is set after the first save, so it is the second one that meets an existing
        // file with this mode.
        ASSERT_EQ(chmod((folder + "/" + name).c_str(), mode), 0);
        const Bytes before = bytes_of(name);
        // A changed colour makes the new bytes differ from the old ones, so a save that wrote
        // nothing would be caught.
        doc.c->paper_color = 0x00445566;
        ASSERT_TRUE(doctest::save_document_with(doc.c)) << std::oct << mode;
        EXPECT_NE(bytes_of(name), before) << std::oct << mode;
        struct stat st {};
        ASSERT_EQ(stat((folder + "/" + name).c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permission bits, including set-user-ID,
        // set-group-ID and sticky.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
}

TEST_F(OpenAndSave, AFailedSaveLeavesTheOldFileWhole) {
    nativetest::document_holder small(nativetest::make_document(volume, dir, "Doc.rif", 5, 5));
    small.c->has_file = 1;
    ASSERT_TRUE(doctest::save_document_with(small.c));
    const Bytes old_bytes = bytes_of("Doc.rif");
    const auto before = files();

    // A larger document under the same name, so its save aims at the file the small one just
    // wrote.
    nativetest::document_holder big(make_layered_document(volume, dir, "Doc.rif"));
    big.c->has_file = 1;
    set_canvas_save_uncompressed(big.c, true);
    {
        // The limit lies a little above the old file's size, so writing can begin and then breaks
        // off part way. The braces lift the limit again before the files are checked.
        nativetest::file_size_limit limit(old_bytes.size() + 2048);
        // The save fails, Save As is offered and cancelled.
        EXPECT_FALSE(doctest::save_document_with(big.c));
    }
    // Shows that Save As was reached after the failure. No reply was queued, so it was cancelled.
    EXPECT_TRUE(last_file_dialog_request().save);
    EXPECT_EQ(bytes_of("Doc.rif"), old_bytes);
    EXPECT_EQ(files(), before) << "no temporary file stays behind";
}

TEST_F(OpenAndSave, FormatsThatCannotKeepEverythingWarnFirst) {
    const alert_templates::scoped_file alerts({6, 146, 147});
    // TIFF loses both layers and mosaic, with one warning for each, so e.tif gives two. Photoshop
    // keeps the layers but not the mosaic, and the native format keeps both.
    struct row {
        const char* name;
        int16_t type;
        bool layers, mosaic;
        int warnings;
    } cases[] = {{"a.tif", kTypeTIFF, true, false, 1}, {"b.psd", kTypePhotoshop, true, false, 0},
                 {"c.bmp", kTypeBMP, false, false, 0}, {"d.psd", kTypePhotoshop, false, true, 1},
                 {"e.tif", kTypeTIFF, true, true, 2},  {"f.rif", kTypeNative, true, true, 0}};
    set_alerts_silenced(false);
    for (const row& r : cases) {
        nativetest::document_holder doc(nativetest::make_document(volume, dir, r.name, 6, 6));
        canvas* c = doc.c;
        if (r.layers) nativetest::add_pixel_layer(c, c, Rect{1, 1, 4, 4}, picture_kind_pixel, 3);
        // A real tile: a native save stores the mosaic, and the canvas frees its tiles.
        if (r.mosaic) {
            ASSERT_NO_FATAL_FAILURE(mosaictest::ensure_store());
            mosaictest::append(mosaic_tile_list(c), mosaictest::square_tile(1, 1, 2, 0xff0000));
        }
        set_canvas_type_index(c, r.type);
        const int before = layer_alerts_shown(nullptr);
        const int16_t result = save_document_in_format(c, true, true);
        const int shown = layer_alerts_shown(nullptr) - before;
        EXPECT_EQ(shown, r.warnings) << r.name;
        // Zero means success: a warning tells what will be lost, but the save still goes through.
        EXPECT_EQ(result, 0) << r.name;
    }
    set_alerts_silenced(true);
}

// A format that keeps no shape layers gets their pixels: the shapes are rendered for its writer, and the
// renditions are dropped again afterwards, so that none is left over from before the save.
TEST_F(OpenAndSave, FormatsWithoutShapeLayersRenderTheShapesAndDropTheRenditionsAfter) {
    const struct {
        const char* name;
        int16_t type;
    } cases[] = {{"a.tif", kTypeTIFF}, {"b.bmp", kTypeBMP}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        nativetest::document_holder doc(nativetest::make_document(volume, dir, k.name, 20, 20));
        canvas* c = doc.c;
        // A rectangle from (2, 2) to (12, 10), well inside the 20 x 20 canvas.
        shape_layer* shape = make_polygon_shape({{2, 2}, {12, 2}, {12, 10}, {2, 10}}, 0x00CC2211, 0);
        ASSERT_NE(shape, nullptr);
        shape->flags |= shape_flag_filled;
        // Inserting after the list's last node puts the shape at the end of the canvas's children,
        // and it then belongs to the canvas.
        list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(shape)));
        // Renditions made earlier, for the window.
        ASSERT_EQ(render_vector_layer_renditions(c, false, false), 1);
        // Makes sure there is a rendition to drop; otherwise the null checks after the save would
        // prove nothing.
        ASSERT_NE(shape->fill_rendering, nullptr);
        set_canvas_type_index(c, k.type);
        (void)save_document_in_format(c, true, false);
        EXPECT_EQ(shape->fill_rendering, nullptr);
        EXPECT_EQ(shape->stroke_rendering, nullptr);
    }
}

TEST_F(OpenAndSave, FilesThatCannotBeOpenedMakeNothing) {
    std::ofstream(folder + "/picture.pcx") << "not a picture we read";
    // The extension is a known one, so this file gets past the type check and fails while it is
    // being read.
    std::ofstream(folder + "/broken.rif") << "RIFF but nothing else of a document";
    // The length byte stands in a literal of its own because the b that follows is a hex digit and
    // would be read as part of the escape.
    add_recent_document(volume, dir,
                        reinterpret_cast<const unsigned char*>("\x0a"
                                                               "broken.rif"));
    struct row {
        const char* name;
        bool from_recent;
    } cases[] = {{"picture.pcx", false}, {"missing.rif", false}, {"broken.rif", true}};
    for (const row& r : cases) {
        // Marks entry 0 of the recent documents as the one being opened, which is how the failure
        // knows which entry to drop.
        if (r.from_recent) set_opening_recent_document(0);
        FSSpec s = spec_of(r.name);
        EXPECT_FALSE(open_document_file(&s, 0, 1, 1)) << r.name;
        EXPECT_TRUE(open_document_list().empty()) << r.name;
    }
    EXPECT_EQ(recent_document_count(), 0) << "the entry that failed to open is dropped";
    EXPECT_FALSE(open_document_file(nullptr, 0, 1, 1)) << "a cancelled dialog opens nothing";
}

TEST_F(OpenAndSave, ChooseOnlyFillsTheFileReference) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Pick.rif", 3, 3));
    doc.c->has_file = 1;
    ASSERT_TRUE(doctest::save_document_with(doc.c));
    answer("Pick.rif");
    FSSpec chosen{};
    open_options o;
    o.choose_only = true;
    // The value returned is a marker and not a canvas, so it may be compared but never used as a
    // document.
    EXPECT_EQ(open_document(&chosen, o), kChooseOnlyMarker);
    EXPECT_EQ(pstring_text(chosen.name), "Pick.rif");
    EXPECT_EQ(chosen.parID, dir);
    EXPECT_TRUE(open_document_list().empty());
}

TEST_F(OpenAndSave, LowResolutionsOpenAt72) {
    nativetest::document_holder doc(nativetest::make_document(volume, dir, "Res.rif", 3, 3));
    // Both resolutions are far too low to be real, and the file stores them as they are; the
    // correction is seen on opening.
    doc.c->has_file = 1;
    doc.c->resolution = 0.1f;
    doc.c->canvas_resolution = 0.1f;
    ASSERT_TRUE(doctest::save_document_with(doc.c));
    FSSpec s = spec_of("Res.rif");
    ASSERT_TRUE(open_document_file(&s, 0, 1, 0));
    EXPECT_EQ(current_canvas->resolution, 72.0f);
}

TEST_F(OpenAndSave, RevertReadsTheFileIntoTheCurrentDocument) {
    nativetest::document_holder doc(make_layered_document(volume, dir, "Back.rif"));
    doc.c->has_file = 1;
    ASSERT_TRUE(doctest::save_document_with(doc.c));
    FSSpec s = spec_of("Back.rif");
    ASSERT_TRUE(open_document_file(&s, 0, 1, 0));
    canvas* current = current_canvas;
    // One changed pixel and the raised flag give the revert something to undo. The comparison
    // below fails if the pixel is not read back from the file.
    uint32_t changed = 0x00ABCDEF;
    slot_database(current->image_plane)->pb_put(3, 4, 1, &changed);
    current->thumbnails_dirty = 1;

    open_options o;
    o.into_current = true;
    o.with_path_question = true;
    o.report_errors = true;
    EXPECT_EQ(open_document(&s, o), current) << "the current canvas is rebuilt, no new one made";
    EXPECT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(current->thumbnails_dirty, 0);
    nativetest::expect_same_document(doc.c, current);

    // A failed revert keeps the current document.
    std::ofstream(folder + "/Back.rif", std::ios::trunc) << "damaged";
    // A null result reports the failure; the canvas that was current stays current and stays in
    // the list.
    EXPECT_EQ(open_document(&s, o), nullptr);
    EXPECT_EQ(current_canvas, current);
    EXPECT_EQ(open_document_list().size(), 1u);
}

TEST_F(OpenAndSave, NativeOnlyOpensUseTheirOwnFolder) {
    std::string other = folder + "/nozzles";
    std::filesystem::create_directory(other);
    int16_t v;
    int32_t d;
    ASSERT_EQ(path_to_folder(other, &v, &d), noErr);
    nativetest::document_holder doc(nativetest::make_document(v, d, "Hose.rif", 6, 6));
    doc.c->has_file = 1;
    ASSERT_TRUE(doctest::save_document_with(doc.c));
    PreparedFileReply r;
    r.folder = other;
    r.name = "Hose.rif";
    // Queued directly, because answer() always names the test's main folder and this file lies in
    // a folder inside it.
    queue_file_dialog_reply(r);
    open_options o;
    o.native_only = true;
    o.add_to_recent = true;
    canvas* c = open_document(nullptr, o);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(last_file_dialog_request().types, std::vector<OSType>{four_cc("RIFF")});
    EXPECT_EQ(SavedSFState::Instance().Slot(sf_slot_native_only)->folder_id, d);
    // The slot for ordinary opens is still unset, so a native-only open does not move the folder
    // the normal dialog starts in.
    EXPECT_EQ(SavedSFState::Instance().Slot(sf_slot_open)->negated_volume, 0);
    EXPECT_EQ(recent_document_count(), 0) << "native-only opens never join the recent documents";
    dispose_picture(c);
}

TEST_F(OpenAndSave, SaveOptionsKeepTheirDefaultsUntilStored) {
    std::string prefs = folder + "/prefs.rsr";
    ASSERT_EQ(create_resource_file_path(prefs, four_cc("rsrc"), four_cc("RUVI")), noErr);
    int16_t ref = open_resource_file_path(prefs, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // The new file holds no record yet, so these are the built-in defaults.
    save_options o = load_save_options();
    EXPECT_EQ(std::vector<int16_t>(o.values, o.values + 5), (std::vector<int16_t>{3, 1, 3, 3, 0}));
    o.values[1] = 7;
    // A negative value shows that the sign survives being stored and read back.
    o.values[4] = -2;
    store_save_options(o);
    // Stored twice on purpose: the count below would be 2 if a store added a record instead of
    // replacing it.
    store_save_options(o);
    EXPECT_EQ(count_current_file_resources(four_cc("FSVE")), 1) << "the old record is replaced";
    save_options back = load_save_options();
    EXPECT_EQ(std::vector<int16_t>(back.values, back.values + 5), (std::vector<int16_t>{3, 7, 3, 3, -2}));
    close_resource_file(ref);
}

TEST(FileTypes, IdentifiedByTypeElseByExtension) {
    std::string folder = doctest::make_temp_folder("doc_types");
    int16_t volume;
    int32_t dir;
    ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
    struct row {
        const char* name;
        OSType want;
    } cases[] = {{"a.JPEG", four_cc("JPEG")}, {"b.jpg", four_cc("JPEG")},  {"c.rif", four_cc("RIFF")},
                 {"d.tiff", four_cc("TIFF")}, {"e.picture", kUnknownType}, {"f", kUnknownType}};
    for (const row& r : cases) {
        // The content says nothing about the type, so the answer has to come from the extension,
        // whose case does not matter. An unknown or missing extension still counts as success,
        // with kUnknownType as the type.
        std::ofstream(folder + "/" + r.name) << "x";
        FSSpec s{};
        Str255 n;
        pname(n, r.name);
        FSMakeFSSpec(volume, dir, n, &s);
        OSType type = 0;
        ASSERT_TRUE(identify_file_type(s, &type)) << r.name;
        EXPECT_EQ(type, r.want) << r.name;
    }
    set_alerts_silenced(true);
    FSSpec missing{};
    Str255 n;
    FSMakeFSSpec(volume, dir, *pname(n, "gone.rif"), &missing);
    OSType type = 0;
    // Unlike an unknown extension, a missing file makes the call itself fail.
    EXPECT_FALSE(identify_file_type(missing, &type));
    set_alerts_silenced(false);
    std::filesystem::remove_all(folder);
    // A type the program does not handle has index -1.
    EXPECT_EQ(file_type_index(four_cc("PCX ")), -1);
    EXPECT_EQ(file_type_index(four_cc("QVF ")), kTypeQVF);
}

TEST(FileTypes, ANewCanvasIsNativeUntilItsTypeIsSet) {
    doctest::canvas_holder holder(
        doctest::make_canvas(4, 4, doctest::make_temp_folder("doc_index"), "a.jpg"));
    canvas* c = holder.c;
    // The name ends in .jpg, yet the type is native: the index is not derived from the name.
    EXPECT_EQ(canvas_type_index(c), kTypeNative);
    set_canvas_type_index(c, kTypeJPEG);
    EXPECT_EQ(canvas_type_index(c), kTypeJPEG);
    EXPECT_EQ(c->type_index, kTypeJPEG);
}

TEST(SaveRules, ExtensionsFollowTheType) {
    struct row {
        const char* name;
        const char* stripped;
    } strips[] = {
        {"Rose.jpg", "Rose"}, {".hidden", ".hidden"}, {"a.b.c", "a.b"}, {"plain", "plain"}, {"x.", "x"}};
    for (const row& r : strips) {
        Str255 n;
        pname(n, r.name);
        strip_extension(n);
        EXPECT_EQ(pstring_text(n), r.stripped) << r.name;
    }
    // Types are numbered from 1, so entry 0 is a filler that is never read.
    const char* upper[] = {"", ".RIF", ".TIF", ".PCT", ".PSD", ".BMP", ".GIF", ".JPG"};
    for (int16_t t = 1; t <= 7; ++t) {
        Str255 a, b;
        pname(a, "Pic");
        pname(b, "Pic");
        // The last argument chooses small letters; without it the extension is in capitals.
        append_save_extension(a, t, false);
        append_save_extension(b, t, true);
        EXPECT_EQ(pstring_text(a), std::string("Pic") + upper[t]);
        std::string lower = upper[t];
        for (char& ch : lower)
            ch = char(std::tolower(ch));
        EXPECT_EQ(pstring_text(b), "Pic" + lower);
        EXPECT_TRUE(name_matches_type(a, t));
    }
}

TEST(SaveRules, TypeChangesInTheDialog) {
    // An extension of another type is replaced, one that already fits is kept with its capitals,
    // and a name without one gains it in small letters.
    struct row {
        const char* name;
        int16_t from, to;
        const char* result;
    } cases[] = {{"Rose.jpg", kTypeJPEG, kTypeTIFF, "Rose.tif"},
                 {"Rose.TIF", kTypeJPEG, kTypeTIFF, "Rose.TIF"},
                 {"Rose", kTypeNative, kTypeBMP, "Rose.bmp"},
                 {"Rose.jpg", kTypeJPEG, kTypeJPEG, "Rose.jpg"}};
    for (const row& r : cases) {
        save_dialog_state s;
        s.type_index = r.from;
        s.extra_channel = false;
        Str255 n;
        pname(n, r.name);
        save_dialog_type_changed(s, r.to, n);
        EXPECT_EQ(pstring_text(n), r.result) << r.name;
        EXPECT_EQ(s.type_index, r.to);
        // Changing the type switches the extra channel on; choosing the same type again leaves it
        // as it was.
        EXPECT_EQ(s.extra_channel, r.from != r.to);
    }
    // Check box 1043 (uncompressed) and 1044 (extra channel) by type, with both options off.
    struct items_row {
        int16_t type;
        save_dialog_items want;
    } items[] = {{1, {true, false, false, true}},  {2, {false, true, true, false}},
                 {3, {false, true, false, false}}, {4, {true, false, true, false}},
                 {5, {false, true, false, false}}, {6, {false, false, false, false}},
                 {7, {false, false, false, false}}};
    for (const items_row& r : items) {
        // Both options are off, so any box that comes back checked is checked because of the type
        // and not because of the state.
        save_dialog_state s{r.type, false, false};
        save_dialog_items got = save_dialog_item_states(s);
        EXPECT_EQ(got.uncompressed_enabled, r.want.uncompressed_enabled) << r.type;
        EXPECT_EQ(got.uncompressed_checked, r.want.uncompressed_checked) << r.type;
        EXPECT_EQ(got.extra_enabled, r.want.extra_enabled) << r.type;
        EXPECT_EQ(got.extra_checked, r.want.extra_checked) << r.type;
    }
}

TEST(SaveRules, TokensCarryTheNameWithColons) {
    Str255 path;
    pname(path, "C:\\a.rif");
    std::vector<uint8_t> t = save_as_token(path, 1, 2);
    // The backslash of the path has become a second colon. The token is 22 bytes long, as its
    // eighth byte says: 8 of header, the length byte and 8 characters, one zero to reach an even
    // length, then 1 and 2 as two-byte numbers with the high byte first.
    const std::vector<uint8_t> want = {0,   141, 0,   0,   0,   0,   0, 22, 8, 'C', ':',
                                       ':', 'a', '.', 'r', 'i', 'f', 0, 0,  1, 0,   2};
    EXPECT_EQ(t, want);
    std::vector<uint8_t> o = open_token(pname(path, "/p/b.rif")[0], 1);
    // A header of 8, a two-byte answer, and 10 for the path: a length byte, 8 characters and one
    // zero for evenness.
    EXPECT_EQ(o.size(), 8u + 2u + 10u);
    EXPECT_EQ(o[3], 1) << "extra 1: the convert-paths answer is present";
    EXPECT_EQ(o[9], 1);
    EXPECT_EQ(o[7], o.size());
}

TEST(OpenPreview, SizesAndPlacement) {
    // 1000 x 800 pixels at 4 bytes are 3200000 bytes, exactly 3125 K. A single pixel is 4 bytes
    // and rounds up to 1.
    EXPECT_EQ(preview_kilobytes(1000, 800), 3125);
    EXPECT_EQ(preview_kilobytes(1, 1), 1);
    // The thumbnail is 60 high and 240 wide. The item leaves a margin of one pixel on each side,
    // so 120 remain; the width is halved to fit and the height falls to 30. Centring puts the top
    // at 1 + 45 = 46.
    Rect r = thumbnail_preview_rect(Rect{0, 0, 60, 240}, Rect{0, 0, 122, 122});
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 30);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 1 + (120 - 30) / 2);
}

TEST(RecentDocuments, FiveNewestFirstWithoutDuplicatesOrMoves) {
    clear_recent_documents();
    // The length byte is a separate literal because letters a to f would be read as more digits of
    // the escape.
    for (const char* n : {"\x01"
                          "a",
                          "\x01"
                          "b",
                          "\x01"
                          "c",
                          "\x01"
                          "d",
                          "\x01"
                          "e",
                          "\x01"
                          "f",
                          "\x01"
                          "c"})
        add_recent_document(1, 2, reinterpret_cast<const unsigned char*>(n));
    // The sixth name pushes out a, the oldest, leaving f, e, d, c, b. Adding c once more changes
    // neither the count nor the order.
    ASSERT_EQ(recent_document_count(), 5);
    std::string order;
    for (int16_t i = 0; i < 5; ++i)
        order += pstring_text(recent_document_at(i)->name);
    // A document already in the list keeps its place.
    EXPECT_EQ(order, "fedcb");
    clear_recent_documents();
}

} // namespace
