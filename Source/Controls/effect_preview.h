#pragma once
// The live preview of an effect dialog: a preview-sized window cut out of the area the effect works on,
// whose pixels the effect processes in place row by row; the processed rows pass through the output
// preview when it is on, are composited with the document's other layers and drawn into the dialog's
// preview item. Dragging in the item pans the window over the area. One preview exists at a time.
#include <cstdint>

#include "Controls/pixmap32.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

struct picture;

// Fills what lies outside the source.
constexpr uint32_t kPreviewWhite = 0x00FFFFFF;
// Paints the preview item while there is no picture.
constexpr uint32_t kPreviewGrey = 0x808080;
// Cursors of the preview: panning, and panning with Command when the effect asks for it.
constexpr int16_t kPreviewPanCursor = 205;
constexpr int16_t kPreviewCommandCursor = 204;

struct effect_preview_record {
    WindowPtr dialog = nullptr;
    picture* source_picture = nullptr;  // null while no preview is open
    Rect preview{};                     // the dialog item, in the dialog's coordinates
    Rect source{};                      // the area the effect works on, in the picture's coordinates
    int16_t offset_v = 0, offset_h = 0; // the window's place within the source
    uint8_t composite_mode = 0;         // 1: read the document's composite of all layers
    uint8_t compositing_option = 0;     // handed on to the compositing
    int16_t mask_byte = 3;              // the byte of each pixel a shown mask channel is read into
    uint8_t pan_with_command = 0;       // Command held while panning shows the second cursor
    pixmap32* work = nullptr;           // the effect processes these pixels
    pixmap32* display = nullptr;        // what is drawn
    int16_t row_length = 0;
};

// The preview as it stands (for the dialogs that ask and for tests).
const effect_preview_record& effect_preview();

// Opens the preview; false (the dialog then shows grey) when its pixel maps cannot be had. Without a
// picture there are no pixel maps and the answer is true.
bool open_effect_preview(WindowPtr dialog, picture* source_picture, const Rect* source, const Rect* preview,
                         uint8_t compositing_option, uint8_t composite_mode);
// The window of the source as it lies now (offsets kept within the source), in the picture's coordinates.
Rect get_preview_rects();
// Fills the work pixels with the source pixels of the current window and returns them (null while
// closed); the effect processes them in place, each row row_length long.
uint32_t* update_effect_preview();
// The effect has processed a row with count valid pixels: through the output preview when it is on,
// then padded white. Returns the row length.
int16_t finish_preview_row(uint32_t* row, int16_t count);
// The effect has processed row_count rows ending just before rows_end: the rest is made white and the
// display pixels composited with the document.
void composite_effect_preview(uint32_t* rows_end, int16_t row_count);
// Draws the display pixels into the preview item (grey without a picture).
void draw_effect_preview();
// Marks the preview item for redrawing; the dialog's update runs the effect again.
void invalidate_effect_preview();
// True when the point (dialog coordinates) lies in the preview item, with the display pixel under it.
bool get_preview_pixel(Point point, uint32_t* out);
// The cursor for the event's point: panning inside the item, the normal one outside.
void set_preview_cursor(const event_record* event);
// Pans while the mouse is held down from a press inside the item; the effect runs again afterwards.
void track_effect_preview(const event_record* event);
void set_preview_mask_byte(int16_t index);
// An effect that pans with Command held sets this.
void set_preview_pan_with_command(bool on);
void close_effect_preview();
