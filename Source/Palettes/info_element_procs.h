#pragma once
// The Info palette's read-outs, the palette scroll bar and the tools palette's double click.
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/element_roles.h"

class palette_obj;
struct canvas;

// The read-outs: each draws in its widget's bounds on the current port with the small label text.
void draw_info_preview(palette_obj* widget, RgnHandle update);
void draw_info_docinfo(palette_obj* widget, RgnHandle update);
void draw_info_xy(palette_obj* widget, RgnHandle update);
void draw_info_wh(palette_obj* widget, RgnHandle update);
void draw_info_tl(palette_obj* widget, RgnHandle update);
void draw_info_br(palette_obj* widget, RgnHandle update);
bool click_palette_scroll(palette_obj* widget, event_record* event);
void palette_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                          int16_t* visible);
void tool_palette_double_click(int16_t value);

// What the read-outs show, as texts.
// One colour component (0..255) by colour mode: 0 "%d", 1 "%d%%" of byte x 100 / 255, 2 "%X".
std::string format_color_component(int16_t mode, uint8_t component);
// A length in pixels in a display unit (1 pixels "%d"; others "%6.2f" without its leading blanks and with
// the system's decimal separator), the document's resolution given; the length is its own reference, so
// percent reads 100.
std::string info_measure_text(int32_t pixels, int16_t unit, double resolution);
// The dropper's hue, saturation and lightness lines of a packed HSL value (blue at hue 0, red at 85):
// "%d%%" each, the hue counted out of 256 (255 reads 99%), the other two out of 255.
std::vector<std::string> info_hsl_texts(uint32_t hsl);
// The lines of the current colour's own HSL form, which keeps the hue and saturation a drag in the Colors
// palette gave, where the RGB value alone would lose them (a grey's hue, the rounding of the way back).
std::vector<std::string> current_color_hsl_texts();
// The rows of the document information: width label, width, its pixel row (empty in pixels), height
// label, height, its pixel row, resolution label, resolution.
std::vector<std::string> info_docinfo_rows(const canvas* document, int16_t unit);
// Where the preview shows the document in the area: in proportion, centred along the axis with room to
// spare; the area for no document.
Rect info_preview_place(const canvas* document, const Rect& area);
// Whether the rectangle read-outs show values for the tool kind.
bool info_rect_tool(int16_t tool_kind);

// Registers this folder's procedures with the element binders (once at start-up; again changes nothing).
void register_info_element_procs();
