// The image browser's entries: which files of a folder it lists and in what order, their picture sizes
// from the file formats' readers (files made by ImageMagick), a folder whose entries pass 64 KB, the name
// of a chosen cell cut to the bytes read, and the grid laid out in a monitor's rectangle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/file_types.h"
#include "AppShell/shell_hooks.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_thumbnails.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/engine_test_setup.h"
#include "Libraries/image_browser_entries.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Controls/dialog_items.h"
#include "FileFormats/document_open.h"
#include "Controls/dialog_utilities.h"
#include "Controls/monitor_manager.h"
#include "Libraries/image_browser.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/file_dialog_input.h"
#include "support/image_tools.h"
#include "support/window_png.h"
#include "support/pstring.h"

namespace image_browser_test {

namespace fs = std::filesystem;

std::string text_of(ConstStringPtr p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

class ImageBrowserFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("image_browser_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
        // Start-up hands the window layer the program's table of extensions.
        set_file_type_table(file_type_table(), 0);
    }
    void TearDown() override {
        set_file_type_table(nullptr, 0);
        fs::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // The listed names in order with their sizes as "name WxH".
    std::vector<std::string> listed(bool native_only) {
        browser_entries e;
        EXPECT_TRUE(collect_browser_entries(volume_, folder_, native_only, 1000, &e));
        std::vector<std::string> out;
        for (int32_t k = 0; k < e.count(); ++k) {
            const uint8_t* p = e.entry(k);
            int16_t w = 0, h = 0;
            std::memcpy(&w, p + 4, 2);
            std::memcpy(&h, p + 6, 2);
            out.push_back(text_of(p + kBrowserEntryHead) + " " + std::to_string(w) + "x" + std::to_string(h));
        }
        return out;
    }
    fs::path dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};

TEST(ImageBrowser, NamesSortBySignedBytesCaseKeptPrefixFirst) {
    struct order_case {
        const char* a;
        const char* b;
        int sign; // of compare(a, b)
    } cases[] = {
        {"Bark", "bark", -1}, {"bark", "bark", 0}, {"bar", "bark", -1}, {"\x85x", "a", -1},
        {"a", "\xff", 1},     {"", "a", -1},       {"Z9", "Za", -1},
    };
    for (const order_case& k : cases) {
        const int got = compare_browser_names(P(k.a), P(k.b));
        EXPECT_EQ((got > 0) - (got < 0), k.sign) << k.a << " / " << k.b;
    }
}

TEST(ImageBrowser, AChosenNameIsCutToTheBytesRead) {
    // An entry of a 10-character name: the head, the length byte, the characters.
    std::vector<uint8_t> entry(kBrowserEntryHead, 0);
    const std::string name = "Mountain.t";
    entry.push_back(uint8_t(name.size()));
    entry.insert(entry.end(), name.begin(), name.end());
    struct read_case {
        int32_t read;
        const char* name;
    } cases[] = {{int32_t(entry.size()), "Mountain.t"},
                 {int32_t(entry.size()) - 3, "Mountai"},
                 {kBrowserEntryHead + 1, ""},
                 {kBrowserEntryHead, ""},
                 {3, ""},
                 {0, ""}};
    for (const read_case& k : cases) {
        unsigned char out[256] = {0xEE};
        browser_cell_name(entry.data(), k.read, out);
        EXPECT_EQ(text_of(out), k.name) << k.read;
    }
    // A length byte that claims more than the cell holds gives only what is there.
    entry[kBrowserEntryHead] = 200;
    unsigned char out[256] = {};
    browser_cell_name(entry.data(), int32_t(entry.size()), out);
    EXPECT_EQ(text_of(out), name);
}

TEST(ImageBrowser, TheGridFillsTheMonitorWithAtLeastOneCell) {
    struct grid_case {
        const char* what;
        Rect monitor;
        int16_t menu_bar, cell_height;
        int16_t columns, rows, content_width, content_height, left, top;
    } cases[] = {
        {"1280 x 1024", {0, 0, 1024, 1280}, 20, 161, 9, 5, 9 * 127 + 18, 5 * 161 + 32, 52, 116},
        {"Japanese cells", {0, 0, 1024, 1280}, 20, 159, 9, 5, 9 * 127 + 18, 5 * 159 + 32, 52, 121},
        {"too small for a column: placed at the inset corner",
         {0, 0, 200, 100},
         20,
         161,
         1,
         1,
         127 + 18,
         161 + 32,
         8,
         68},
    };
    for (const grid_case& k : cases) {
        SCOPED_TRACE(k.what);
        const browser_grid g = layout_browser_grid(k.monitor, k.menu_bar, k.cell_height);
        EXPECT_EQ(g.columns, k.columns);
        EXPECT_EQ(g.rows, k.rows);
        EXPECT_EQ(g.content_width, k.content_width);
        EXPECT_EQ(g.content_height, k.content_height);
        EXPECT_EQ(g.position.h, k.left);
        EXPECT_EQ(g.position.v, k.top);
    }
    EXPECT_EQ(browser_cell_height(false), 161);
    EXPECT_EQ(browser_cell_height(true), 159);
}

TEST_F(ImageBrowserFolder, ListsTheImageTypesWithTheirSizesSortedByName) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    struct made {
        const char* name;
        const char* size;
    } files[] = {{"b.tif", "30x20"}, {"B.tif", "12x9"}, {"a.jpg", "40x10"},
                 {"c.bmp", "7x5"},   {"d.gif", "9x3"},  {"e.psd", "16x8"}};
    for (const made& f : files)
        ASSERT_TRUE(image_tools::run({"convert", "-size", f.size, "xc:#336699", (dir_ / f.name).string()}))
            << f.name;
    write("notes.txt", "not a picture");
    write("broken.tif", "II*\0garbage");
    fs::create_directories(dir_ / "folder.tif");
    write("doc.rif", "RIFF");
    ASSERT_EQ(set_file_info_pb(volume_, folder_, P("doc.rif"), four_cc("RIFF"), four_cc("RUVI")), noErr);
    EXPECT_EQ(count_browser_files(volume_, folder_, false), 8);
    EXPECT_EQ(listed(false),
              (std::vector<std::string>{"B.tif 12x9", "a.jpg 40x10", "b.tif 30x20", "broken.tif 0x0",
                                        "c.bmp 7x5", "d.gif 9x3", "doc.rif 0x0", "e.psd 16x8"}));
    EXPECT_EQ(count_browser_files(volume_, folder_, true), 1);
    EXPECT_EQ(listed(true), (std::vector<std::string>{"doc.rif 0x0"}));
    // No more than the count asked for.
    browser_entries some;
    ASSERT_TRUE(collect_browser_entries(volume_, folder_, false, 3, &some));
    EXPECT_EQ(some.count(), 3);
}

TEST_F(ImageBrowserFolder, EntriesPast64KBKeepTheirPlaces) {
    // 300 long names: the block passes 65535 bytes, where 16-bit offsets would wrap.
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        std::string n = std::to_string(1000 + i) + std::string(240, 'x') + ".bmp";
        write(n, "");
        names.push_back(n);
    }
    browser_entries e;
    ASSERT_TRUE(collect_browser_entries(volume_, folder_, false, 1000, &e));
    ASSERT_EQ(e.count(), 300);
    EXPECT_GT(e.block.size(), 65536u);
    for (int32_t k = 0; k < e.count(); ++k) {
        ASSERT_EQ(text_of(e.entry(k) + kBrowserEntryHead), names[size_t(k)]) << k;
        unsigned char chosen[256] = {};
        browser_cell_name(e.entry(k), std::min<int32_t>(255, e.entry_size(k)), chosen);
        ASSERT_EQ(text_of(chosen), names[size_t(k)].substr(0, 255 - kBrowserEntryHead - 1)) << k;
    }
}

