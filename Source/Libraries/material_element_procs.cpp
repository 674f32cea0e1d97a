/*
 * Paints the palette swatches of the current paper, pattern, weave and image, and answers clicks
 * on the material widgets. Each of those four draw procedures hands paint_widget_rows a callback
 * that yields one row of colours, and the painter turns the rows into rectangles. Clicks on the
 * pattern, weave and image go on to pop_up_selector with the matching selector. The tables near
 * the end tie element numbers to these procedures, and register_material_element_procs passes them
 * all on in one record.
 */
#include "Libraries/material_element_procs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"
#include "Libraries/image_selector.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_selector.h"
#include "Libraries/pattern_library.h"
#include "Libraries/weave_library.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

// Fills the widget row by row from fill (a row of 0x00rrggbb, or false for white), in runs of one colour.
template <typename Fill> void paint_widget_rows(palette_obj* widget, Fill fill) {
    if (widget == nullptr) return;
    const Rect bounds = element_widget_bounds(widget);
    const int16_t width = int16_t(bounds.right - bounds.left), height = int16_t(bounds.bottom - bounds.top);
    // Empty or inverted bounds stop here, before a negative width could become a huge row size.
    if (width <= 0 || height <= 0) return;
    std::vector<uint32_t> row(size_t(width), 0xFFFFFFFFu);
    for (int16_t y = 0; y < height; ++y) {
        // The row buffer is shared by all rows, so a fill that returns false must have it whitened
        // again, or the row before would show through.
        if (!fill(y, width, row.data())) std::fill(row.begin(), row.end(), 0xFFFFFFFFu);
        for (int16_t x = 0; x < width;) {
            int16_t end = x;
            // The first comparison is of a pixel with itself, so end always moves past x and the
            // outer loop ends. A row of colours A A B B B gives two runs, columns 0 to 2 and 2 to
            // 5, the right edge excluded.
            while (end < width && row[size_t(end)] == row[size_t(x)])
                ++end;
            const Rect run{int16_t(bounds.top + y), int16_t(bounds.left + x), int16_t(bounds.top + y + 1),
                           int16_t(bounds.left + end)};
            // The top byte is dropped only here, so two pixels that differ in it alone are painted
            // as separate runs of the same colour.
            set_fore_color24(row[size_t(x)] & 0xFFFFFF);
            paint_rect(&run);
            x = end;
        }
    }
    // The fore colour is left black for whatever draws next, not at the last run's colour.
    set_fore_color24(0x000000);
}

} // namespace

void draw_current_paper(palette_obj* widget, RgnHandle) {
    // The grain as it lies from its cell (0, 0); white before any paper.
    paint_widget_rows(widget, [](int16_t y, int16_t width, uint32_t* row) {
        // A null return is the sign that there is no grain, and the painter turns it into a white
        // row.
        return get_grain_row_words(y, 0, width, row) != nullptr;
    });
}

void draw_current_pattern(palette_obj* widget, RgnHandle) {
    // The pattern tiled from its top-left corner; white before any pattern.
    paint_widget_rows(widget, [](int16_t y, int16_t width, uint32_t* row) {
        return current_pattern_row(y, 0, width, row);
    });
}

bool click_current_pattern(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_pattern_selector(), widget, event);
}

void draw_current_weave(palette_obj* widget, RgnHandle) {
    // The weave as a fill lays it out from the canvas's corner; white before any weave.
    paint_widget_rows(widget, [](int16_t y, int16_t width, uint32_t* row) {
        // The row call gives no result that is used here, so the absence of a weave has to be
        // asked for first.
        if (!current_weave()) return false;
        weave_fill_row(y, 0, width, row);
        return true;
    });
}

bool click_current_weave(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_weave_selector(), widget, event);
}

void draw_current_material_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_current_material(palette_obj*, RgnHandle) {}

bool click_current_material(palette_obj*, event_record*) {
    return false;
}

void draw_current_image(palette_obj* widget, RgnHandle) {
    // The chosen layer fitted into the square; white without one.
    const Rect bounds = widget ? element_widget_bounds(widget) : Rect{};
    // The side is worked out before the painter tests the widget, hence the empty rectangle for
    // null, which gives side 0. A widget 40 wide and 30 high gives a side of 30, while the
    // callback still fills rows of 40.
    const int32_t side = std::min(bounds.right - bounds.left, bounds.bottom - bounds.top);
    paint_widget_rows(widget, [side](int16_t y, int16_t width, uint32_t* row) {
        return current_image_row(y, side, width, row);
    });
}

bool click_current_image(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_image_selector(), widget, event);
}

bool click_image_list_scroll(palette_obj*, event_record*) {
    return false;
}

bool click_adjust_grain_origin(palette_obj*, event_record*) {
    return false;
}

bool click_adjust_pattern_origin(palette_obj*, event_record*) {
    return false;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

// The paper scale slider shows the grain's own scale.
int32_t* paper_slider_value_for(ConstStringPtr command) {
    // The slider gets the address of the grain's scale, not a copy, so it works on the live value.
    // A null command or any other command gives null.
    return command && pstring_text(command) == "Set Paper Scale" ? &current_paper_grain.scale : nullptr;
}

// Elements 144, 145 and 149 are bound twice: as program rectangles they are painted blank, as
// QuickDraw rectangles they show the paper, pattern and weave.
const element_binding<program_rect_draw_fn> kLibrariesProgramRectDraws[] = {
    {144, draw_current_material_swatch},
    {145, draw_current_material_swatch},
    {149, draw_current_material_swatch}};
const element_binding<quickdraw_rect_draw_fn> kLibrariesQuickdrawDraws[] = {{142, draw_current_material},
                                                                            {144, draw_current_paper},
                                                                            {145, draw_current_pattern},
                                                                            {149, draw_current_weave},
                                                                            {394, draw_current_image}};
// The same five element numbers as in the QuickDraw draws; a new swatch that both draws and takes
// clicks needs a row in each table.
const element_binding<quickdraw_rect_click_fn> kLibrariesQuickdrawClicks[] = {{142, click_current_material},
                                                                              {144, click_current_paper},
                                                                              {145, click_current_pattern},
                                                                              {149, click_current_weave},
                                                                              {394, click_current_image}};
const element_binding<scroll_bar_click_fn> kLibrariesScrollClicks[] = {{392, click_image_list_scroll}};
const element_binding<program_rect_click_fn> kLibrariesProgramRectClicks[] = {
    {11, click_adjust_grain_origin}, {12, click_adjust_pattern_origin}};
// Designated initialisers must keep the order in which element_procs declares its members; members
// not named here get their default values.
const element_procs kLibrariesProcs{.program_rect_draws = kLibrariesProgramRectDraws,
                                    .quickdraw_draws = kLibrariesQuickdrawDraws,
                                    .quickdraw_clicks = kLibrariesQuickdrawClicks,
                                    .scroll_clicks = kLibrariesScrollClicks,
                                    .program_rect_clicks = kLibrariesProgramRectClicks,
                                    .slider_setting = paper_slider_value_for};

} // namespace

void register_material_element_procs() {
    register_element_procs(kLibrariesProcs);
}
