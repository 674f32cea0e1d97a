#include "Platform/DAR32_14/dar_menus.h"

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

int16_t highlighted_menu = 0;

// Commands posted and not yet taken by menu_select. Each posted press carries its slot in its point (a
// point no screen reaches), so a press removed from the queue unanswered leaves the others intact.
constexpr int posted_slots = 64;
constexpr int16_t posted_row = -32768;
struct posted_choice {
    int32_t choice = 0;
    bool pending = false;
};
posted_choice posted[posted_slots];
int next_slot = 0;

int slot_of(Point global) {
    int slot = global.h - posted_row;
    if (global.v != posted_row || slot < 0 || slot >= posted_slots || !posted[slot].pending) return -1;
    return slot;
}

} // namespace

int32_t menu_choice_of_command(uint32_t command) {
    command &= 0xFFFF;
    if (command == 0) return (1 << 16) | 1;
    if (command == 0xFFFF) return 0xFFFF;
    return int32_t(((command >> 8) << 16) | (command & 0xFF));
}

void post_menu_command(uint32_t command) {
    const int slot = next_slot;
    next_slot = (next_slot + 1) % posted_slots;
    posted[slot] = posted_choice{menu_choice_of_command(command), true};
    event_queue_entry* entry = nullptr;
    post_event(mouse_down_event, 0, &entry);
    if (entry) entry->where = Point{posted_row, int16_t(posted_row + slot)};
}

bool is_posted_menu_point(Point global) {
    return slot_of(global) >= 0;
}

int32_t menu_select(Point global) {
    if (int slot = slot_of(global); slot >= 0) {
        posted[slot].pending = false;
        return posted[slot].choice;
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