// The dialog as a user answers it: a double click on a cell chooses its file at once; Return takes the
// selected cell only; Escape and Cancel choose nothing; an empty folder shows an empty grid.
class ImageBrowserDialog : public ImageBrowserFolder {
  protected:
    void SetUp() override {
        ImageBrowserFolder::SetUp();
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
    }
    void TearDown() override {
        dialog_answers::clear();
        layer_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        ImageBrowserFolder::TearDown();
    }
    // The centre of cell k of the grid, in the dialog's coordinates.
    static Point cell_centre(WindowPtr dialog, int k, int columns) {
        const Rect frame = dialog_item_box(dialog, 3);
        return Point{int16_t(frame.top + 1 + (k / columns) * browser_cell_height(false) + 80),
                     int16_t(frame.left + 1 + (k % columns) * kBrowserCellWidth + 63)};
    }
    dialog_layer layer_;
    int16_t resources_ = -1;
};

TEST_F(ImageBrowserDialog, ADoubleClickOrReturnChoosesEscapeDoesNot) {
    for (const char* n : {"c.bmp", "a.bmp", "b.bmp"})
        write(n, "");
    const browser_grid grid = layout_browser_grid(*MonitorManager::Instance().GetCurrentMonitorRect(), 20,
                                                  browser_cell_height(false));
    struct answer_case {
        const char* what;
        int cell;           // clicked first, -1: none
        bool twice;         // a double click
        bool key_return;    // then Return
        const char* chosen; // null: cancelled
    } cases[] = {
        {"a double click", 1, true, false, "b.bmp"},
        {"a click, then Return", 2, false, true, "c.bmp"},
        {"Return without a selection, then Escape", -1, false, true, nullptr},
        {"a click, then Escape", 0, false, false, nullptr},
    };
    fs::create_directories(fs::path(GESSARY_BUILD_DIR) / "libraries");
    for (const answer_case& k : cases) {
        SCOPED_TRACE(k.what);
        bool shown = false;
        dialog_answers::when_shown(61, [&](WindowPtr dialog) {
            shown = true;
            if (k.cell >= 0) {
                const Point at = cell_centre(dialog, k.cell, grid.columns);
                dialog_input::click_at(dialog, at);
                if (k.twice) dialog_input::click_at(dialog, at);
            }
            if (k.key_return) dialog_input::press_return();
            if (!k.chosen) dialog_input::press_escape();
        });
        unsigned char name[256] = {};
        const bool chosen = browse_image_folder(volume_, folder_, name, false);
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        EXPECT_EQ(chosen, k.chosen != nullptr);
        EXPECT_EQ(text_of(name), k.chosen ? k.chosen : "");
    }
    // What a person sees: the grid with its three files.
    dialog_answers::when_shown(61, [&](WindowPtr dialog) {
        dialog_input::click_at(dialog, cell_centre(dialog, 0, grid.columns));
        dialog_input::draw_pending_updates();
        window_png::write_window(dialog, "libraries", "browser_dialog.png");
        dialog_input::press_escape();
    });
    unsigned char name[256] = {};
    EXPECT_FALSE(browse_image_folder(volume_, folder_, name, false));
}

