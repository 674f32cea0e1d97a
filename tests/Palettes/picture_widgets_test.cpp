// The picture, colour and client-drawn widgets of the shipped cards palette under input injected into the
// headless presenter: the wind picture turned by a drag, the picture button pressed, the picture menu
// chosen from by keys, the client area's bottom rows growing the palette; and, drawn into blocks, the
// pictures composited by their coverage (half when disabled), shadows darkening by their mask, flat
// colours lit up to their split, program areas copied or mixed; resizing moves them without stretching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Controls/window_record.h"
#include "Base/byte_fields.h"
#include "Brushes/brush_variant.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "support/dialog_fixture.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/palette_windows.h"
#include "Palettes/picture_areas.h"
#include "Palettes/picture_objects.h"
#include "Palettes/program_widgets.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

// One command as a widget asked for it. The tests compare name and control, so a press that runs
// the right command for the wrong widget still fails.
struct ran_command {
    std::string name;
    palette_obj* control;
    uint32_t value;
};
// Shared by the whole fixture: record_command appends, SetUp empties it, and the press test clears
// it before a press whose commands it counts.
std::vector<ran_command> g_ran;
// Takes the place of dispatch_named_command while a fixture test runs, so a press leaves a record
// instead of carrying out its command. The name is a Pascal string: its length is in byte 0 and
// its text starts at byte 1.
void record_command(ConstStringPtr name, palette_obj* control, uint32_t value, int16_t) {
    g_ran.push_back({std::string(reinterpret_cast<const char*>(name) + 1, name[0]), control, value});
}

int g_grows = 0;
// Starts as a non-null address that is not dereferenced, only compared. A null found here later
// therefore proves that count_grow ran and was handed no card.
palette_obj* g_grow_card = reinterpret_cast<palette_obj*>(1);
// Installed as grow_palette_from_widget by the press test. It grows nothing, so the palette keeps
// its size and the points worked out for later rows stay valid.
void count_grow(palette_record*, Point, palette_obj* card) {
    ++g_grows;
    g_grow_card = card;
}

// A block of height x width pixels all of one value.
pixel_handle block_of(int16_t height, int16_t width, uint32_t value) {
    // The caller owns the handle and releases it with free_handle.
    pixel_handle h = new_pixel_handle(height, width);
    fill_pixel_handle_rect(h, Rect{0, 0, height, width}, value);
    return h;
}
// Reads row v, column hz. The pixels follow a Rect header, four bytes each, with no padding
// between rows: in a block 6 wide, row 1 column 1 is index 7, 28 bytes past the header. The
// indices count from the block's own corner and are not checked against its bounds.
uint32_t pixel(pixel_handle h, int16_t v, int16_t hz) {
    Rect r{};
    EXPECT_TRUE(pixel_block_bounds(h, &r));
    uint32_t out = 0;
    std::memcpy(&out, *h + sizeof(Rect) + 4 * (size_t(v) * size_t(r.right - r.left) + size_t(hz)), 4);
    return out;
}

// Loads the shipped palettes afresh for each test and leaves the cards palette open at a known
// place. SetUp changes several process-wide variables, which TearDown puts back, so a new one set
// here needs its reset there.
struct PictureWidgets : DialogFixture {
    int16_t file = -1;
    palette_record* cards = nullptr;
    MenuHandle tracing_menu = nullptr;

