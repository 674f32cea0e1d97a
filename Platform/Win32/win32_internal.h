#pragma once
// Inside of the window system: the records behind the handles and the state they share. Only the
// files of this folder include it.
#include "Platform/Win32/win32.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace display {
class presenter;
}

namespace win32 {

// Every handle the system gives out is a small id from one counter (never reused within a run), so a
// stale handle never finds a newer object.
uint32_t new_handle_id();
template <typename H> H to_handle(uint32_t id) {
    return reinterpret_cast<H>(static_cast<uintptr_t>(id));
}
template <typename H> uint32_t handle_id(H h) {
    return uint32_t(reinterpret_cast<uintptr_t>(h));
}

struct window_class {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menu_name;
    uintptr_t menu_id = 0; // when the menu is named by number
    ATOM atom = 0;
    bool builtin = false;
};

struct window {
    uint32_t id = 0;
    std::string class_name;
    window_class* cls = nullptr;
    std::string title;
    DWORD style = 0, ex_style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    LONG_PTR control_id = 0;
    HWND parent = nullptr;      // children only
    HWND owner = nullptr;       // top-level windows only
    std::vector<HWND> children; // z-order: front is top-most
    RECT rect{};                // in the parent's client coordinates, or the screen's for top-level windows
    RECT restore_rect{};        // where SW_RESTORE puts a minimised or maximised window
    std::vector<uint8_t> extra;
    std::vector<uint32_t> surface; // the whole window, top byte, red, green, blue
    // A layered window's picture from UpdateLayeredWindow (premultiplied, alpha in the top byte), mixed
    // over what lies beneath with the constant alpha instead of its surface being copied; empty until set.
    std::vector<uint32_t> layered;
    BYTE layered_alpha = 255;
    bool has_update = false;
    bool erase_pending = false;
    RECT update{}; // client coordinates
    bool nc_dirty = true;
    bool nc_active = false;
    bool in_paint = false;
    HMENU menu = nullptr;
    std::map<std::string, HANDLE> props;
    bool destroying = false;
    bool created = false;
    // The "mdiclient" class's own state.
    HWND mdi_active = nullptr;
    UINT mdi_first_child = 0;
    // A window of the running program of another process, reached through the instance socket.
    bool proxy = false;
    uint32_t remote_id = 0;
};

struct menu_item {
    UINT flags = 0;
    UINT id = 0;
    HMENU popup = nullptr;
    std::string text;
};
struct menu {
    bool popup = false;
    std::vector<menu_item> items;
};

struct global_block {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    UINT flags = 0;
    int locks = 0;
};

struct timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    uint64_t due_ms;
    TIMERPROC proc;
};

struct device_context {
    HWND hwnd = nullptr; // null: the screen
    bool paint = false;
    COLORREF background = 0xFFFFFF;
};

// Lookup of live records; null when the handle is stale or of another kind.
window* find_window(HWND h);
window* find_live_window(HWND h); // not proxies, not being destroyed
window_class* find_class(const char* name);
menu* find_menu(HMENU h);
global_block* find_global(HGLOBAL h);
device_context* find_dc(HDC h);
std::map<uint32_t, std::unique_ptr<window>>& all_windows();
std::vector<HWND>& top_levels(); // front is top-most

// Geometry.
struct nc_metrics {
    int border = 0;   // frame thickness on each side
    int caption = 0;  // title bar height
    int menu_bar = 0; // menu bar height
    int edge = 0;     // client edge
    int vscroll = 0, hscroll = 0;
};
nc_metrics metrics_of(const window& w);
RECT client_rect_in_window(const window& w); // the client area in window coordinates
POINT window_origin_on_screen(const window& w);
POINT client_origin_on_screen(const window& w);
HWND top_level_of(HWND h);
bool is_visible_on_screen(const window& w);
int screen_width();
int screen_height();
HWND desktop_handle();
bool is_mdi_client(const window& w);
bool is_mdi_child(const window& w);

// Surfaces, painting and composition.
void resize_surface(window& w);
void mark_frame_dirty();
bool frame_dirty();
void compose_and_present();
void fill_rect(window& w, RECT r, uint32_t pixel); // window coordinates, clipped
uint32_t sys_pixel(int colour_index);              // COLOR_* as a surface pixel
uint32_t colorref_to_pixel(COLORREF c);
bool brush_pixel(HBRUSH brush, uint32_t* pixel);
void draw_non_client(window& w);
void invalidate_all(window& w, bool erase);
bool any_paint_pending();
bool delete_bitmap(HGDIOBJ h);
void reset_bitmaps();
HWND next_paint_window();

// Text of the window system itself: FreeType when a font is found, else plain boxes.
struct text_target {
    uint32_t* pixels;
    int width, height, stride;
    RECT clip;
};
int text_width(const std::string& s);
int text_ascent();
int text_height();
void draw_text(const text_target& t, int x, int baseline, const std::string& s, uint32_t pixel);

