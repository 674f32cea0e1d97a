// File > Place driven as a user drives it, in a fresh started program: greyed without a document; with
// one, the open dialog answered by injected input, a JPEG becomes a new layer of the file's pixels,
// centred and named after the file, and Edit > Undo takes it away; a damaged file shows a message and
// changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/document_commands.h"
#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "FileFormats/jpeg_files.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int kFileMenu = 1;

// The first item of the menu (or of its submenus) whose text starts with prefix: its menu and position.
bool find_item(HMENU menu, const std::string& prefix, HMENU* owner, int* index) {
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (find_item(sub, prefix, owner, index)) return true;
            continue;
        }
        char text[64] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text).rfind(prefix, 0) == 0) {
            *owner = menu;
            *index = i;
            return true;
        }
    }
    return false;
}

// Opens File from its title, as a click does, and closes it with Escape: the program sets its items'
// states as it opens. True when Place is greyed.
bool place_greyed() {
    HMENU bar = GetMenu(g_shell.frame_window);
    RECT r{};
    EXPECT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, kFileMenu, &r));
    display::inject_key_down(VK_ESCAPE);
    menu_select(Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)});
    HMENU owner = nullptr;
    int index = -1;
    EXPECT_TRUE(find_item(GetSubMenu(bar, kFileMenu), "Place...", &owner, &index));
    return owner && (GetMenuState(owner, UINT(index), MF_BYPOSITION) & MF_GRAYED) != 0;
}

// Chooses the frame's item whose text starts with prefix, as the bar's tracking hands a choice to the
// program, then runs the loop until done() or a few passes.
bool choose(const std::string& prefix, const std::function<bool()>& done, int passes = 80) {
    update_edit_menu();
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window), owner = nullptr;
    int index = -1;
    for (int m = 0; bar && m < GetMenuItemCount(bar) && !owner; ++m)
        find_item(GetSubMenu(bar, m), prefix, &owner, &index);
    EXPECT_NE(owner, nullptr) << prefix;
    if (!owner) return false;
    post_menu_command(GetMenuItemID(owner, index));
    event_loop_state state{};
    return run_until(state, done, passes);
}

int layer_count(const canvas* c) {
    return int(list_count(&c->children));
}

picture* top_layer(canvas* c) {
    return static_cast<picture*>(reinterpret_cast<layer_header*>(c->children.prev));
}

// The layer's pixel at a canvas point.
uint32_t layer_pixel(picture* l, int x, int y) {
    uint32_t p = 0;
    slot_database(l->image_plane)->pb_get(short(y - l->origin_v), short(x - l->origin_h), 1, &p);
    return p;
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16, 24}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 12 || d < -12) return false;
    }
    return true;
}

// A JPEG of four flat quarters: red, green, blue and yellow.
uint32_t quarter_colour(int x, int y, int w, int h) {
    static const uint32_t colours[4] = {0xE02010, 0x20C040, 0x2040D0, 0xE0D020};
    return colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
}

constexpr int16_t kPlaceDialog = 65;

TEST(PlaceFileScenario, DISABLED_PlaceAPictureUndoItAndRefuseADamagedOne) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    EXPECT_TRUE(place_greyed()) << "nothing to place into";

    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose("New...", [] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    ASSERT_EQ(c->width, 400);
    ASSERT_EQ(c->height, 300);
    EXPECT_FALSE(place_greyed());

    constexpr int kWidth = 160, kHeight = 120;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[size_t(y) * kWidth + x] = quarter_colour(x, y, kWidth, kHeight);
    ASSERT_EQ(write_rgb_jpeg_file((root + "/Quarters.jpg").c_str(), kWidth, kHeight, pixels.data()), 0);

    const int before = layer_count(c);
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Quarters.jpg";
    queue_file_dialog_reply(reply);
    // The Place dialog offers the picture's own size (it fits the view): OK.
    dialog_answers::when_shown(kPlaceDialog, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose("Place...", [&] { return layer_count(c) == before + 1; }));
    picture* placed = top_layer(c);
    EXPECT_EQ(c->current_layer, placed);
    EXPECT_EQ(pstring_text(placed->name), "Quarters.jpg");
    // Centred: 120 pixels in from the left and 90 down.
    EXPECT_EQ(placed->bounds.left, 120);
    EXPECT_EQ(placed->bounds.top, 90);
    EXPECT_EQ(placed->bounds.right, 280);
    EXPECT_EQ(placed->bounds.bottom, 210);
    int wrong = 0;
    for (int y = 4; y < kHeight - 4; y += 3)
        for (int x = 4; x < kWidth - 4; x += 3) {
            if (x > kWidth / 2 - 4 && x < kWidth / 2 + 4) continue;
            if (y > kHeight / 2 - 4 && y < kHeight / 2 + 4) continue;
            if (!near(layer_pixel(placed, 120 + x, 90 + y), quarter_colour(x, y, kWidth, kHeight))) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "the layer holds the file's pixels, fully covering";
    EXPECT_EQ(layer_pixel(placed, 100, 90) >> 24, 0xFFu) << "outside the picture the layer is clear";

    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    EXPECT_FALSE(dialog_input::write_window_png(current_document_window, "place_file.png").empty());

    ASSERT_TRUE(choose("Undo", [&] { return layer_count(c) == before; }));
    EXPECT_EQ(c->current_layer, nullptr);

    // A file named as a JPEG that holds no picture: a message, and the document keeps its layers.
    std::ofstream(root + "/Broken.jpg", std::ios::binary) << "not a picture at all";
    static std::string typed;
    typed = root + "/Broken.jpg";
    set_file_dialog_observer([](layer_window*, const FileDialogRequest&) {
        for (char ch : typed)
            dialog_input::press_key(file_dialog_input::key_of(ch), static_cast<unsigned char>(ch));
        dialog_input::press_return(); // Open
        dialog_input::press_escape(); // closes the message
    });
    const int alerts = layer_alerts_shown(nullptr);
    choose(
        "Place...", [] { return false; }, 8);
    set_file_dialog_observer(nullptr);
    layer_alert_record last;
    ASSERT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_NE(std::string(last.text).find("damaged"), std::string::npos) << last.text;
    EXPECT_EQ(layer_count(c), before);
    EXPECT_EQ(current_alert_window(), nullptr);

    // A cancelled dialog places nothing.
    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    choose(
        "Place...", [] { return false; }, 8);
    EXPECT_EQ(layer_count(c), before);
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 1);
}

