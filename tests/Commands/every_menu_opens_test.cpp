// Every menu of the started program's bar, and every submenu hanging from their items, opened as a person
// opens them: a click on the title under the headless presenter, keys down to a submenu's item and right
// into it. Each opening is heard by the program before it shows, draws its items over the frame, and
// closes with Escape; a picture of each is written into menus/bar/ under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

std::vector<int16_t>& openings() {
    static std::vector<int16_t> ids;
    return ids;
}

// Installed after the program's own handler, so asked first; notes the menu and lets the program's
// handler update its items.
OSStatus note_opening(EventHandlerCallRef, EventRef event, void*) {
    uint32_t ref = 0, size = 0;
    OSType type = 0;
    if (get_event_parameter(event, kEventParamDirectObject, typeMenuRef, &type, sizeof ref, &size, &ref) == 0)
        if (MenuHandle menu = menu_from_reference(ref)) openings().push_back(get_menu_id(menu));
    return eventNotHandledErr;
}

std::string menu_string(HMENU menu, int index) {
    char text[128] = {};
    GetMenuStringA(menu, UINT(index), text, sizeof text, MF_BYPOSITION);
    std::string s = text;
    return s.substr(0, s.find('\t'));
}

std::string file_part(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out.empty() ? "menu" : out;
}

std::string picture_folder() {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/menus/bar";
    std::filesystem::create_directories(folder);
    return folder;
}

RECT title_rect(int index) {
    RECT r{};
    EXPECT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, index, &r));
    return r;
}

// Opens the title as a click does with the keys queued; 0 when nothing was chosen.
int32_t open_title(int index, const std::vector<int>& keys) {
    const RECT r = title_rect(index);
    for (int key : keys)
        display::inject_key_down(key);
    return menu_select(Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)});
}

constexpr uint32_t kMenuFace = 0xD4D0C8, kHighlight = 0x0A246A;

bool menu_pixel(uint32_t c) {
    c &= 0xFFFFFF;
    return c == kMenuFace || c == kHighlight;
}

// The last frame presented.
struct snapshot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};
snapshot take_frame() {
    snapshot f;
    const uint32_t* px = display::frame(&f.w, &f.h);
    if (px) f.px.assign(px, px + size_t(f.w) * size_t(f.h));
    return f;
}