// Menu bar layout and the drop-down overlay the composition draws on top.
int menu_bar_height(const window& w);
bool menu_bar_title_rect_window(const window& w, int index, RECT* r); // window coordinates
void draw_menu_bar(window& w);
void draw_menu_overlay(uint32_t* frame, int width, int height, int stride);
// The rows of the device-independent section selected into a memory context (gdi_bitmaps.cpp).
struct section_view {
    uint8_t* bits = nullptr;
    int width = 0, rows = 0;
    bool bottom_up = false;
    size_t row_bytes = 0;
    int bits_per_pixel = 0;
};
bool dc_section(HDC dc, section_view* out);
bool is_memory_dc(HDC dc);
// Fonts of the GDI stand-in (gdi_text.cpp): made by CreateFontA or stock, selected into memory contexts.
bool is_font(HGDIOBJ object);
HGDIOBJ select_font(HDC dc, HGDIOBJ font);
bool delete_font(HGDIOBJ object);
int font_object(HGDIOBJ object, int size, void* out);
void reset_fonts();
// Inverts the screen pixels of the exclusive-or feedback (screen_xor.cpp) in a composed frame.
void apply_screen_xor(uint32_t* frame, int width, int height, int stride);
void reset_screen_xor();

// Messages.
LRESULT send(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void post_input(const MSG& m);
uint64_t now_ms();
void wake();
int wake_read_fd();
void drop_window_messages(HWND h);
void kill_window_timers(HWND h);

// Activation and focus.
void activate_window(HWND h, WORD how);
void forget_window_state(HWND h); // activation, focus, capture when a window goes away
// The user switched to another program (false) or back (true): every top-level window hears of it once.
void application_focus_changed(bool active);
HWND active_window();
HWND focus_window();
HWND capture_window();
HWND mdi_client_of(HWND child);
void bring_to_front(HWND h);    // within its siblings
void restore_top_level_order(); // top-most first, owned windows above their owners
void set_focus_to(HWND h);      // WM_KILLFOCUS to the old focus, WM_SETFOCUS to the new
LRESULT mdi_client_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void mdi_activate(HWND client, HWND child);
void mdi_next(HWND client, HWND from, bool previous);
void mdi_destroy_activate_next(HWND client, HWND child);

// Input.
void pump_presenter_input();
void reset_input_state();
bool key_is_down(int vk);
char last_key_character(int vk);

// Modules and resources.
struct icon_record {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
icon_record* find_icon(HICON h);

// The instance socket.
enum class proxy_op : uint8_t {
    find = 1,
    drop_send,
    drop_post,
    bring_to_top,
    show,
    is_iconic,
    set_window_pos,
    set_active,
    set_foreground
};
int instance_listen_fd();
void instance_handle_ready(); // accepts and answers one waiting peer, when there is one
HWND instance_find_remote(const char* class_name, const char* title);
// Carries one operation to the running program; args as the operation needs them (show: command;
// set_window_pos: insert-after, x, y, cx, cy, flags). FALSE/0 when it could not be delivered.
LRESULT proxy_call(const window& proxy, proxy_op op, const int32_t* args, int nargs);
LRESULT proxy_drop(const window& proxy, HGLOBAL block, bool post);
void maybe_start_listener_for(const window& w);
// True when a CF_HDROP block's header and its whole path list, up to the empty path that ends it, lie
// inside its size (a list of no paths is whole too).
bool validate_drop_block(const uint8_t* data, size_t size);

// Bitmaps as the clipboard holds them: 0x00RRGGBB pixels row by row from a CF_DIB block or a BMP file
// (8, 24 and 32 bits; false for anything damaged, another form, or larger than 32767 a side or 64,000,000
// pixels), and a 32-bit bottom-up CF_DIB block from pixels.
bool dib_to_pixels(const uint8_t* dib, size_t size, std::vector<uint32_t>& pixels, int& width, int& height);
bool bmp_to_pixels(const uint8_t* bmp, size_t size, std::vector<uint32_t>& pixels, int& width, int& height);
std::vector<uint8_t> pixels_to_dib(const uint32_t* pixels, int width, int height);
// The same keeping alpha, for pictures that have it: 0xAARRGGBB pixels (colours not multiplied by the
// alpha) from a 32-bit bitmap whose header (56 bytes or more, bit fields) gives an alpha mask, else with
// 0xFF at the top and has_alpha false; and from such pixels a 32-bit bottom-up CF_DIB block with a
// 124-byte header whose bit fields name the alpha in the top byte.
bool dib_to_argb(const uint8_t* dib, size_t size, std::vector<uint32_t>& pixels, int& width, int& height,
                 bool& has_alpha);
bool bmp_to_argb(const uint8_t* bmp, size_t size, std::vector<uint32_t>& pixels, int& width, int& height,
                 bool& has_alpha);
std::vector<uint8_t> argb_to_dib(const uint32_t* pixels, int width, int height);
// Another program changed the system clipboard: what it holds is read at the next look, and the viewer
// chain hears of it.
void clipboard_changed_outside();

// Test reset of each part.
void reset_windows();
void reset_queue();
void reset_clipboard();
void reset_menus();
void reset_modules();
void reset_painting();

} // namespace win32
