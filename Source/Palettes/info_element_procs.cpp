/*
 * Draws the measures, colours and document preview of palette widgets and serves the cards' scroll
 * bar, through procedures bound to widget numbers in the tables at the end. A draw procedure takes
 * its values from shared state kept elsewhere (current_canvas, current_tool_kind, info_rect(),
 * position_readout(), the paint colours), has them turned into text by the public formatting
 * functions, and sets label, separator and value on lines measured from the label font. The
 * functions keep no state of their own between calls, so a read-out is as fresh as its last
 * drawing. Widgets can reach the procedures by number once register_info_element_procs() has run.
 */
#include "Palettes/info_element_procs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/number_text.h"
#include "Base/general_prefs.h"
#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/pixmap32.h"
#include "Controls/dialog_numbers.h"
#include "Controls/text_in_rect.h"
#include "Palettes/card_palettes.h"
#include "Palettes/info_palette_modes.h"
#include "Palettes/info_readouts.h"
#include "Palettes/palette_obj.h"
#include "Palettes/position_readout.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kInfoLabels = 9878, kUnitTexts = 6;
constexpr int16_t kSeparator = 1;
constexpr int16_t kWidthLabel = 9, kHeightLabel = 10, kResolutionLabel = 11, kPerInch = 12, kPerCm = 13;
constexpr int16_t kSeparatorWidth = 5;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kPreviewGrey = 0xAAAAAA;

std::string list_text(int16_t list, int16_t item) {
    // Starts zeroed, so a lookup that writes nothing gives an empty text. The first byte of a
    // Pascal string is its length, hence the characters from s + 1.
    Str255 s{};
    get_indexed_pstring(s, list, item);
    return std::string(reinterpret_cast<const char*>(s) + 1, s[0]);
}

// Leading blanks removed and the system's decimal separator in place of the point.
std::string localized(const char* text) {
    // The format "%6.2f" pads to six characters: 3.5 arrives as two blanks and 3.50, and with a
    // comma as the separator it leaves as 3,50.
    while (*text == ' ')
        ++text;
    std::string out(text);
    for (char& c : out)
        if (c == '.') c = decimal_separator();
    return out;
}

int16_t display_unit() {
    const int16_t unit = int16_t(general_prefs.u16(prefs_offset::measuring_unit));
    // A stored unit outside 1..7 falls back to 1, pixels, so the result can serve both as a list
    // item and as a conversion unit.
    return unit >= 1 && unit <= 7 ? unit : int16_t(1);
}

void draw_text(const std::string& text, const Rect& box) {
    Str255 p{};
    set_pstring(p, text);
    (void)draw_text_in_rect(p, &box, kLabelSmall, 0, kBlack);
}

// The line height and label width of the read-outs, from the label text "W".
void line_metrics(int16_t* height, int16_t* label_width) {
    const unsigned char w[] = "\x01W";
    // One packed number carries both measures: 0x000B000E means a width of 11 in the high half and
    // a height of 14 in the low half.
    const int32_t measured = measure_label_text(w, kLabelSmall);
    *label_width = int16_t(measured >> 16);
    *height = int16_t(measured & 0xFFFF);
}

// The lines of a read-out of n lines in the area: centred as a block when the area is taller.
std::vector<Rect> readout_lines(const Rect& area, int n) {
    int16_t text_height = 0, label_width = 0;
    line_metrics(&text_height, &label_width);
    const int16_t h = int16_t(text_height - 3);
    // With a text height of 14 a line takes 11, so three lines need 33; in an area from 0 to 40
    // they start at (40 - 33) / 2 = 3 and end at 36. In an area that is too short the block starts
    // at the top.
    const int16_t block = int16_t(n * h);
    int16_t top = area.top;
    const int16_t room = int16_t(area.bottom - area.top);
    if (room > block) top = int16_t(top + (room - block) / 2);
    std::vector<Rect> lines;
    if (n == 2) {
        // Two lines are held to the ends of a short area: with 20 of height for a block of 22 they
        // lie at 0..11 and 9..20, overlapping a little rather than running out below.
        const int16_t bottom = room > block ? int16_t(top + block) : area.bottom;
        lines.push_back(Rect{top, area.left, int16_t(top + h), area.right});
        lines.push_back(Rect{int16_t(bottom - h), area.left, bottom, area.right});
    } else {
        for (int i = 0; i < n; ++i)
            lines.push_back(Rect{int16_t(top + i * h), area.left, int16_t(top + (i + 1) * h), area.right});
    }
    return lines;
}

