/*
 * Keeps one offscreen map of the previewed picture's size, lets the formula engine fill it when a
 * formula is set, and draws from a copy of its pixels; Draw shows nothing until SetFormula has
 * made the map.
 */
#include "FileFormats/hueprose_preview_control.h"

#include <vector>

#include "Controls/pixmap32.h"
#include "Pictures/picture.h"

CHueprosePreviewCtrl::~CHueprosePreviewCtrl() {
    Reset();
}

void CHueprosePreviewCtrl::SetFormula(const formula_area* target, const formula_area* second,
                                      const formula_instruction* code, int16_t count) {
    // A map of another picture's size (a dialog opened over another document) is made again.
    if (map_ && Picture() &&
        (pixmap32_rows(map_) != Picture()->height || pixmap32_columns(map_) != Picture()->width))
        Reset();
    if (!map_ && Picture()) map_ = new_pixmap32(Picture()->height, Picture()->width);
    target_ = target ? *target : formula_area{};
    has_second_ = second != nullptr;
    second_ = second ? *second : formula_area{};
    code_ = code;
    count_ = count;
    // The request is stored by now, so a refused one still replaces the last, while a map that
    // exists keeps its earlier pixels.
    if (!map_ || !target || !code || count <= 0) return;
    (void)run_formula_preview(&target_, has_second_ ? &second_ : nullptr, code_, count_, map_);
}

void CHueprosePreviewCtrl::Draw(WindowPtr port, const Rect& source, const Rect& destination) {
    if (!map_) return;
    const int32_t rows = pixmap32_rows(map_), columns = pixmap32_columns(map_);
    const uint32_t* pixels = pixmap32_pixels(map_);
    const std::vector<uint32_t> rendered(pixels, pixels + size_t(rows) * size_t(columns));
    draw_rendered_preview(port, rendered, columns, rows, source, destination);
}

void CHueprosePreviewCtrl::Reset() {
    if (map_) free_offscreen_pixmap(map_);
    // Null makes a second Reset harmless and lets the next SetFormula make a new map.
    map_ = nullptr;
}

CHueprosePreviewCtrl& hueprose_preview() {
    static CHueprosePreviewCtrl instance;
    return instance;
}