    // The order matters: the byte order converter must be in place before resources are loaded,
    // and the menu must be in the menu list before load_all_palettes builds the button that looks
    // it up.
    void SetUp() override {
        DialogFixture::SetUp();
        register_element_procedures();
        // Pictures are used in the processor's byte order, as the program's start-up has the layer do.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        // A fatal failure in SetUp makes googletest skip the test body, but TearDown still runs,
        // with whatever the members hold by then.
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        startup_resource_file = file;
        // The menu button's menu is one of the menu list's.
        tracing_menu = load_menu(201);
        // Loaded by this fixture rather than by the palettes, so TearDown frees it itself.
        ASSERT_NE(tracing_menu, nullptr);
        insert_menu(tracing_menu, -1);
        ASSERT_TRUE(load_all_palettes(file));
        cards = palette_by_id(4);
        ASSERT_NE(cards, nullptr);
        // The call flips the state, so it is made only when the palette is compact; otherwise it
        // would shrink an open one.
        if (cards->compact) toggle_palette_compact(cards);
        // A fixed place on the frame. The tests still work from the window's origin through
        // screen(), so they do not depend on these two numbers.
        move_window(cards->window, 300, 40, false);
        set_palette_window_shown(cards, true);
        g_ran.clear();
        // From here on, commands run by widgets land in g_ran.
        widget_command_runner = record_command;
    }
    // The palettes go first, while the menu and the resource file their widgets were built from
    // still exist; the file is closed after that, and the base fixture is torn down last.
    void TearDown() override {
        widget_command_runner = dispatch_named_command;
        // Set by the press test alone, but cleared here so that an early return from that test
        // cannot leave count_grow installed.
        grow_palette_from_widget = nullptr;
        clear_palette_focus();
        dispose_all_palettes();
        free_menu(tracing_menu);
        close_resource_file(file);
        startup_resource_file = -1;
        set_resource_converter(nullptr, nullptr);
        DialogFixture::TearDown();
    }
    // Searches the palette's own objects, not those of its states, and returns the first with this
    // name, or null when there is none.
    palette_obj* named(const char* name) const {
        for (palette_obj* o : cards->objects)
            if (pstring_text(o->name) == name) return o;
        return nullptr;
    }
    // Point holds v before h, hence top and bottom come first. The halving drops the fraction: a
    // top of 10 and a bottom of 31 give 20.
    static Point centre(const Rect& r) {
        return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
    }
    // Adds the window's origin on the screen and swaps the axes: Point is (v, h) while POINT is
    // (x, y).
    POINT screen(Point local) const {
        const Point o = port_global_origin(cards->window);
        return POINT{o.h + local.h, o.v + local.v};
    }
    // A press at from, moved through the points given and released at the last, handed to the palette
    // window's click handler as the main loop hands it; then clicks at further points and keys.
    void press(Point from, const std::vector<Point>& path = {}, uint32_t modifiers = 0,
               const std::vector<int>& keys = {}) {
        // The whole gesture is queued before the click is handled. The handler runs on this same
        // thread and returns only when it is done, so nothing could be injected while it tracks
        // the mouse or a menu.
        const POINT a = screen(from);
        if (modifiers & display::modifier_shift) display::inject_key_down(VK_SHIFT, 0, modifiers);
        display::inject_mouse_move(a.x, a.y, 0, modifiers);
        display::inject_mouse_down(a.x, a.y, display::button_left, modifiers);
        POINT last = a;
        for (Point p : path) {
            last = screen(p);
            display::inject_mouse_move(last.x, last.y, display::button_left, modifiers);
        }
        // Released at the last point of the path, or at the press itself when the path is empty.
        display::inject_mouse_up(last.x, last.y, display::button_left, modifiers);
        // Keys are queued after the release, so a menu opened by the click finds them waiting.
        for (int k : keys) {
            display::inject_key_down(k,
                                     k == VK_ESCAPE   ? 0x1B
                                     : k == VK_RETURN ? 0x0D
                                     : k == VK_DOWN   ? 0x1F
                                                      : 0,
                                     0);
            display::inject_key_up(k);
        }
        // The mask picks out the press alone and leaves the moves, the release and the keys for
        // the handler's own tracking.
        event_record down{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
        // Changes the point in place from screen to window coordinates, which has to happen before
        // the palette handler gets the event.
        dialog_input::make_local(cards->window, &down.where);
        palette_window_click(palette_window_record(cards), &down);
        // Shift is let go after the click is handled, so it counts as held for the whole gesture.
        if (modifiers & display::modifier_shift) display::inject_key_up(VK_SHIFT);
        // Takes out what the handler did not use. A release or key left in the queue would
        // otherwise be met by the next press of the same test.
        event_record rest{};
        while (get_next_event(
            event_mask(mouse_up_event) | event_mask(key_up_event) | event_mask(key_down_event), &rest)) {
        }
    }
    // Presents first, so the frame holds what was drawn last, then reads the pixel under a window
    // point. The top byte is masked off, leaving a plain 0xRRGGBB to compare.
    uint32_t shown(Point local) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const POINT s = screen(local);
        return frame[size_t(s.y) * size_t(width) + size_t(s.x)] & 0xFFFFFF;
    }
};