// A saved document placed into another: its pixels, at their places, as one layer named after its file.
TEST(PlaceFileScenario, DISABLED_PlaceASavedDocument) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose("New...", [] { return current_canvas != nullptr; }));
    canvas* source = current_canvas;
    auto mark = [](int16_t x, int16_t y) { return uint32_t(x * 613 + y * 97) & 0x00FFFFFFu; };
    for (int16_t y = 0; y < 300; y += 7)
        for (int16_t x = 0; x < 400; x += 5)
            put_plane_pixel(source, plane_image, x, y, mark(x, y));
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Source.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(save_current_document_as());

    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose("New...", [&] { return current_canvas != nullptr && current_canvas != source; }));
    canvas* c = current_canvas;
    queue_file_dialog_reply(reply);
    // A document as large as the view starts at nine tenths of its size: 100 typed over it, then OK.
    dialog_answers::when_shown(kPlaceDialog, [](WindowPtr) {
        dialog_input::type_text("100");
        dialog_input::press_return();
    });
    ASSERT_TRUE(choose("Place...", [&] { return layer_count(c) == 1; }));
    picture* placed = top_layer(c);
    EXPECT_EQ(pstring_text(placed->name), "Source.RIF");
    EXPECT_EQ(placed->bounds.left, 0);
    EXPECT_EQ(placed->bounds.top, 0);
    EXPECT_EQ(placed->bounds.right, 400);
    EXPECT_EQ(placed->bounds.bottom, 300);
    int wrong = 0;
    for (int16_t y = 0; y < 300; ++y)
        for (int16_t x = 0; x < 400; ++x) {
            const uint32_t expected = x % 5 == 0 && y % 7 == 0 ? mark(x, y) : 0x00FFFFFFu;
            if (layer_pixel(placed, x, y) != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(open_document_list().size(), 2u) << "the placed file is not opened as a document";
}

// With the dialog up, the mouse over the document and a press there: the picture is placed with its
// middle at the pressed point, at the dialog's scale.
TEST(PlaceFileScenario, DISABLED_APressInTheDocumentPlacesThePictureThere) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose("New...", [] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    constexpr int kWidth = 160, kHeight = 120;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[size_t(y) * kWidth + x] = quarter_colour(x, y, kWidth, kHeight);
    ASSERT_EQ(write_rgb_jpeg_file((root + "/Quarters.jpg").c_str(), kWidth, kHeight, pixels.data()), 0);
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Quarters.jpg";
    queue_file_dialog_reply(reply);
    // The picture point (100, 80) of the document, in the document window.
    static Point pressed{};
    pressed = map_picture_to_window(c, FixedPoint{100 << 16, 80 << 16});
    dialog_answers::when_shown(kPlaceDialog, [](WindowPtr) {
        WindowPtr w = reinterpret_cast<WindowPtr>(current_document_window);
        const POINT p = dialog_input::screen_point(w, pressed);
        display::inject_mouse_move(p.x - 5, p.y - 5);
        display::inject_mouse_move(p.x, p.y);
        dialog_input::click_at(w, pressed);
    });
    ASSERT_TRUE(choose("Place...", [&] { return layer_count(c) == 1; }));
    picture* placed = top_layer(c);
    EXPECT_EQ(placed->bounds.left, 100 - kWidth / 2);
    EXPECT_EQ(placed->bounds.top, 80 - kHeight / 2);
    EXPECT_EQ(placed->bounds.right, 100 + kWidth / 2);
    EXPECT_EQ(placed->bounds.bottom, 80 + kHeight / 2);
    EXPECT_TRUE(near(layer_pixel(placed, 30, 30), quarter_colour(10, 10, kWidth, kHeight)));
}

class PlaceFileRun : public ::testing::TestWithParam<const char*> {};
TEST_P(PlaceFileRun, InFreshProcess) {
    program_scenario::run("PlaceFileScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, PlaceFileRun,
                         ::testing::Values("PlaceAPictureUndoItAndRefuseADamagedOne", "PlaceASavedDocument",
                                           "APressInTheDocumentPlacesThePictureThere"));

} // namespace
