#pragma once
// The gradient editor: the current gradient as colour stops along a ramp, edited in a modal dialog
// (adding, moving, deleting and recolouring stops, each segment's blend, the transition at each stop),
// the colour of such a gradient at a position, and the exchange between the editor's arrays and the
// gradient record.
#include <cstdint>

constexpr int16_t kGradientEditorDialog = 32;
constexpr int kGradientMostStops = 24;

struct gradient_stop {
    uint16_t flags; // bit 0: selected
    uint16_t zero;
    int32_t position; // 16.16, 0 .. 0x10000, increasing; the first at 0, the last at 0x10000
    uint32_t color;   // 0RGB
    int32_t bias;     // 16.16 slope of the transition at the stop, 0 .. 3.0
};

constexpr uint16_t kSegmentSelected = 1, kSegmentLinear = 2;
enum gradient_segment_mode : uint16_t { kSegmentRgb = 1, kSegmentHueUp = 2, kSegmentHueDown = 3 };

struct gradient_segment {
    uint16_t flags; // kSegmentSelected, kSegmentLinear
    uint16_t mode;  // gradient_segment_mode
    int32_t marker; // 16.16 within the segment, always the middle
};

// The editor's arrays and selection; they outlive the dialog.
struct gradient_editor_state {
    gradient_stop* stops = nullptr;       // 24 entries once allocated
    gradient_segment* segments = nullptr; // 24 entries once allocated
    int16_t count = 0;
    int16_t order = 0;
    int16_t selected_stop = -1, selected_segment = -1;
    bool all_linear = false;
    bool changed = false;
};
extern gradient_editor_state gradient_editor;

// Runs the editor on the current gradient: Done keeps the edits, Cancel reloads the gradient by its name.
void edit_gradient();
// The 0RGB colour of the editor's stops at a 16.16 position (0 .. 0x10000), the order applied; the plain
// form without the order.
uint32_t gradient_color_at(int32_t position);
uint32_t gradient_color_at_plain(int32_t position);
// The record's stops and segments into the arrays (false, error 11 reported, when they cannot be had),
// and back into the record (kind 3 and the count; made when missing), which marks the editor changed.
bool load_gradient_stops();
void store_gradient_stops();
// The arrays from the current record: 2 to 24 stops as they are, an older colour list of 2 to 24
// colours as evenly spaced stops, anything else the background colour at 0 and the current colour at 1.
// False when the arrays cannot be had.
bool init_gradient_editor();
// The colour controls changed the current colour while the editor is up: the selected stop takes it.
void gradient_stop_color_changed();
// a blended toward b through hue, saturation and lightness by fraction (16.16); direction 0 the hue
// rising, 1 falling.
uint32_t blend_hue(uint32_t a, uint32_t b, int32_t fraction, int16_t direction);
