#pragma once
// What the palette widget classes share: reading and writing the fields of their class part in a
// definition (big-endian, or host order when the write kind asks), their 'P3PC' pictures, redrawing a
// widget at once, and following a press until the button comes up.
#include <cstdint>

#include "Controls/alpha_blit.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kPalettePictureType = 0x50335043; // 'P3PC'
constexpr int32_t kWidgetTextField = 64;             // a length-prefixed text of a class part

// Fields of a class part at the cursor, offsets from its start; the caller has checked the size.
struct class_part_reader {
    const uint8_t* at;
    int16_t i16(int32_t offset) const;
    int32_t i32(int32_t offset) const;
    uint8_t u8(int32_t offset) const { return at[offset]; }
    // A 64-byte text field, its length clamped to 63, into a 64-byte buffer.
    void text(int32_t offset, StringPtr out) const;
};
struct class_part_writer {
    uint8_t* at;
    bool big_endian;
    void i16(int32_t offset, int16_t v) const;
    void i32(int32_t offset, int32_t v) const;
    void u8(int32_t offset, uint8_t v) const { at[offset] = v; }
    void text(int32_t offset, ConstStringPtr s) const;
};
// Kinds 1 and 2 write big-endian, others host order.
bool write_kind_is_big_endian(int16_t write_kind);

// The 'P3PC' picture of the id from the current resource file, only its handle (the pixels load at the
// first draw); -1 gives none. A missing picture is reported ("P3PC loaded failed, id = n") and gives none.
pixel_handle load_widget_picture(int16_t id);
// Makes sure the picture's pixels are there, with the palette's resource file current; false when they
// cannot be had.
bool load_purged_handle(pixel_handle picture, int16_t resource_file);
// Releases a widget's picture: a block of its own is freed; a resource's handle, which widgets of
// several pages share, stays with its file.
void release_widget_picture(pixel_handle picture);
// Blends the picture over the palette's window at r (local), within the clip.
void blit_widget_picture(const palette_obj& widget, pixel_handle picture, const Rect& r, const Rect& clip);

// Draws the widget's extent now (its palette showing the widget's page).
void redraw_widget_now(palette_obj& widget);
// The press point of a mouse-down, local to the widget's palette window.
Point widget_local_point(const palette_obj& widget, Point global);
// Follows the pressed mouse until release: pressed follows whether the mouse is inside hit, the widget
// redrawn at once at each change. Answers whether the release was inside.
bool track_widget_press(palette_obj& widget, const Rect& hit, uint8_t* pressed);
// Runs the command by name with the widget as the invoking control and the event's modifiers.
void run_widget_command(ConstStringPtr command, palette_obj* widget, uint16_t modifiers);
// The palette's grey text colour or black.
uint32_t widget_text_color(bool disabled);

// What runs a widget's command: the named command dispatcher (tests put a recorder in its place).
using widget_command_proc = void (*)(ConstStringPtr name, palette_obj* control, uint32_t menu_value,
                                     int16_t modifiers);
extern widget_command_proc widget_command_runner;

struct dialog_text_field;

// The one-line text field of a palette slider's text box or edit field: the layer's text field over a
// text block of its own. Nothing happens while it could not be made.
class palette_text_box {
  public:
    palette_text_box() = default;
    palette_text_box(const palette_text_box&) = delete;
    palette_text_box& operator=(const palette_text_box&) = delete;
    ~palette_text_box();
    // Makes the field in the window's port at box; false when memory is short.
    bool make(WindowPtr window, const Rect& box);
    bool made() const { return field_ != nullptr; }
    void set_window(WindowPtr window);
    void move_by(int16_t dh, int16_t dv);
    void set_box(const Rect& box);
    Rect box() const;
    bool active() const;
    void activate();
    void deactivate();
    // Replaces the text (at most 255 characters), selecting all of it or none.
    void set_text(ConstStringPtr text, bool select_all);
    void select(int16_t start, int16_t end);
    void get_text(StringPtr out) const; // 256-byte buffer
    void click(Point local);
    void key(uint8_t ch, uint16_t modifiers);
    void draw(bool disabled);

  private:
    dialog_text_field* field_ = nullptr;
    Handle text_ = nullptr;
};