TEST_F(PictureWidgets, EveryKindLoadsFromTheShippedDefinition) {
    const struct {
        const char* name;
        PaletteObjKind kind;
    } rows[] = {
        {"Wind", palette_kind_masked_24_bit},        {"Shade", palette_kind_shaped_shadow},
        {"Swatch", palette_kind_rect_program},       {"Band", palette_kind_rect_flat_color},
        {"Swap Picture", palette_kind_rect_picture}, {"Tracing Menu", palette_kind_rect_picture_menu},
        {"Brush Area", palette_kind_quickdraw_rect},
    };
    // A widget that is not found ends the test here, before the casts below would use its pointer.
    for (const auto& r : rows) {
        palette_obj* o = named(r.name);
        ASSERT_NE(o, nullptr) << r.name;
        EXPECT_EQ(o->kind, r.kind) << r.name;
    }
    auto* wind = static_cast<masked_24_bit_object*>(named("Wind"));
    EXPECT_NE(wind->picture, nullptr);
    EXPECT_EQ(wind->live_picture, 1);
    EXPECT_EQ(pstring_text(wind->procedure_name), "Wind Direction");
    EXPECT_NE(static_cast<shaped_shadow_object*>(named("Shade"))->shadow, nullptr);
    auto* swatch = static_cast<rect_program_object*>(named("Swatch"));
    EXPECT_NE(swatch->pixmap, nullptr) << "a blank block of its size";
    EXPECT_EQ(pstring_text(swatch->draw_name), "Current Color");
    // FlatColoursLightUpToTheirSplit looks for these same two colours on the screen, so a change
    // to the shipped band has to be made in both tests.
    auto* band = static_cast<rect_flat_color_object*>(named("Band"));
    EXPECT_EQ(band->color, 0x3060C0u);
    EXPECT_EQ(band->highlight_color, 0xE0A020u);
    auto* button = static_cast<rect_picture_object*>(named("Swap Picture"));
    EXPECT_TRUE(button->flags & kObjRollover) << "a button taking clicks has the rollover look";
    EXPECT_NE(static_cast<rect_picture_menu_object*>(named("Tracing Menu"))->item_record.menu, nullptr);
    // The widgets that follow the last load after them in their records: nothing was read out of step.
    EXPECT_NE(named("Brush Area"), nullptr);
}

// A picture button or picture menu blends its picture over its bounds, which must be the picture's size:
// any other size is refused with an alert the moment the palette draws ("AlphaBlit: size mismatch").
TEST_F(PictureWidgets, EveryShippedPictureButtonHasItsPicturesSize) {
    // Counts the pictures compared. Without it the test would also pass if the loops found no
    // picture at all.
    int checked = 0;
    for (palette_record* p : palette_list()) {
        // A copy, so that adding the objects of the states does not alter the palette's own list.
        std::vector<palette_obj*> all = p->objects;
        for (palette_state* st : p->states)
            all.insert(all.end(), st->objects.begin(), st->objects.end());
        for (palette_obj* o : all) {
            // Stays null for the other kinds, which the check below then skips.
            pixel_handle picture = nullptr;
            if (o->kind == palette_kind_rect_picture) picture = static_cast<rect_picture_object*>(o)->picture;
            if (o->kind == palette_kind_rect_picture_menu)
                picture = static_cast<rect_picture_menu_object*>(o)->picture;
            if (!picture) continue;
            // A resource handle can have had its data purged; the data is brought back before the
            // bounds are read from it.
            ASSERT_TRUE(load_purged_handle(picture, file));
            Rect r{};
            ASSERT_TRUE(pixel_block_bounds(picture, &r));
            EXPECT_EQ(r.bottom - r.top, o->bounds.bottom - o->bounds.top)
                << "palette " << p->palette_id << ": " << pstring_text(o->name);
            EXPECT_EQ(r.right - r.left, o->bounds.right - o->bounds.left)
                << "palette " << p->palette_id << ": " << pstring_text(o->name);
            ++checked;
        }
    }
    EXPECT_GE(checked, 2) << "the cards palette's picture button and picture menu";
}