int16_t label_width() {
    int16_t h = 0, w = 0;
    line_metrics(&h, &w);
    return w;
}

void draw_label_value(const std::string& label, const std::string* value, const Rect& line, int16_t width,
                      bool show) {
    // From left 0 with width 11 the label takes 0..12, the separator 13..18, and the value starts
    // at 19 and runs to the line's end. Passing the same width for successive lines keeps their
    // values in one column.
    const Rect label_box{line.top, line.left, line.bottom, int16_t(line.left + width + 1)};
    draw_text(label, label_box);
    const Rect separator{line.top, int16_t(label_box.right + 1), line.bottom,
                         int16_t(label_box.right + 1 + kSeparatorWidth)};
    draw_text(list_text(kInfoLabels, kSeparator), separator);
    if (value && show)
        draw_text(*value, Rect{line.top, int16_t(separator.right + 1), line.bottom, line.right});
}

void draw_measure(const std::string& label, int32_t pixels, const Rect& line, int16_t width, bool show) {
    // The conversion needs the canvas's resolution, so without a document the value is left out
    // whatever show says; label and separator are still drawn.
    const bool with_value = show && current_canvas;
    const std::string value =
        with_value ? info_measure_text(pixels, display_unit(), current_canvas->canvas_resolution)
                   : std::string();
    draw_label_value(label, with_value ? &value : nullptr, line, width, with_value);
}

void draw_two_measures(palette_obj* widget, int16_t first, int32_t a, int16_t second, int32_t b, bool show) {
    const std::vector<Rect> lines = readout_lines(widget->bounds, 2);
    const int16_t width = label_width();
    draw_measure(list_text(kInfoLabels, first), a, lines[0], width, show);
    draw_measure(list_text(kInfoLabels, second), b, lines[1], width, show);
}

void draw_three(palette_obj* widget, int16_t first_label, const std::vector<std::string>& values) {
    // Uses three consecutive labels starting at first_label; values must hold at least three
    // texts, one for each line.
    const std::vector<Rect> lines = readout_lines(widget->bounds, 3);
    const int16_t width = label_width();
    for (int i = 0; i < 3; ++i)
        draw_label_value(list_text(kInfoLabels, int16_t(first_label + i)), &values[size_t(i)],
                         lines[size_t(i)], width, true);
}

} // namespace

std::string format_color_component(int16_t mode, uint8_t component) {
    char text[16];
    // Integer division rounds down: 254 gives 25400 / 255 = 99%, and 100% is reached at 255.
    // Hexadecimal gets no leading zero, so 10 prints as A. A mode other than 1 and 2 prints the
    // plain decimal number.
    if (mode == 1)
        std::snprintf(text, sizeof text, "%d%%", component * 100 / 255);
    else if (mode == 2)
        std::snprintf(text, sizeof text, "%X", unsigned(component));
    else
        std::snprintf(text, sizeof text, "%d", int(component));
    return text;
}

std::string info_measure_text(int32_t pixels, int16_t unit, double resolution) {
    char text[64];
    if (unit == unit_pixels) {
        std::snprintf(text, sizeof text, "%d", int(pixels));
        return text;
    }
    std::snprintf(text, sizeof text, "%6.2f",
                  pixels_to_unit(double(pixels), unit, resolution, double(pixels)));
    return localized(text);
}

std::vector<std::string> info_hsl_texts(uint32_t hsl) {
    // Hue lies in the top byte, then saturation, then lightness; the lowest byte is ignored.
    // 0x5580FF00 gives 85, 128 and 255, which print as 33%, 50% and 100%.
    const int hue = int(hsl >> 24 & 0xFF), saturation = int(hsl >> 16 & 0xFF),
              lightness = int(hsl >> 8 & 0xFF);
    std::vector<std::string> out;
    for (int percent : {hue * 100 / 256, saturation * 100 / 255, lightness * 100 / 255}) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", percent);
        out.push_back(text);
    }
    return out;
}

std::vector<std::string> current_color_hsl_texts() {
    return info_hsl_texts(paint_colors.primary_hsl);
}

