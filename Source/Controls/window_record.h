#pragma once
// The program's record attached to every window it manages through the window layer: ring-list links,
// a word of kind flags and one handler per role. The record is the window's user data, so any window the
// layer reports maps back to its record. Kinds build on each other; init_window_record installs one.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"

struct window_record;
struct canvas;

// Operations of a window object that a kind-0x100 record forwards to, in the order of their slots.
class window_object {
public:
    virtual ~window_object() = default;
    virtual int32_t update(event_record* event) = 0;
    virtual int32_t click(event_record* event) = 0;
    virtual int32_t key(event_record* event) = 0;
    virtual int32_t mouse(event_record* event) = 0;
    virtual int32_t activate(event_record* event) = 0;
};

using wr_insert_after_proc = void (*)(window_record* self, window_record* at, window_record* item);
using wr_item_proc = void (*)(window_record* self, window_record* item);
using wr_is_empty_proc = bool (*)(window_record* self, window_record* head);
using wr_count_proc = int32_t (*)(window_record* self, window_record* head);
using wr_attach_proc = void (*)(window_record* self, WindowPtr window);
using wr_plain_proc = void (*)(window_record* self);
using wr_idle_proc = int16_t (*)(window_record* self, event_record* event);
using wr_event_proc = void (*)(window_record* self, event_record* event);
using wr_cursor_region_proc = int16_t (*)(window_record* self, Point local, bool under_mouse, RgnHandle out);
using wr_set_visible_proc = void (*)(window_record* self, bool visible);
using wr_show_proc = bool (*)(window_record* self);
using wr_item_hit_proc = void (*)(window_record* self, int16_t item, event_record* event);

// Kind bits.
constexpr uint32_t wr_kind_list_member = 0x1;
constexpr uint32_t wr_kind_plain = 0x2;
constexpr uint32_t wr_kind_toggle = 0x4;
constexpr uint32_t wr_kind_document = 0x8;
constexpr uint32_t wr_kind_dialog = 0x10;
constexpr uint32_t wr_kind_window_object = 0x100;
constexpr uint32_t wr_kind_color_set_dialog = 0x20000;
constexpr uint32_t wr_kind_frame_stack_dialog = 0x100000;
constexpr uint32_t wr_kind_palette = 0x80000000u;

struct window_record {
    window_record* next;
    window_record* prev;
    uint32_t kind_flags;
    wr_insert_after_proc insert_after;
    wr_item_proc remove;
    wr_item_proc make_empty;
    wr_is_empty_proc is_empty;
    wr_count_proc count;
    WindowPtr window;
    void* window_object;
    uint8_t shown;
    uint8_t wants_idle;
    wr_attach_proc attach;
    wr_plain_proc detach;
    wr_idle_proc idle;
    wr_event_proc update;
    wr_event_proc activate;
    wr_event_proc click;
    wr_event_proc mouse_up;
    wr_event_proc hover;
    wr_cursor_region_proc cursor_region;
    wr_plain_proc close;
    wr_event_proc drag;
    wr_event_proc grow;
    wr_event_proc zoom;
    // Kind data: kind 4 the check-marked menu item; kind 8 the document; kind 0x100 a value cleared at
    // set-up and on deactivation.
    union {
        struct {
            int16_t menu_item;
            uint8_t menu_shown;
            uint8_t toggles;
        } toggle;
        canvas* document;
        uint32_t object_value;
    } kind_data;
    void* menu;
    wr_set_visible_proc set_visible;
    wr_show_proc show;
    wr_item_hit_proc item_hit;
};

// What the window kinds ask of the folders above: the document windows' handlers (the document kind takes
// the plain window's while none is installed), leaving the hidden-palettes mode before a toggle window
// shows, and the check mark of a toggle window's menu item. The shell installs them (install_shell_hooks).
struct window_kind_hooks {
    void (*install_document_handlers)(window_record* record) = nullptr;
    void (*leave_hidden_mode)() = nullptr;
    void (*set_menu_item_checked)(void* menu, int16_t item, bool checked) = nullptr;
};
void set_window_kind_hooks(const window_kind_hooks& hooks);

// Installs the handler set of exactly one kind value; any other value leaves the flags 0 and installs
// nothing.
void init_window_record(window_record* record, uint32_t kind);
bool window_record_has_flag(const window_record* record, uint32_t flags);
window_record* get_window_record(WindowPtr window);
bool is_document_window(WindowPtr window);
WindowPtr backmost_toggle_window_before_documents();
WindowPtr front_document_window();

// Drags the record's window within the drag bounds and moves its record behind the list's first record.
void window_record_default_drag(window_record* self, event_record* event);
// Moves a record to just behind the first record of the window list.
void move_record_behind_first(window_record* record);
// The head of the list of every window record (made at start-up).
window_record* window_list_head();
