#pragma once
// Presenters of the composed frame and sources of input. `headless` keeps the frame in memory and takes
// injected input (every test uses it); `sdl` shows the frame in an SDL2 window. GESSARY_DISPLAY=
// headless|sdl chooses; without it, sdl when DISPLAY or WAYLAND_DISPLAY is set, else headless.
//
// Pixels are 32-bit: top byte, red, green, blue; the presenter ignores the top byte.
// Key codes are the window system's virtual-key values (VK_*; letters and digits as upper-case ASCII).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Display/pen_input.h"

namespace display {

enum class input_kind : uint8_t {
    mouse_move,
    mouse_down,
    mouse_up,
    wheel,
    key_down,
    key_up,
    pen,
    drop_files,
    quit,
    clipboard_changed, // another program changed the system clipboard
    focus_left,        // the keyboard focus went to another program's window
    focus_came_back    // and came back to one of ours
};

// Mouse buttons, as bits of `buttons`.
constexpr uint32_t button_left = 1;
constexpr uint32_t button_right = 2;
constexpr uint32_t button_middle = 4;

// Modifier keys, as bits of `modifiers`.
constexpr uint32_t modifier_shift = 1;
constexpr uint32_t modifier_control = 2;
constexpr uint32_t modifier_alt = 4;

struct input_event {
    input_kind kind = input_kind::mouse_move;
    int x = 0, y = 0;     // screen point (mouse, wheel and pen)
    uint32_t button = 0;  // the button that went down or up (one bit)
    uint32_t buttons = 0; // buttons held after the event
    uint32_t modifiers = 0;
    int key = 0;            // virtual-key code (key events)
    uint32_t character = 0; // the character the key types, 0 when none
    int wheel_delta = 0;    // multiples of 120, positive away from the user
    float pressure = 0.0f;  // pen: 0..1
    bool pen_in_contact = false;
    pen_reading pen;                // pen: the whole reading (x, y above are its position rounded down)
    uint32_t time_ms = 0;           // when it happened, on clock_ms(); 0 when not stamped
    std::vector<std::string> paths; // drop_files: the files dropped at (x, y)
};

// What the system clipboard holds as the presenter reaches it: text (UTF-8) and an image (PNG, or BMP
// when the other program offers only that; `image_type` says which). Both empty: nothing we can take.
struct clipboard_contents {
    bool has_text = false;
    std::string text;
    std::string image_type; // "image/png", "image/bmp" or empty
    std::vector<uint8_t> image;
};

// A 16 x 16 mouse cursor: pixels row by row with the top byte as alpha (0 transparent, 0xFF opaque), then
// red, green, blue; the hot spot is the pixel that points.
struct cursor_image {
    uint32_t pixels[256] = {};
    int hot_x = 0, hot_y = 0;
};

class presenter {
  public:
    virtual ~presenter() = default;
    virtual const char* name() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Shows a frame of width() x height() pixels, `stride` pixels apart.
    virtual void present(const uint32_t* pixels, int stride) = 0;
    // Takes the next input event without waiting; false when there is none.
    virtual bool poll_event(input_event& out) = 0;
    // True when input is queued and poll_event would return it.
    virtual bool has_pending() = 0;
    // Waits up to timeout_ms (negative: no limit) for input or for `extra_fd` to be readable (ignored
    // when negative). True when input or the descriptor is ready.
    virtual bool wait(int timeout_ms, int extra_fd, int extra_fd2 = -1) = 0;
    // Mouse buttons and keys held now (after the events taken so far).
    virtual uint32_t buttons() const = 0;
    virtual bool key_down(int vk) const = 0;
    virtual void cursor_position(int& x, int& y) const = 0;
    // Shows a message box (the window system's MB_* flags choose its buttons and icon) and returns the
    // window system's id of the button chosen (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7) when it is
    // dismissed (sdl); headless records nothing and answers what a test queued, else the first button.
    virtual int message_box(const char* caption, const char* text, uint32_t flags) = 0;
    // Shows this cursor over the frame from now on (sdl); headless records it.
    virtual void set_cursor(const cursor_image& cursor) { (void)cursor; }
    // Pen devices whose own events the presenter reads (sdl under X11 with XInput2); 0: the mouse alone.
    virtual int pen_devices() const { return 0; }
    // The system clipboard. Reading takes what another program offers (or what we put there); false when
    // it could not be read. Writing offers text, or a PNG image, or nothing (both empty: the clipboard is
    // emptied), in place of what was there. A change made by another program arrives as an input event
    // of kind clipboard_changed; our own writes send none.
    virtual bool read_clipboard(clipboard_contents& out) = 0;
    virtual void write_clipboard(const clipboard_contents& contents) = 0;
};

// The presenter of this process, made on first use from GESSARY_DISPLAY and the screen size
// (GESSARY_SCREEN_SIZE=WxH, 1280x800 when not set).
presenter& current();
// Replaces the presenter (tests); null makes a fresh one on the next call to current().
void reset(std::unique_ptr<presenter> p = nullptr);
std::unique_ptr<presenter> make_headless(int width, int height);
std::unique_ptr<presenter> make_sdl(int width, int height); // null when SDL cannot open a window

// A pen event from a reading, its values held to their ranges (position within 16 bits, pressure level
// below the level count, tilt and bearing 0..1); `buttons` besides the tip's left button.
input_event make_pen_event(const pen_reading& reading, uint32_t buttons);

// Mouse and pen events for the tablet service: the window system hands every mouse and pen event it takes
// to the sink as well (null: none). One sink for the process.
using pointer_sink = void (*)(const input_event& e);
void set_pointer_sink(pointer_sink sink);
void deliver_to_pointer_sink(const input_event& e);

// The monotonic clock in milliseconds (wrapping) that every presenter stamps its input events by.
uint32_t clock_ms();

// ---- Headless input injection and frame access (no effect on other presenters) -----------------
// The headless presenter writes the frame as a PNG to $GESSARY_FRAME_PNG at each present when that
// variable is set.
bool is_headless();
void inject_mouse_move(int x, int y, uint32_t buttons = 0, uint32_t modifiers = 0);
void inject_mouse_down(int x, int y, uint32_t button = button_left, uint32_t modifiers = 0);
void inject_mouse_up(int x, int y, uint32_t button = button_left, uint32_t modifiers = 0);
void inject_wheel(int x, int y, int delta, uint32_t modifiers = 0);
void inject_key_down(int vk, uint32_t character = 0, uint32_t modifiers = 0);
void inject_key_up(int vk, uint32_t modifiers = 0);
void inject_pen(int x, int y, float pressure, bool in_contact, uint32_t buttons = 0);
// A pen reading as a pen device sends it (position, raw pressure level and level count, tilt and bearing,
// stylus or eraser); out-of-range values are held to their ranges.
void inject_pen(const pen_reading& reading, uint32_t buttons = 0);
void inject_drop_files(int x, int y, const std::vector<std::string>& paths);
// The user switching to another program (false) and back (true).
void inject_focus_change(bool ours);
// The last presented frame (null before the first present).
const uint32_t* frame(int* width, int* height);
// Writes the last presented frame as an 8-bit RGB PNG; false on failure.
bool write_frame_png(const std::string& path);
int presents(); // number of frames presented so far
// The cursor last set (null before the first) and how many times one was set.
const cursor_image* shown_cursor();
int cursor_changes();
// The headless clipboard as another program sees it: what is on it now, and a write by "another
// program", which queues the change notice.
clipboard_contents clipboard_now();
void write_clipboard_from_outside(const clipboard_contents& contents);
// How many times the program wrote the headless clipboard.
int clipboard_writes();
// The answer (a button id) the next headless message box gives.
void answer_next_message_box(int button_id);

// ---- PNG in memory (the clipboard's image form) --------------------------------------------------
// Encodes 32-bit pixels (top byte ignored, red, green, blue) as an 8-bit RGB PNG; false on failure.
bool encode_png(const uint32_t* pixels, int width, int height, int stride, std::vector<uint8_t>& out);
// Encodes 0xAARRGGBB pixels (colours not multiplied by the alpha) as an 8-bit RGBA PNG; false on failure.
bool encode_png_with_alpha(const uint32_t* pixels, int width, int height, int stride,
                           std::vector<uint8_t>& out);
// The largest image taken from outside: each side at most this, and at most this many pixels.
constexpr int kMaxDecodedSide = 32767;
constexpr int64_t kMaxDecodedPixels = 64000000;
// Decodes a PNG into 0x00RRGGBB pixels, transparent parts laid over white; false for damaged data or
// an image outside the limits above.
bool decode_png(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width, int& height);
// Decodes a PNG keeping its alpha: 0xAARRGGBB pixels, the colours not multiplied by the alpha (an image
// without alpha comes back with 0xFF at the top); has_alpha, when given, tells whether any pixel is less
// than opaque. False as decode_png.
bool decode_png_with_alpha(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width,
                           int& height, bool* has_alpha);

} // namespace display