std::vector<std::string> info_docinfo_rows(const canvas* document, int16_t unit) {
    if (!document) return {};
    const int32_t width = document->bounds.right - document->bounds.left,
                  height = document->bounds.bottom - document->bounds.top;
    const double resolution = document->canvas_resolution;
    const std::string pixel_name = list_text(kUnitTexts, unit_pixels);
    // Adds two rows in either case, the second one blank in pixels, so the result has eight rows
    // for any unit and the later labels keep their index.
    auto size_rows = [&](int32_t pixels, std::vector<std::string>* rows) {
        char text[96];
        if (unit == unit_pixels) {
            std::snprintf(text, sizeof text, "%d %s", int(pixels), pixel_name.c_str());
            rows->push_back(localized(text));
            rows->push_back(std::string());
            return;
        }
        std::snprintf(text, sizeof text, "%6.2f %s",
                      pixels_to_unit(double(pixels), unit, resolution, double(pixels)),
                      list_text(kUnitTexts, unit).c_str());
        rows->push_back(localized(text));
        std::snprintf(text, sizeof text, "(%d %s)", int(pixels), pixel_name.c_str());
        rows->push_back(localized(text));
    };
    std::vector<std::string> rows;
    rows.push_back(list_text(kUnitTexts, kWidthLabel));
    size_rows(width, &rows);
    rows.push_back(list_text(kUnitTexts, kHeightLabel));
    size_rows(height, &rows);
    rows.push_back(list_text(kUnitTexts, kResolutionLabel));
    char text[64];
    // The resolution is held per inch; for any unit setting but 1 it is divided by 2.54 for
    // display, so 300 per inch reads 118.1 per centimetre.
    if (document->canvas_resolution_unit == 1)
        std::snprintf(text, sizeof text, "%5.1f %s", resolution, list_text(kUnitTexts, kPerInch).c_str());
    else
        std::snprintf(text, sizeof text, "%5.1f %s", resolution / 2.54,
                      list_text(kUnitTexts, kPerCm).c_str());
    rows.push_back(localized(text));
    return rows;
}

bool info_rect_tool(int16_t kind) {
    return kind == tool_kind_layer_adjuster || kind == tool_kind_rectangular_selection ||
           kind == tool_kind_oval_selection || kind == tool_kind_crop ||
           kind == tool_kind_selection_adjuster || kind == tool_kind_shape_mover ||
           kind == tool_kind_shape_mover_second;
}

void draw_info_preview(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    const Rect area = widget->bounds;
    // Kept here and put back on both ways out, since the fills and the frame change the port's
    // colour.
    const uint32_t fore = get_fore_color24();
    if (!current_canvas) {
        set_fore_color24(kPreviewGrey);
        paint_rect(&area);
        set_fore_color24(kBlack);
        frame_rect(&area);
        set_fore_color24(fore);
        return;
    }
    const int16_t width = int16_t(area.right - area.left), height = int16_t(area.bottom - area.top);
    const Rect placed = info_preview_place(current_canvas, area);
    pixmap32* thumbnail = get_document_thumbnail(current_canvas, std::max(width, height));
    const int16_t rows = pixmap32_rows(thumbnail), columns = pixmap32_columns(thumbnail);
    const uint32_t* source = pixmap32_pixels(thumbnail);
    const int16_t w = int16_t(placed.right - placed.left), h = int16_t(placed.bottom - placed.top);
    if (source && rows > 0 && columns > 0 && w > 0 && h > 0) {
        // The thumbnail resampled (nearest) to its place.
        std::vector<uint32_t> shown(size_t(w) * size_t(h));
        for (int16_t y = 0; y < h; ++y)
            for (int16_t x = 0; x < w; ++x)
                shown[size_t(y) * size_t(w) + size_t(x)] =
                    source[size_t(y * rows / h) * size_t(columns) + size_t(x * columns / w)];
        copy_pixels_to_port(shown.data(), h, w, placed.left, placed.top);
    } else {
        set_fore_color24(0xFFFFFF);
        paint_rect(&area);
    }
    set_fore_color24(kBlack);
    frame_rect(source ? &placed : &area);
    set_fore_color24(fore);
}

Rect info_preview_place(const canvas* document, const Rect& area) {
    const int32_t dw = document ? document->bounds.right - document->bounds.left : 0,
                  dh = document ? document->bounds.bottom - document->bounds.top : 0;
    const int32_t aw = area.right - area.left, ah = area.bottom - area.top;
    // Leaves before the divisions by dw and dh below, which need sizes above zero.
    if (dw <= 0 || dh <= 0 || aw <= 0 || ah <= 0) return area;
    // Kept in proportion, centred along the axis that has room to spare.
    int32_t w = aw, h = ah;
    // Cross-multiplied in 64 bits, which compares the proportions without rounding or overflow.
    // For a 200 x 100 document in a 60 x 60 area, 12000 > 6000, so the width is filled, h = 100 *
    // 60 / 200 = 30 and the top moves down by 15. The minimum of 1 keeps a very thin document from
    // vanishing.
    if (int64_t(dw) * ah > int64_t(dh) * aw)
        h = std::max<int32_t>(1, int32_t(int64_t(dh) * aw / dw));
    else
        w = std::max<int32_t>(1, int32_t(int64_t(dw) * ah / dh));
    const int16_t left = int16_t(area.left + (aw - w) / 2), top = int16_t(area.top + (ah - h) / 2);
    return Rect{top, left, int16_t(top + h), int16_t(left + w)};
}