// File > Open's Browse: the browser shows the folder the open dialog shows; a file chosen there is the file
// to open, and a cancelled browser brings the open dialog back.
std::vector<std::string> g_open_dialog_steps; // per open dialog shown: "browse" or "cancel"
std::string g_open_folder;

void answer_open_dialog(layer_window* dialog, const FileDialogRequest& request) {
    EXPECT_TRUE(request.offers_browse);
    if (g_open_dialog_steps.empty()) {
        dialog_input::press_escape();
        return;
    }
    const std::string step = g_open_dialog_steps.front();
    g_open_dialog_steps.erase(g_open_dialog_steps.begin());
    if (step == "cancel") {
        dialog_input::press_escape();
        return;
    }
    // The folder typed into the name field moves the list there; then Browse.
    for (char c : g_open_folder + "/")
        dialog_input::press_key(file_dialog_input::key_of(c), static_cast<unsigned char>(c));
    dialog_input::press_return();
    dialog_input::click_item(reinterpret_cast<WindowPtr>(dialog), 9);
}

TEST_F(ImageBrowserDialog, FileOpenBrowsesItsFolderAndComesBackWhenTheBrowserIsCancelled) {
    for (const char* n : {"c.bmp", "a.bmp", "b.bmp"})
        write(n, "");
    g_open_folder = dir_.string();
    const browser_grid grid = layout_browser_grid(*MonitorManager::Instance().GetCurrentMonitorRect(), 20,
                                                  browser_cell_height(false));
    struct road_case {
        const char* what;
        std::vector<std::string> dialogs;
        bool choose_in_browser;
        const char* chosen; // null: nothing
    } cases[] = {
        {"a double click in the browser", {"browse"}, true, "b.bmp"},
        {"the browser cancelled, then the open dialog", {"browse", "cancel"}, false, nullptr},
    };
    for (const road_case& k : cases) {
        SCOPED_TRACE(k.what);
        g_open_dialog_steps = k.dialogs;
        set_file_dialog_observer(answer_open_dialog);
        bool browsed = false;
        dialog_answers::when_shown(61, [&](WindowPtr dialog) {
            browsed = true;
            if (!k.choose_in_browser) {
                dialog_input::press_escape();
                return;
            }
            const Point at = cell_centre(dialog, 1, grid.columns);
            dialog_input::click_at(dialog, at);
            dialog_input::click_at(dialog, at);
        });
        FSSpec spec{};
        open_options options;
        options.choose_only = true;
        canvas* answer = open_document(&spec, options);
        set_file_dialog_observer(nullptr);
        dialog_answers::clear();
        EXPECT_TRUE(browsed);
        EXPECT_TRUE(g_open_dialog_steps.empty()) << "every open dialog shown";
        if (!k.chosen) {
            EXPECT_EQ(answer, nullptr);
            continue;
        }
        EXPECT_EQ(answer, kChooseOnlyMarker);
        EXPECT_EQ(text_of(spec.name), k.chosen);
        int16_t volume = 0;
        int32_t folder = 0;
        ASSERT_EQ(path_to_folder(dir_.string(), &volume, &folder), noErr);
        EXPECT_EQ(spec.parID, folder);
    }
}

