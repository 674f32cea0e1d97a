#include "Platform/DAR32_14/dar_menus.h"

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

#include <deque>

namespace {

int16_t highlighted_menu = 0;

// Commands posted and not yet taken by menu_select, oldest first.
std::deque<int32_t> posted_choices;

// Posted commands are reported at a point no screen reaches, so no real press is mistaken for one.
constexpr Point posted_menu_point{-32768, -32768};

} // namespace

int32_t menu_choice_of_command(uint32_t command) {
    command &= 0xFFFF;
    if (command == 0) return (1 << 16) | 1;
    if (command == 0xFFFF) return 0xFFFF;
    return int32_t(((command >> 8) << 16) | (command & 0xFF));
}

void post_menu_command(uint32_t command) {
    posted_choices.push_back(menu_choice_of_command(command));
    event_queue_entry* entry = nullptr;
    post_event(mouse_down_event, 0, &entry);
    if (entry) entry->where = posted_menu_point;
}

bool is_posted_menu_point(Point global) {
    return !posted_choices.empty() && global.h == posted_menu_point.h && global.v == posted_menu_point.v;
}

int32_t menu_select(Point global) {
    if (is_posted_menu_point(global)) {
        int32_t choice = posted_choices.front();
        posted_choices.pop_front();
        return choice;
    }
    HWND frame = layer_frame_window();
    if (!frame) return 0;
    UINT command = win32_track_menu_bar(frame, POINT{global.h, global.v}, nullptr, nullptr);
    // The release that ended the tracking is the menu's, not the program's.
    event_record up;
    get_next_event(event_mask(mouse_up_event), &up);
    return command ? menu_choice_of_command(command) : 0;
}

void highlight_menu(int16_t menu_id) {
    highlighted_menu = menu_id;
}

int16_t get_highlighted_menu() {
    return highlighted_menu;
}

void draw_menu_bar() {
    if (HWND frame = layer_frame_window()) DrawMenuBar(frame);
}
