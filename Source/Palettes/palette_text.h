#pragma once
// Palette text drawn with the drawing kit's fonts: measuring and drawing a text at a 16.16 size with
// kerning and tab stops, labels fitted to a width with an ellipsis, the label drawer of palette sliders
// and the typed value of a slider's text box.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

class CFont;
class CPixmap;
class TQXString;
class palette_obj;
class slider_object;

// The size palette text is drawn and measured at: 10.0 pixels.
constexpr int32_t kPaletteTextSize = 10 << 16;

// The width of the text at the size (16.16), kerning included; 0 for a null font.
int32_t measure_font_text(CFont* font, const TQXString& text, int32_t size);
// The width of a length-prefixed text in the palette font at 10 pixels, rounded to whole pixels.
int16_t palette_text_width(ConstStringPtr text);
// Shortens a length-prefixed text that is wider than width and ends it with an ellipsis ("..." or the
// double-byte one on a Japanese system), keeping it within capacity bytes (length byte included); false,
// the text untouched, when it already fits.
bool fit_text_with_ellipsis(StringPtr text, int16_t width, int16_t capacity);

// Draws a zero-terminated text into the 32-bit map with its baseline at the pen, which advances.
// color is 0x00RRGGBB, opacity 16.16; vertical text runs down the map with its glyphs turned.
void draw_font_text(CPixmap& target, CFont* font, const char* text, int32_t size, FixedPoint& pen,
                    uint32_t color, int32_t opacity, int16_t method, bool vertical);
// One character filled from its outline at the pen, which then advances; space and CR are not filled.
void draw_font_glyph(CPixmap& target, CFont* font, uint16_t c, int32_t size, FixedPoint& pen, uint32_t color,
                     int32_t opacity, int16_t method, bool vertical);
// The horizontal advance of one character at the size, rounded to whole 16.16 units.
int32_t advance_font_glyph(CFont* font, uint16_t c, int32_t size);
// Draws a length-prefixed text with the palette font at 10 pixels into a pixel block whose top-left is
// the area's (window coordinates), the baseline starting at window point (h, v).
void draw_text_into_pixels(pixel_handle buffer, const Rect& area, ConstStringPtr text, int16_t h, int16_t v,
                           uint32_t color);

// The label drawer palette sliders install: with a null owner the label's width; 0 when the owner's
// palette is hidden or the clip misses what the palette shows; else (mode non-zero) the label drawn from
// h across the owner's extent, and 1.
int16_t slider_label_proc(palette_obj* owner, const Rect* clip, int16_t mode, int16_t h, int16_t v,
                          ConstStringPtr label, uint32_t colour);
// Sets the slider's value from a typed number by its value format, silently (no redraw, no callback).
// Unparsable text, a format without typed values, and a number whose logarithm does not exist leave the
// value as it was.
void apply_slider_text(ConstStringPtr text, slider_object* slider);
// The 16.16 value a typed number gives under the value format; false when it gives none.
bool typed_slider_value(double x, int16_t value_format, int32_t* out);