// The browser as a person sees it over a folder of a JPEG, a TIFF and a native document the program saved
// there: the document's cell shows its thumbnail (the program keeps one for each document it saves), the
// others show no picture; each entry holds its picture's size and type. The dialog is written as
// libraries/browser.png.
TEST_F(ImageBrowserDialog, TheSavedDocumentsThumbnailShowsInItsCell) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("browser_thumbnail"));
    install_shell_hooks();
    ASSERT_TRUE(image_tools::run(
        {"convert", "-size", "64x48", "gradient:#2040A0-#2040A0", (dir_ / "photo.jpg").string()}));
    ASSERT_TRUE(image_tools::run({"convert", "-size", "50x40", "xc:#20A040", (dir_ / "scan.tif").string()}));
    constexpr uint32_t kRed = 0x00C03020u;
    {
        file_reference file{volume_, folder_, {}};
        set_pstring(file.name, "painted.rif");
        canvas* c = new_canvas(60, 90, &file, 0x00FFFFFFu, false);
        ASSERT_NE(c, nullptr);
        const std::vector<uint32_t> row(90, kRed);
        for (int16_t y = 0; y < 60; ++y)
            slot_database(c->image_plane)->pb_put(y, 0, 90, row.data());
        c->has_file = 1;
        set_alerts_silenced(true);
        const bool saved = save_document(c, false, false, false);
        set_alerts_silenced(false);
        dispose_picture(c);
        ASSERT_TRUE(saved);
    }
    EXPECT_EQ(listed(false),
              (std::vector<std::string>{"painted.rif 90x60", "photo.jpg 64x48", "scan.tif 50x40"}));

    std::vector<uint32_t> content;
    int width = 0;
    Point first{}, second{};
    dialog_answers::when_shown(61, [&](WindowPtr dialog) {
        dialog_input::draw_pending_updates();
        content = window_png::window_content(dialog);
        Rect bounds{};
        get_window_bounds(dialog, window_bounds_content, &bounds);
        width = bounds.right - bounds.left;
        const Rect frame = dialog_item_box(dialog, 3);
        first = Point{int16_t(frame.top + 1 + 3 + 60), int16_t(frame.left + 1 + 3 + 60)};
        // Below the text that stands in the middle of a box without a picture.
        second = Point{int16_t(first.v + 30), int16_t(first.h + kBrowserCellWidth)};
        window_png::write_window(dialog, "libraries", "browser.png");
        dialog_input::press_escape();
    });
    unsigned char name[256] = {};
    EXPECT_FALSE(browse_image_folder(volume_, folder_, name, false));
    ASSERT_GT(width, 0);
    auto at = [&](Point p) { return content.at(size_t(p.v) * size_t(width) + size_t(p.h)) & 0xFFFFFFu; };
    EXPECT_EQ(at(first), kRed) << "the document's thumbnail fills the middle of its cell's picture box";
    EXPECT_EQ(at(second), 0xC0C0C0u) << "the photo has no thumbnail";

    // The thumbnail file lies in the user's folder, named after this folder: it goes with the folder.
    int16_t place_volume = 0;
    int32_t place_folder = 0;
    unsigned char file[256] = {};
    if (thumbnail_file_place(volume_, folder_, false, &place_volume, &place_folder, file)) {
        char path[256] = {};
        if (get_full_path(place_volume, place_folder, path) == noErr)
            fs::remove(fs::path(path) / std::string(reinterpret_cast<const char*>(file + 1), file[0]));
    }
}

} // namespace image_browser_test