void draw_info_docinfo(palette_obj* widget, RgnHandle) {
    if (!widget || !current_canvas) return;
    int16_t text_height = 0, width = 0;
    line_metrics(&text_height, &width);
    const int16_t h = int16_t(text_height - 2);
    int16_t top = widget->bounds.top;
    // An empty row still moves top on, so in pixels a blank line stands under the width and
    // another under the height.
    for (const std::string& row : info_docinfo_rows(current_canvas, display_unit())) {
        draw_text(row, Rect{top, widget->bounds.left, int16_t(top + h), widget->bounds.right});
        top = int16_t(top + h);
    }
}

void draw_info_xy(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    const Point p = position_readout();
    draw_two_measures(widget, 2, p.h, 3, p.v, current_tool_kind != tool_kind_perspective_grid);
}

void draw_info_wh(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    const Rect r = info_rect();
    draw_two_measures(widget, 4, r.right - r.left, 5, r.bottom - r.top, info_rect_tool(current_tool_kind));
}

void draw_info_tl(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    // With the dropper this widget changes from edges to colour: it shows hue, saturation and
    // lightness, while draw_info_br() shows the red, green and blue parts.
    if (current_tool_kind == tool_kind_dropper) {
        draw_three(widget, 13, current_color_hsl_texts());
        return;
    }
    const Rect r = info_rect();
    draw_two_measures(widget, 6, r.top, 7, r.left, info_rect_tool(current_tool_kind));
}

void draw_info_br(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    if (current_tool_kind == tool_kind_dropper) {
        const uint32_t c = primary_color();
        // The colour is packed with red above green above blue: 0x336699 splits into 51, 102 and
        // 153, which read 20%, 40% and 60% in mode 1.
        draw_three(widget, 10,
                   {format_color_component(info_unit_mode, uint8_t(c >> 16)),
                    format_color_component(info_unit_mode, uint8_t(c >> 8)),
                    format_color_component(info_unit_mode, uint8_t(c))});
        return;
    }
    const Rect r = info_rect();
    draw_two_measures(widget, 8, r.bottom, 9, r.right, info_rect_tool(current_tool_kind));
}

// The scroll bar of a card palette moves its cards: a press scrolls by the part under it.
bool click_palette_scroll(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    return card_scroll_click(widget, *event);
}

// The bar's range is the height of the palette's shown cards, its page the content's height; a bar
// outside a palette has nothing to scroll and stays inactive.
void palette_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                          int16_t* visible) {
    const card_metrics m = card_palette_metrics(widget ? widget->palette : nullptr);
    *minimum = m.minimum;
    *total = m.total;
    *current = m.scroll;
    *visible = m.visible;
}

void tool_palette_double_click(int16_t) {}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<quickdraw_rect_draw_fn> kPalettesQuickdrawDraws[] = {
    {370, draw_info_preview}, {371, draw_info_docinfo}, {372, draw_info_xy},
    {373, draw_info_wh},      {374, draw_info_tl},      {375, draw_info_br}};
// The click and state tables use the same number, 260, so one scroll bar finds both of its
// procedures; a change of the number has to be made in both.
const element_binding<scroll_bar_click_fn> kPalettesScrollClicks[] = {{260, click_palette_scroll}};
const element_binding<scroll_state_fn> kPalettesScrollStates[] = {{260, palette_scroll_state}};
const element_binding<tool_double_click_fn> kPalettesToolDoubleClicks[] = {{0, tool_palette_double_click}};
// This record and the tables it refers to have static storage, so they stay in place after
// registration returns.
const element_procs kPalettesProcs{.quickdraw_draws = kPalettesQuickdrawDraws,
                                   .scroll_clicks = kPalettesScrollClicks,
                                   .scroll_states = kPalettesScrollStates,
                                   .tool_double_clicks = kPalettesToolDoubleClicks};

} // namespace

void register_info_element_procs() {
    register_element_procs(kPalettesProcs);
}