// What a drop-down opened between two frames shows: the pixels that became its face or highlight, and,
// inside their bounds, the pixels that changed to something else (its texts, marks and lines).
struct opened_area {
    int face = 0, drawn = 0;
};
opened_area newly_shown(const snapshot& before, const snapshot& after) {
    opened_area a;
    if (before.px.size() != after.px.size()) return a;
    int left = after.w, top = after.h, right = -1, bottom = -1;
    for (int y = 0; y < after.h; ++y)
        for (int x = 0; x < after.w; ++x) {
            const size_t at = size_t(y) * size_t(after.w) + size_t(x);
            if (menu_pixel(after.px[at]) && !menu_pixel(before.px[at])) {
                ++a.face;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const size_t at = size_t(y) * size_t(after.w) + size_t(x);
            if (after.px[at] != before.px[at] && !menu_pixel(after.px[at])) ++a.drawn;
        }
    return a;
}

// Escape closes the drop-down and each open submenu, one level a key: tracking ends at the last, and the
// key queued after it is still waiting.
void expect_escape_closes(int index, const std::vector<int>& keys, int levels, const std::string& what) {
    std::vector<int> with_escape = keys;
    for (int i = 0; i < levels; ++i)
        with_escape.push_back(VK_ESCAPE);
    with_escape.push_back(VK_F9);
    EXPECT_EQ(open_title(index, with_escape), 0) << what;
    // Tracking that ran past the Escapes would have taken the marker too.
    event_record e;
    EXPECT_TRUE(get_next_event(event_mask(key_down_event), &e)) << what << ": Escape did not close it";
    while (get_next_event(event_mask(key_down_event) | event_mask(key_up_event), &e)) {
    }
}

struct visit_counts {
    int submenus = 0, empty = 0;
};

// Opens every submenu of a drop-down already reached by `keys` (the frame `shown` shows it open), and the
// submenus of those: down to the item, right into it.
void visit_submenus(int title, HMENU drop, MenuHandle layer, const std::vector<int>& keys, int depth,
                    const std::string& path, const snapshot& shown, const std::string& folder,
                    visit_counts* counts) {
    ASSERT_LT(depth, 6) << path;
    // The items the keys stop at: all but separators (a submenu's state carries its item count in the high
    // byte, which may look like the separator bit).
    std::vector<int> stops;
    for (int j = 0; j < GetMenuItemCount(drop); ++j) {
        const UINT state = GetMenuState(drop, UINT(j), MF_BYPOSITION);
        if ((state & MF_POPUP) || !(state & MF_SEPARATOR)) stops.push_back(j);
    }
    for (size_t k = 0; k < stops.size(); ++k) {
        const int j = stops[k];
        HMENU sub = GetSubMenu(drop, j);
        if (!sub) continue;
        const std::string where = path + " > " + menu_string(drop, j);
        // A drop-down from the bar opens with no item highlighted, a submenu with its first: down from
        // there, or up round from the last item when that is shorter.
        const size_t downs = depth > 0 ? k : k + 1, ups = stops.size() - k;
        std::vector<int> to_sub = keys;
        to_sub.insert(to_sub.end(), std::min(downs, ups), downs <= ups ? VK_DOWN : VK_UP);
        to_sub.push_back(VK_RIGHT);
        MenuHandle layer_sub = layer ? get_menu_item_submenu(layer, int16_t(j + 1)) : nullptr;
        openings().clear();
        EXPECT_EQ(open_title(title, to_sub), 0) << where;
        if (layer) {
            ASSERT_NE(layer_sub, nullptr) << where;
            // The program heard every level open, the submenu last.
            ASSERT_EQ(openings().size(), size_t(depth + 2)) << where;
            EXPECT_EQ(openings().back(), get_menu_id(layer_sub)) << where;
        }
        const snapshot opened = take_frame();
        // A submenu the program fills later, as the open documents, may still be empty.
        if (GetMenuItemCount(sub) > 0) {
            const opened_area a = newly_shown(shown, opened);
            EXPECT_GT(a.face, 20 * 40) << where << ": not shown";
            EXPECT_GT(a.drawn, 20) << where << ": no items drawn";
        } else {
            ++counts->empty;
        }
        EXPECT_TRUE(display::write_frame_png(folder + "/" + file_part(where) + ".png")) << where;
        expect_escape_closes(title, to_sub, depth + 2, where);
        ++counts->submenus;
        visit_submenus(title, sub, layer_sub, to_sub, depth + 1, where, opened, folder, counts);
    }
}

TEST(EveryMenuOpensScenario, DISABLED_EveryMenuAndSubmenuOfTheBar) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    const EventTypeSpec types[] = {{kEventClassMenu, kEventMenuOpening}};
    ASSERT_EQ(install_event_handler(get_application_event_target(), note_opening, 1, types, nullptr, nullptr),
              0);
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    ASSERT_NE(bar, nullptr);
    const int titles = GetMenuItemCount(bar);
    ASSERT_GE(titles, 10);
    const int layer_menus = count_bar_menus();
    const std::string folder = picture_folder();

    // The frame with every menu closed.
    EXPECT_EQ(open_title(0, {VK_ESCAPE}), 0);
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 3);
    const snapshot closed = take_frame();

    int menus_opened = 0;
    visit_counts counts;
    for (int i = 0; i < titles; ++i) {
        const std::string title = menu_string(bar, i);
        HMENU drop = GetSubMenu(bar, i);
        ASSERT_NE(drop, nullptr) << title;
        MenuHandle layer = i < layer_menus ? get_bar_menu(int16_t(i)) : nullptr;

        // Opened by the click: the drop-down with its items drawn, the program told first; Escape closes
        // it (the frame shown last is the one drawn before the key was read).
        openings().clear();
        expect_escape_closes(i, {}, 1, title);
        if (layer) {
            ASSERT_EQ(openings().size(), 1u) << title;
            EXPECT_EQ(openings()[0], get_menu_id(layer)) << title;
        }
        const snapshot opened = take_frame();
        const opened_area a = newly_shown(closed, opened);
        EXPECT_GT(a.face, 40 * 40) << title << ": no drop-down";
        EXPECT_GT(a.drawn, 20) << title << ": no items drawn";
        EXPECT_TRUE(
            display::write_frame_png(folder + "/" + std::to_string(i) + "_" + file_part(title) + ".png"))
            << title;
        ++menus_opened;
        visit_submenus(i, drop, layer, {}, 0, std::to_string(i) + " " + title, opened, folder, &counts);
    }
    EXPECT_EQ(menus_opened, titles);
    EXPECT_GE(counts.submenus, 3);
    std::printf("opened %d menus and %d submenus of the bar, %d of them empty\n", menus_opened,
                counts.submenus, counts.empty);
}

TEST(EveryMenuOpens, EveryMenuAndSubmenuOfTheBar) {
    program_scenario::run("EveryMenuOpensScenario", "EveryMenuAndSubmenuOfTheBar");
}

} // namespace