// Each row makes one gesture through press and then checks which command ran, for which widget,
// and how often the palette was asked to grow.
TEST_F(PictureWidgets, PressesOnPictureButtonsMenusAndAreas) {
    auto* button = static_cast<rect_picture_object*>(named("Swap Picture"));
    auto* menu = static_cast<rect_picture_menu_object*>(named("Tracing Menu"));
    auto* area = static_cast<quickdraw_rect_object*>(named("Brush Area"));
    auto* swatch = static_cast<rect_program_object*>(named("Swatch"));
    ASSERT_TRUE(button && menu && area && swatch);
    grow_palette_from_widget = count_grow;
    g_grows = 0;
    // Far below the button: releasing here must cancel the press, so the row expects no command.
    const Point outside{int16_t(button->bounds.bottom + 200), button->bounds.left};
    // A Rect's bottom is the first row outside it. So bottom - 1 is the area's last row and must
    // ask for growth, while bottom - 3, two rows higher, must not.
    const struct {
        const char* what;
        palette_obj* target;
        Point at;
        std::vector<Point> path;
        std::vector<int> keys;
        const char* command; // null: none runs
        int grows;
    } rows[] = {
        {"picture button", button, centre(button->bounds), {}, {}, "Swap Colors", 0},
        {"picture button released outside", button, centre(button->bounds), {outside}, {}, nullptr, 0},
        {"picture menu opened and closed by Escape", menu, centre(menu->bounds), {}, {VK_ESCAPE}, nullptr, 0},
        {"client area's bottom rows",
         area,
         Point{int16_t(area->bounds.bottom - 1), int16_t(area->bounds.left + 5)},
         {},
         {},
         nullptr,
         1},
        {"client area above them",
         area,
         Point{int16_t(area->bounds.bottom - 3), int16_t(area->bounds.left + 5)},
         {},
         {},
         nullptr,
         0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        g_ran.clear();
        g_grows = 0;
        press(r.at, r.path, 0, r.keys);
        if (r.command) {
            ASSERT_EQ(g_ran.size(), 1u);
            EXPECT_EQ(g_ran[0].name, r.command);
            EXPECT_EQ(g_ran[0].control, r.target);
        } else {
            EXPECT_TRUE(g_ran.empty());
        }
        // Checked for the command rows too, where a press on a button must not be taken for a
        // grow.
        EXPECT_EQ(g_grows, r.grows);
        EXPECT_EQ(button->pressed, 0);
        EXPECT_EQ(menu->flags & kObjGroupLit, 0u) << "the menu button is let go";
    }
    EXPECT_EQ(g_grow_card, nullptr) << "a widget of no card grows its palette";
    // Disabled, the picture button takes no press.
    button->SetEnabled(false, false);
    // Emptied again, so the check after the press sees nothing from the table's rows.
    g_ran.clear();
    press(centre(button->bounds));
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(button->theme_state(), 4);
    button->SetEnabled(true, false);

    // A passive program area takes no press; a live one with no procedure answers nothing taken.
    swatch->picture_mode = 0;
    // Built by hand and given straight to the widget, because press does not hand back whether the
    // click was taken. The point is in screen coordinates, with the axes swapped from POINT to
    // Point.
    event_record down{};
    down.kind = mouse_down_event;
    const POINT s = screen(centre(swatch->bounds));
    down.where = Point{int16_t(s.y), int16_t(s.x)};
    EXPECT_FALSE(swatch->click(down));
    swatch->picture_mode = -1;
    swatch->SetEnabled(false, false);
    EXPECT_FALSE(swatch->click(down)) << "disabled";
}

TEST_F(PictureWidgets, TheWindPictureTurnsTheWindDirection) {
    auto* wind = static_cast<masked_24_bit_object*>(named("Wind"));
    ASSERT_NE(wind, nullptr);
    // The brush variant is shared by the process, so its direction is kept here and put back at
    // the end.
    const float before = current_variant.diffuse_direction;
    const Point c = centre(wind->bounds);
    // v grows downward, so north is v - 10, while the angles are counted with y up: 10 up and 0
    // across gives pi / 2. West lies where an arctangent may jump between pi and -pi, and the
    // check accepts pi alone.
    const struct {
        const char* what;
        Point to;
        double angle; // radians, y up
    } rows[] = {
        {"east", Point{c.v, int16_t(c.h + 10)}, 0.0},
        {"north", Point{int16_t(c.v - 10), c.h}, M_PI / 2},
        {"west", Point{c.v, int16_t(c.h - 10)}, M_PI},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The press starts a pixel off the centre; the last point of the drag decides the angle.
        // The tolerance of 0.15 radians, about 9 degrees, takes up the rounding of the centre.
        press(Point{int16_t(c.v + 1), int16_t(c.h + 1)}, {r.to});
        EXPECT_NEAR(current_variant.diffuse_direction, r.angle, 0.15);
    }
    // Disabled, the picture takes no press.
    wind->SetEnabled(false, false);
    // A value the drag could not give: going east would set about 0, so an unchanged 1.0 shows
    // that the press was refused.
    current_variant.diffuse_direction = 1.0f;
    press(c, {Point{c.v, int16_t(c.h + 10)}});
    EXPECT_FLOAT_EQ(current_variant.diffuse_direction, 1.0f);
    current_variant.diffuse_direction = before;
}

TEST_F(PictureWidgets, FlatColoursLightUpToTheirSplit) {
    auto* band = static_cast<rect_flat_color_object*>(named("Band"));
    ASSERT_NE(band, nullptr);
    // The split has to fall inside the band: the checks at right - 2 and at mid expect the plain
    // colour to the right of it.
    const int16_t left = band->bounds.left, right = band->bounds.right, mid = int16_t(left + 30);
    const int16_t v = int16_t((band->bounds.top + band->bounds.bottom) / 2);
    // A split of -1 means none, so the whole band takes one colour, lit or plain.
    const struct {
        bool lit;
        int16_t split;
        uint32_t at_left, at_right;
    } rows[] = {
        {false, -1, 0x3060C0, 0x3060C0},
        {true, -1, 0xE0A020, 0xE0A020},
        {true, mid, 0xE0A020, 0x3060C0},
    };
    for (const auto& r : rows) {
        // Changes the lit bit and keeps the widget's other flags. Both fields are written
        // directly, so the redraw below is what brings them to the screen.
        band->flags = r.lit ? band->flags | kObjGroupLit : band->flags & ~kObjGroupLit;
        band->split = r.split;
        draw_palette_rect(cards, &band->extent, 0);
        EXPECT_EQ(shown(Point{v, int16_t(left + 1)}), r.at_left) << r.lit << " " << r.split;
        EXPECT_EQ(shown(Point{v, int16_t(right - 2)}), r.at_right) << r.lit << " " << r.split;
        // The exact edge: mid - 1 is the last lit column, and mid itself is already plain.
        if (r.split != -1) {
            EXPECT_EQ(shown(Point{v, int16_t(mid - 1)}), 0xE0A020u);
            EXPECT_EQ(shown(Point{v, mid}), 0x3060C0u);
        }
    }
}

TEST(PictureAreaDrawing, PicturesCompositeByCoverageShadowsDarkenByMask) {
    // A 1 x 4 picture: opaque red, transparent, half covered green, opaque blue.
    pixel_handle picture = new_pixel_handle(1, 4);
    // The top byte counts transparency, not opacity: 0 covers fully, 0xFF leaves the background,
    // and 0x7F lets about half of it through.
    const uint32_t pixels[4] = {0x00FF0000, 0xFF00FF00, 0x7F00FF00, 0x000000FF};
    std::memcpy(*picture + sizeof(Rect), pixels, sizeof pixels);
    const Rect where{10, 20, 11, 24};
    masked_24_bit_object area(1, 0xA00, nullptr, nullptr, &where, picture, false);
    // Worked for the half covered green over 0x808080: green is (0xFF + 0x80) / 2, about 0xC0, and
    // red 0x80 / 2 = 0x40. Disabled, the coverage halves again to a quarter: green is 0x80 plus a
    // quarter of 0x7F, about 0xA0, and red three quarters of 0x80, 0x60.
    const struct {
        uint8_t disabled;
        uint32_t want[4];
    } rows[] = {
        {0, {0x00FF0000, 0x00808080, 0x0040C040, 0x000000FF}},
        {1, {0x00BF4040, 0x00808080, 0x0060A060, 0x004040BF}},
    };
    for (const auto& r : rows) {
        area.disabled = r.disabled;
        // A fresh block for each row, since compositing onto the last result would mix the picture
        // in twice.
        pixel_handle buffer = block_of(2, 6, 0x00808080);
        // The area drawn begins a column left of the picture.
        ASSERT_TRUE(area.draw(buffer, Rect{10, 19, 12, 25}, kPhaseOffscreen));
        // The block's column 0 stands for column 19 and the picture begins at 20, hence x + 1. The
        // channels are compared one by one, within 1, to allow for rounding.
        for (int16_t x = 0; x < 4; ++x) {
            const uint32_t got = pixel(buffer, 0, int16_t(x + 1)) & 0xFFFFFF;
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((r.want[x] >> shift) & 0xFF), 1)
                    << "disabled " << int(r.disabled) << " pixel " << x;
        }
        EXPECT_EQ(pixel(buffer, 0, 0) & 0xFFFFFF, 0x808080u) << "outside the picture";
        EXPECT_EQ(pixel(buffer, 1, 1) & 0xFFFFFF, 0x808080u);
        EXPECT_FALSE(area.draw(buffer, Rect{10, 19, 12, 25}, kPhaseWindow)) << "offscreen only";
        free_handle(buffer);
    }

    // Mask byte 0 paints black, 0xff leaves the block, 0x80 halves.
    Handle mask = new_byte_handle(1, 3);
    // The third byte works out as 200 * 128 / 255, about 100, which is the 0x64 expected below.
    // The block is grey, so one channel is enough to check.
    const uint8_t bytes[3] = {0, 0xFF, 0x80};
    std::memcpy(*mask + sizeof(Rect), bytes, 3);
    const Rect shade_at{0, 0, 1, 3};
    shaped_shadow_object shade(2, 0xA00, nullptr, nullptr, &shade_at, mask);
    pixel_handle buffer = block_of(1, 3, 0x00C8C8C8);
    // The refused call comes first on the same block; had it darkened anything, the values checked
    // after the real draw would be off.
    EXPECT_FALSE(shade.draw(buffer, shade_at, kPhaseOffscreen)) << "shadows draw in phase 1 alone";
    ASSERT_TRUE(shade.draw(buffer, shade_at, kPhaseShadows));
    EXPECT_EQ(pixel(buffer, 0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(buffer, 0, 1) & 0xFFFFFF, 0xC8C8C8u);
    EXPECT_NEAR(int(pixel(buffer, 0, 2) & 0xFF), 0x64, 1);
    free_handle(buffer);
}

TEST(PictureAreaDrawing, ProgramAreasCopyOrMixTheirBlock) {
    const Rect where{0, 0, 1, 2};
    // Given no picture, the constructor makes a block of the area's size itself, which the test
    // then fills.
    rect_program_object program(1, 0xA00, nullptr, nullptr, &where);
    ASSERT_NE(program.pixmap, nullptr);
    program.picture_id = 7; // a picture of its own: its block is shown as it is
    fill_pixel_handle_rect(program.pixmap, where, 0x00204060);
    // Disabled, the block is mixed half and half with what lies under it: (0x20 + 0xA0) / 2 =
    // 0x60, and likewise 0x70 and 0x80.
    const struct {
        uint8_t disabled;
        uint32_t want;
    } rows[] = {{0, 0x204060}, {1, 0x607080}};
    for (const auto& r : rows) {
        program.disabled = r.disabled;
        pixel_handle buffer = block_of(1, 2, 0x00A0A0A0);
        ASSERT_TRUE(program.draw(buffer, where, kPhaseOffscreen));
        EXPECT_EQ(pixel(buffer, 0, 1) & 0xFFFFFF, r.want) << int(r.disabled);
        free_handle(buffer);
    }
    // A live area with nothing to paint it shows white.
    program.picture_id = -1;
    program.disabled = 0;
    pixel_handle buffer = block_of(1, 2, 0x00A0A0A0);
    // The area's own block was last filled with 0x204060 and the buffer with grey, so white can be
    // neither of them left over.
    ASSERT_TRUE(program.draw(buffer, where, kPhaseOffscreen));
    EXPECT_EQ(pixel(buffer, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    free_handle(buffer);
}

TEST(PictureAreaDrawing, ResizingMovesPicturesWithoutStretching) {
    const Rect r{10, 20, 30, 60};
    // 0x400 and 0x800 govern the horizontal move, 0x100 and 0x200 the vertical one. With both of a
    // pair the widget moves by half, rounded down: 11 gives 5, so left 20 becomes 25 and right 60
    // becomes 65. With 0x400 or 0x100 alone it moves the whole way, with 0x800 or 0x200 alone not
    // at all.
    const struct {
        uint32_t flags;
        int16_t dh, dv;
        Rect want;
    } rows[] = {
        {0x400 | 0x800 | 0x200, 11, 0, Rect{10, 25, 30, 65}}, // both edges follow: half
        {0x400 | 0x200, 11, 0, Rect{10, 31, 30, 71}},         // the right edge alone: the whole
        {0x800 | 0x200, 11, 0, r},                            // stays
        {0x800 | 0x100 | 0x200, 0, 9, Rect{14, 20, 34, 60}},  // half of 9 is 4
        {0x800 | 0x100, 0, 9, Rect{19, 20, 39, 60}},
    };
    for (const auto& c : rows) {
        masked_24_bit_object area(1, c.flags, nullptr, nullptr, &r, nullptr, false);
        // These two rectangles are set by hand to the same start, so one expected result serves
        // for them as well as for bounds and extent.
        area.overlay_rect = r;
        area.aux_rect = r;
        // resize_by takes the horizontal change first, the opposite of the order in Point and
        // Rect.
        area.resize_by(c.dh, c.dv);
        rect_program_object program(2, c.flags, nullptr, nullptr, &r);
        program.resize_by(c.dh, c.dv);
        for (const Rect* got : {&area.bounds, &area.extent, &area.overlay_rect, &area.aux_rect,
                                &program.bounds, &program.extent})
            EXPECT_EQ(std::memcmp(got, &c.want, sizeof(Rect)), 0) << "flags " << std::hex << c.flags;
    }
}

// Needs no shipped palettes: its widgets are read from byte arrays made in the test.
struct PictureWidgetRecords : DialogFixture {};

TEST_F(PictureWidgetRecords, SettersChangeOnlyWhatDiffers) {
    // set_picture with the current id changes nothing; -1 is refused with its alert.
    std::vector<uint8_t> bytes(kObjectHeaderSize + 130, 0);
    // Fields in a record are big-endian, whatever the processor. The first field after the header
    // is the picture's id, here -1 for none.
    be_put16(bytes.data() + 2, 19);
    be_put16(bytes.data() + kObjectHeaderSize, uint16_t(-1));
    record_cursor c{bytes.data(), bytes.data() + bytes.size()};
    rect_picture_object button(&c);
    // The constructor must use up the record to its last byte; stopping short or running over
    // would put the widget after it out of step.
    EXPECT_EQ(c.at, bytes.data() + bytes.size());
    // The count of alerts runs on, so the checks compare it with this starting value and not with
    // 0.
    const int before = layer_alerts_shown(nullptr);
    button.set_picture(-1, false);
    EXPECT_EQ(layer_alerts_shown(nullptr), before) << "the same id: nothing";
    // Written straight to the field, so that asking for -1 is now a change and gets past the test
    // for an equal id.
    button.picture_id = 5;
    button.set_picture(-1, false);
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), before + 1);
    EXPECT_STREQ(last.text, "rect_picture_object: rcid not valid, id = -1");
    // The id is taken over even though the alert was shown, and the button is left without a
    // picture.
    EXPECT_EQ(button.picture_id, -1);
    EXPECT_EQ(button.picture, nullptr);
    button.SetState(true, false);
    EXPECT_EQ(button.GetState(), 1);
    EXPECT_EQ(button.theme_state(), 5);

    // The menu button's cell holds the item + 1.
    std::vector<uint8_t> menu_bytes(kObjectHeaderSize + 132, 0);
    be_put16(menu_bytes.data() + 2, 29);
    be_put16(menu_bytes.data() + kObjectHeaderSize, uint16_t(-1));
    // In a menu record the menu's number follows the picture's id.
    be_put16(menu_bytes.data() + kObjectHeaderSize + 2, 0);
    record_cursor mc{menu_bytes.data(), menu_bytes.data() + menu_bytes.size()};
    rect_picture_menu_object menu(&mc);
    EXPECT_EQ(menu.item_record.menu, nullptr) << "a menu number below 1 gives none";
    // The zeroed record leaves the cell at 0, and 0 - 1 gives -1, no item chosen.
    EXPECT_EQ(menu.GetIndex(), -1);
    // Callers count items from 0 and the cell from 1: setting 3 stores 4, and GetIndex takes the 1
    // off again.
    menu.SetValue16(3, false);
    EXPECT_EQ(menu.current, 4);
    EXPECT_EQ(menu.GetIndex(), 3);
}

} // namespace
