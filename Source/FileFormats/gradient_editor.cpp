/*
 * Edits the stops of the current gradient in a modal dialog and evaluates their colours.
 * init_gradient_editor unpacks current_gradient.record into the shared gradient_editor arrays, the
 * mouse and key handlers change those arrays, and changed() packs them back, rebuilds the shared
 * ramp and redraws, in that order. The record is therefore already altered while the dialog is
 * open, and Cancel has to reload the gradient by name. Positions are 16.16 fractions from 0 to
 * 0x10000, and n stops enclose n - 1 segments, segment i lying between stops i and i + 1.
 */
#include "FileFormats/gradient_editor.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Color/color_blend.h"
#include "ColorManagement/gradient_record.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"

gradient_editor_state gradient_editor;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kStopBytes = 16, kSegmentBytes = 8;

// Yields 0 when the record is too short, so an empty record reads as count 0 and fails the tests
// for at least two stops.
int16_t record16(const std::vector<uint8_t>& r, size_t at) {
    int16_t v = 0;
    if (r.size() >= at + 2) std::memcpy(&v, r.data() + at, 2);
    return v;
}

// Does not check the length: the record must already reach at + 2 bytes, which is why
// store_gradient_stops resizes before calling it.
void put16(std::vector<uint8_t>& r, size_t at, int16_t v) {
    std::memcpy(r.data() + at, &v, 2);
}

// The order is the 16-bit value at byte 6; a value outside 0 to 5 counts as 0, which leaves
// positions as they are.
int16_t record_order() {
    const int16_t order = record16(current_gradient.record, 6);
    return order >= 0 && order <= 5 ? order : 0;
}

// Both arrays are allocated once at full capacity, so adding a stop never reallocates. If only one
// allocation succeeds it is kept, and the next call tries just the other.
bool ensure_arrays() {
    gradient_editor_state& e = gradient_editor;
    if (!e.stops) e.stops = new (std::nothrow) gradient_stop[kGradientMostStops]();
    if (!e.segments) e.segments = new (std::nothrow) gradient_segment[kGradientMostStops]();
    if (e.stops && e.segments) return true;
    report_error(message_out_of_memory);
    return false;
}

// Background colour at 0, current colour at 1, one linear RGB segment.
void default_two_stops() {
    // Needs the arrays from ensure_arrays. The selection is left alone, so callers reset it
    // themselves.
    gradient_editor_state& e = gradient_editor;
    e.count = 2;
    e.stops[0] = gradient_stop{0, 0, 0, secondary_color() & 0xFFFFFF, 0};
    e.stops[1] = gradient_stop{0, 0, kOne, primary_color() & 0xFFFFFF, 0};
    e.segments[0] = gradient_segment{kSegmentLinear, kSegmentRgb, 0x8000};
}

// Positions after the order: a position of the ramp's own ramp read mirrored, repeated or reversed.
int32_t apply_order(int32_t p, int16_t order) {
    // Doubling runs the ramp twice over the range. With p = 0xC000, d is 0x18000: order 1 gives
    // 0x20000 - 0x18000 = 0x8000 on the way back down, and order 2 gives 0x18000 - 0x10000 =
    // 0x8000 on the second run.
    const int32_t d = 2 * p;
    int32_t q = p;
    switch (order) {
    case 1: q = d < 0xFFFF ? d : 0x20000 - d; break;
    case 2: q = d < 0xFFFF ? d : d - 0x10000; break;
    case 3: q = 0xFFFF - p; break;
    case 4: q = 0xFFFF - (d < 0xFFFF ? d : 0x20000 - d); break;
    case 5: q = d < 0xFFFF ? 0xFFFF - d : 0x1FFFF - d; break;
    default: break;
    }
    // The reversing orders can fall one below zero: order 3 at p = 0x10000 gives 0xFFFF - 0x10000
    // = -1, which becomes 0.
    return std::clamp(q, 0, kOne);
}

} // namespace

// Blends in HSL with the hue travelling one chosen way round the circle: upwards for direction 0,
// downwards for direction 1. Equal hues stay put in both directions.
uint32_t blend_hue(uint32_t a, uint32_t b, int32_t fraction, int16_t direction) {
    // Each component on a 0..4095 scale, the hue a full turn of 4096.
    const uint32_t ha = rgb_to_hsl(a & 0xFFFFFF), hb = rgb_to_hsl(b & 0xFFFFFF);
    int32_t ca[3], cb[3];
    for (int k = 0; k < 3; ++k) {
        ca[k] = int32_t((ha >> (24 - 8 * k)) & 0xFF) * 16;
        cb[k] = int32_t((hb >> (24 - 8 * k)) & 0xFF) * 16;
    }
    // Moving the end hue by a full turn forces the direction. For direction 0 from 3840 to 256,
    // the end becomes 4352, so halfway is 4096, which wraps to 0; without the shift the blend
    // would run back through 2048.
    if (direction == 1 && ca[0] < cb[0]) cb[0] -= 4096;
    if (direction == 0 && cb[0] < ca[0]) cb[0] += 4096;
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        // The difference is scaled by 16 before the multiplication and back after it, keeping four
        // extra bits of precision.
        int32_t c = ca[k] + fixed_mul((cb[k] - ca[k]) * 16, fraction) / 16;
        // The hue wraps while the other two components clamp. The remainder is taken twice because
        // % keeps the sign in C++, and a downward blend can go below zero.
        c = k == 0 ? ((c % 4096) + 4096) % 4096 : std::clamp(c, 0, 4095);
        out |= uint32_t(c >> 4) << (24 - 8 * k);
    }
    return hsl_to_rgb(out) & 0xFFFFFF;
}

// Colour at p straight from the stops, without the record's order. Before the first stop and after
// the last, the end colours continue; with no stops the result is 0.
uint32_t gradient_color_at_plain(int32_t p) {
    const gradient_editor_state& e = gradient_editor;
    if (!e.stops || e.count < 1) return 0;
    const int n = e.count;
    int i = 0;
    // Of several stops at one position the last is taken. When the search ends before the last
    // stop, the next position is greater than p, so the division below never has a zero divisor.
    while (i < n - 1 && p >= e.stops[i + 1].position)
        ++i;
    const gradient_stop& s = e.stops[i];
    if (p <= s.position || i == n - 1) return s.color & 0xFFFFFF;
    const gradient_stop& next = e.stops[i + 1];
    // The fraction of the way through the segment: between 0x4000 and 0xC000, p = 0x6000 gives
    // 0x2000 / 0x8000, or 0x4000, a quarter.
    int32_t t = int32_t((int64_t(p - s.position) << 16) / (next.position - s.position));
    const gradient_segment& seg = e.segments[i];
    if (!(seg.flags & kSegmentLinear)) {
        const int32_t g = s.bias, h = next.bias;
        // A cubic from 0 to 1 whose slope is g at the start and h at the end. Both at 1.0 give the
        // straight line back; both at 0 give 3t² - 2t³, an ease in and out where a quarter becomes
        // about 0.156.
        t = fixed_mul(t, g + fixed_mul(t, fixed_mul(g + h - 2 * kOne, t) - 2 * g - h + 3 * kOne));
    }
    // Biases from a record may bend the curve outside 0 to 1, so t is limited at both ends before
    // blending.
    if (t > 0xFFFF) return next.color & 0xFFFFFF;
    t = std::max(t, 0);
    // Any mode other than the two hue modes falls through to the RGB blend.
    if (seg.mode == kSegmentHueUp || seg.mode == kSegmentHueDown)
        return blend_hue(s.color, next.color, t, seg.mode == kSegmentHueUp ? 0 : 1);
    return blend_rgb(s.color, next.color, uint32_t(t));
}

namespace {
// The shared ramp again from the record the editor's stops were stored in.
void rebuild_ramp() {
    current_gradient.changed = true;
    build_gradient_ramp();
}
} // namespace

uint32_t gradient_color_at(int32_t p) {
    // The order is applied only here. The dialog draws with gradient_color_at_plain, so the
    // colours it shows line up with the stop markers.
    return gradient_color_at_plain(apply_order(p, record_order()));
}

// False means only that memory ran out. A record with an unusable count or length returns true and
// leaves the previous stops in place; the record's kind is not checked, so that is up to the
// caller.
bool load_gradient_stops() {
    if (!ensure_arrays()) return false;
    gradient_editor_state& e = gradient_editor;
    const std::vector<uint8_t>& r = current_gradient.record;
    const int n = record16(r, 4);
    if (n < 2 || n > kGradientMostStops || r.size() < size_t(24 * n + 24)) return true;
    e.count = int16_t(n);
    std::memcpy(e.stops, r.data() + kGradientRecordHeader, size_t(n) * kStopBytes);
    std::memcpy(e.segments, r.data() + kGradientRecordHeader + n * kStopBytes, size_t(n - 1) * kSegmentBytes);
    return true;
}

// Needs at least two stops, else the record stays untouched. Stop and segment flags are copied as
// they are, selection marks included, which is why init_gradient_editor clears them on the way in.
void store_gradient_stops() {
    gradient_editor_state& e = gradient_editor;
    if (!e.stops || e.count < 2) return;
    std::vector<uint8_t>& r = current_gradient.record;
    const int n = e.count;
    // Only a record without a full header gets a fresh one, with spirality 1.0 at byte 12. An
    // existing header keeps its other fields, such as the order at byte 6.
    if (r.size() < size_t(kGradientRecordHeader)) {
        r.assign(kGradientRecordHeader, 0);
        const int32_t spirality = kOne;
        std::memcpy(r.data() + 12, &spirality, 4);
    }
    r.resize(size_t(24 * n + 24));
    put16(r, 0, kGradientStopRecord);
    put16(r, 4, int16_t(n));
    std::memcpy(r.data() + kGradientRecordHeader, e.stops, size_t(n) * kStopBytes);
    std::memcpy(r.data() + kGradientRecordHeader + n * kStopBytes, e.segments, size_t(n - 1) * kSegmentBytes);
    e.changed = true;
    current_gradient.changed = true;
}

// Prepares the arrays for editing with nothing selected. An empty record keeps the stops already
// in memory, or takes the default pair when there are fewer than two. Returns false only when the
// arrays cannot be allocated.
bool init_gradient_editor() {
    gradient_editor_state& e = gradient_editor;
    e.changed = true;
    if (!ensure_arrays()) return false;
    e.selected_stop = e.selected_segment = -1;
    const std::vector<uint8_t>& r = current_gradient.record;
    if (!r.empty()) {
        // 2 to 24 stops or colours are taken; any other count (the two current colours among them) and
        // a record too short for its count give the default stops, never a stop list that cannot be
        // evaluated.
        const int16_t kind = record16(r, 0), n = record16(r, 4);
        const bool counted = n >= 2 && n <= kGradientMostStops;
        if (kind == kGradientStopRecord && counted && r.size() >= size_t(24 * n + 24)) {
            load_gradient_stops();
        } else if (kind != kGradientStopRecord && counted && r.size() >= size_t(kGradientRecordHeader + 4 * n)) {
            // A plain colour list becomes evenly spaced stops: three colours land at 0, 0x8000 and
            // 0x10000. Dividing by n - 1 puts the last exactly at the end.
            e.count = n;
            for (int i = 0; i < n; ++i) {
                uint32_t colour = 0;
                std::memcpy(&colour, r.data() + kGradientRecordHeader + 4 * i, 4);
                e.stops[i] = gradient_stop{0, 0, int32_t((int64_t(i) * kOne) / (n - 1)), colour & 0xFFFFFF, 0};
                if (i < n - 1) e.segments[i] = gradient_segment{kSegmentLinear, kSegmentRgb, 0x8000};
            }
        } else {
            default_two_stops();
        }
    }
    if (e.count < 2) default_two_stops();
    for (int i = 0; i < e.count; ++i)
        e.stops[i].flags = 0;
    for (int i = 0; i + 1 < e.count; ++i)
        e.segments[i].flags &= uint16_t(~kSegmentSelected);
    // The first segment alone decides the state of the check box.
    e.all_linear = (e.segments[0].flags & kSegmentLinear) != 0;
    return true;
}

// ---- The dialog ----------------------------------------------------------------------------------------

namespace {

constexpr int16_t kDone = 1, kCancel = 2, kRampItem = 3, kBiasItem = 4, kModeLabel = 5, kModeItem = 6,
                  kLinearItem = 7;
constexpr int16_t kSliderTitles = 2, kBiasTitle = 100, kTitleFont = 3, kValueFont = 4, kTextSize = 9;
constexpr int16_t kGradPreview = 208, kLinearGrad = 141, kFillPreview = 139;
constexpr uint32_t kBackdrop = 0xB0B0B0, kSelectedFill = 0x606060;

// State of one open dialog, living on the stack of edit_gradient. Both rectangles are in the
// dialog's local coordinates. seen_color is the current colour the dialog last took note of; a
// difference from primary_color() tells the event loop that the colour was changed.
struct editor_dialog {
    WindowPtr dialog = nullptr;
    Rect item{}; // the ramp area
    Rect ramp{}; // the ramp itself inside it
    custom_slider* slider = nullptr;
    int32_t slider_value = 0;
    bool slider_shown = false;
    uint32_t seen_color = 0;
};
// The draw procedures receive only a window and an item number, so they find their state through
// this pointer. It is null when no editor is open.
editor_dialog* g_editor = nullptr;

// One less than the width, so that the last pixel column stands for exactly 0x10000: a ramp 101
// pixels wide has span 100. At least 1, because other functions divide by it.
int32_t ramp_span(const editor_dialog& d) {
    return std::max(1, d.ramp.right - d.ramp.left - 1);
}

// Rounds to the nearest column; position_at is the inverse.
int16_t marker_x(const editor_dialog& d, int32_t position) {
    return int16_t(d.ramp.left + int32_t((int64_t(position) * ramp_span(d) + 0x8000) >> 16));
}

// right and bottom are exclusive. The box is clipped to the buffer, so markers near an edge may
// reach past it.
void fill_box(std::vector<uint32_t>& px, int w, int h, int left, int top, int right, int bottom, uint32_t c) {
    for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
        for (int x = std::max(left, 0); x < std::min(right, w); ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = c;
}

// A 7 x 7 bevelled marker at x (item coordinates) from row top.
void draw_marker(std::vector<uint32_t>& px, int w, int h, int x, int top, bool selected) {
    // The box covers x - 3 to x + 3, the same area press_in_ramp tests; change both together. Each
    // fill covers part of the one before, so their order makes the bevel.
    const int l = x - 3, r = x + 4, t = top, b = top + 7;
    fill_box(px, w, h, l, t, r, b, 0);
    fill_box(px, w, h, l, t, r - 1, b - 1, 0xFFFFFF);
    fill_box(px, w, h, l + 1, t + 1, r - 1, b - 1, 0x434343);
    fill_box(px, w, h, l + 1, t + 1, r - 2, b - 2, 0xD2D2D2);
    fill_box(px, w, h, l + 2, t + 2, r - 2, b - 2, selected ? kSelectedFill : kBackdrop);
}

void draw_editor(editor_dialog& d) {
    const gradient_editor_state& e = gradient_editor;
    const int w = d.item.right - d.item.left, h = d.item.bottom - d.item.top;
    if (w <= 0 || h <= 0) return;
    // The whole item is composed in memory in item coordinates, hence the subtraction of ox and
    // oy, and then copied to the window at once.
    std::vector<uint32_t> px(size_t(w) * size_t(h), kBackdrop);
    const int ox = d.item.left, oy = d.item.top;
    for (int x = d.ramp.left; x < d.ramp.right; ++x) {
        const uint32_t c = gradient_color_at_plain(int32_t((int64_t(x - d.ramp.left) << 16) / ramp_span(d)));
        fill_box(px, w, h, x - ox, d.ramp.top - oy, x - ox + 1, d.ramp.bottom - oy, c);
    }
    for (int i = 0; i < e.count; ++i)
        draw_marker(px, w, h, marker_x(d, e.stops[i].position) - ox, d.ramp.bottom - 4 - oy, e.stops[i].flags & 1);
    for (int i = 0; i + 1 < e.count; ++i) {
        // A segment's marker sits halfway between its two stops, whatever the marker field of the
        // segment holds.
        const int32_t middle = e.stops[i].position + (e.stops[i + 1].position - e.stops[i].position) / 2;
        draw_marker(px, w, h, marker_x(d, middle) - ox, d.ramp.top - 14 - oy,
                    e.segments[i].flags & kSegmentSelected);
    }
    saved_port keep;
    set_port(d.dialog);
    const uint32_t fore = get_fore_color24(), back = get_back_color24();
    set_fore_color24(0x000000);
    set_back_color24(0xFFFFFF);
    copy_pixels_to_port(px.data(), int16_t(h), int16_t(w), d.item.left, d.item.top);
    set_fore_color24(fore);
    set_back_color24(back);
    redraw_element(kGradPreview, false);
    redraw_element(kLinearGrad, false);
    redraw_element(kFillPreview, false);
}

void draw_ramp_item(WindowPtr dialog, int16_t) {
    if (g_editor && g_editor->dialog == dialog) draw_editor(*g_editor);
}

void draw_bias_item(WindowPtr dialog, int16_t) {
    if (!g_editor || g_editor->dialog != dialog || !g_editor->slider || !g_editor->slider_shown) return;
    saved_port keep;
    set_port(dialog);
    sync_slider(g_editor->slider);
}

// To be called after each edit of stops or segments. The ramp is built from the record, so storing
// has to come first.
void changed(editor_dialog& d) {
    store_gradient_stops();
    rebuild_ramp();
    draw_editor(d);
}

void show_slider(editor_dialog& d, bool on) {
    d.slider_shown = on;
    if (on) {
        show_dialog_item(d.dialog, kBiasItem);
        const gradient_editor_state& e = gradient_editor;
        saved_port keep;
        set_port(d.dialog);
        // The slider runs against the bias: 3.0 shows as 0, 1.0 as 0xAAAA and 0 as 0x10000. The
        // event loop does the reverse after tracking.
        if (d.slider && e.selected_stop >= 0)
            set_slider_value(d.slider, (3 * kOne - e.stops[e.selected_stop].bias) / 3);
    } else {
        hide_dialog_item(d.dialog, kBiasItem);
    }
}

void show_mode(editor_dialog& d, bool on) {
    if (on) {
        show_dialog_item(d.dialog, kModeLabel);
        show_dialog_item(d.dialog, kModeItem);
    } else {
        hide_dialog_item(d.dialog, kModeLabel);
        hide_dialog_item(d.dialog, kModeItem);
    }
}

// Bit 0 of a stop's flags marks it as selected. The flags drive the drawing and the two indexes
// drive the editing, so they are reset together.
void clear_selection() {
    gradient_editor_state& e = gradient_editor;
    for (int i = 0; i < e.count; ++i)
        e.stops[i].flags &= uint16_t(~1u);
    for (int i = 0; i + 1 < e.count; ++i)
        e.segments[i].flags &= uint16_t(~kSegmentSelected);
    e.selected_stop = e.selected_segment = -1;
}

// s must be a valid index. The stop's colour also becomes the current colour, so that picking a
// new one edits this stop.
void select_stop(editor_dialog& d, int s) {
    gradient_editor_state& e = gradient_editor;
    clear_selection();
    e.selected_stop = int16_t(s);
    e.stops[s].flags |= 1;
    show_mode(d, false);
    show_slider(d, !e.all_linear);
    set_primary_and_secondary_colors(e.stops[s].color & 0xFFFFFF, secondary_color());
    // Taken after the colour is set, so the event loop does not mistake the selection for a colour
    // change by the user.
    d.seen_color = primary_color();
}

void select_segment(editor_dialog& d, int s) {
    gradient_editor_state& e = gradient_editor;
    clear_selection();
    e.selected_segment = int16_t(s);
    e.segments[s].flags |= kSegmentSelected;
    // Limited to the popup's entries 1 to 3; the stored mode itself is not altered.
    set_dialog_popup_value(d.dialog, kModeItem, int16_t(std::clamp<int>(e.segments[s].mode, 1, 3)));
    show_mode(d, true);
    show_slider(d, false);
}

// Puts stop s (not the first or last) at q, swapping it past neighbours it passes; its new index.
int move_stop(int s, int32_t q) {
    // Only the stops trade places; segments stay with their gaps. With stops at 0, 0.3, 0.6 and 1,
    // moving stop 1 to 0.8 swaps it with stop 2 and returns 2. Callers must go on with the
    // returned index, as the old one now names another stop.
    gradient_editor_state& e = gradient_editor;
    e.stops[s].position = std::clamp(q, 0, kOne);
    // The loop bounds keep index 0 and the last index out of the swaps.
    while (s > 1 && e.stops[s].position < e.stops[s - 1].position) {
        std::swap(e.stops[s], e.stops[s - 1]);
        --s;
    }
    while (s < e.count - 2 && e.stops[s].position > e.stops[s + 1].position) {
        std::swap(e.stops[s], e.stops[s + 1]);
        ++s;
    }
    // The first and the last stay in place: the stop never passes them.
    e.stops[s].position = std::clamp(e.stops[s].position, e.stops[0].position, e.stops[e.count - 1].position);
    e.selected_stop = int16_t(s);
    return s;
}

int32_t position_at(const editor_dialog& d, int16_t h) {
    // A mouse beyond either side of the ramp gives the nearest end.
    return std::clamp(int32_t((int64_t(h - d.ramp.left) << 16) / ramp_span(d)), 0, kOne);
}

void drag_stop(editor_dialog& d, int s) {
    saved_port keep;
    set_port(d.dialog);
    while (is_mouse_still_down()) {
        Point m{};
        get_mouse(&m);
        const int32_t q = position_at(d, m.h);
        // Stores and redraws only when the mouse asks for a position other than the stop's own.
        if (q != gradient_editor.stops[s].position) {
            s = move_stop(s, q);
            changed(d);
        }
    }
}

void remove_stop(editor_dialog& d, int s) {
    gradient_editor_state& e = gradient_editor;
    // Refuses both end stops and the -1 of no selection, so at least two stops remain.
    if (s <= 0 || s >= e.count - 1) return;
    std::copy(e.stops + s + 1, e.stops + e.count, e.stops + s);
    // The segment to the right of the stop goes with it, and the one to the left then stretches to
    // the next stop. Removing stop 1 of four leaves the former segments 0 and 2.
    std::copy(e.segments + s + 1, e.segments + e.count - 1, e.segments + s);
    --e.count;
    clear_selection();
    show_slider(d, false);
    changed(d);
}

// Stop markers are tested first, then segment markers, and last the ramp, where a press adds a
// stop. local is in dialog coordinates.
void press_in_ramp(editor_dialog& d, Point local, uint16_t modifiers) {
    gradient_editor_state& e = gradient_editor;
    const int n = e.count;
    // Stops piled on the first: the last of the pile is the one a press picks.
    int first_tested = 0;
    for (int i = 1; i < n; ++i)
        if (e.stops[i].position - e.stops[0].position <= 6) first_tested = i;
    // If the pile reaches the last stop, testing starts from the first again, so that the others
    // can still be picked.
    if (first_tested == n - 1 && n > 1) first_tested = 0;
    for (int i = first_tested; i < n; ++i) {
        const int x = marker_x(d, e.stops[i].position);
        if (local.h >= x - 3 && local.h < x + 4 && local.v >= d.ramp.bottom - 4 && local.v < d.ramp.bottom + 3) {
            select_stop(d, i);
            draw_editor(d);
            // The two end stops can be selected but not dragged.
            if (i != 0 && i != n - 1) drag_stop(d, i);
            return;
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        const int x = marker_x(d, e.stops[i].position + (e.stops[i + 1].position - e.stops[i].position) / 2);
        if (local.h >= x - 3 && local.h < x + 4 && local.v >= d.ramp.top - 14 && local.v < d.ramp.top - 7) {
            select_segment(d, i);
            draw_editor(d);
            return;
        }
    }
    if (local.h < d.ramp.left || local.h >= d.ramp.right || local.v < d.ramp.top || local.v >= d.ramp.bottom) return;
    const int32_t q = position_at(d, local.h);
    // The very ends already belong to the end stops, and a full array has no room for one more.
    if (q <= 0 || q >= kOne || n >= kGradientMostStops) return;
    int i = 0;
    while (i < n - 2 && q >= e.stops[i + 1].position)
        ++i;
    // The ramp's own colour at that spot is used unless the option key asks for the current
    // colour.
    const uint32_t colour = (modifiers & option_key) ? primary_color() & 0xFFFFFF : gradient_color_at_plain(q);
    // Copied from the back because the ranges overlap while moving up one place. With three stops
    // and a press in segment 1, the last stop moves from index 2 to 3 and the new one takes 2.
    std::copy_backward(e.stops + i + 1, e.stops + n, e.stops + n + 1);
    std::copy_backward(e.segments + i + 1, e.segments + n - 1, e.segments + n);
    e.stops[i + 1] = gradient_stop{0, 0, q, colour, 0};
    // Both halves keep the mode and linear flag of the segment that was split; the selection mark
    // is not carried over.
    e.segments[i + 1] = gradient_segment{uint16_t(e.segments[i].flags & kSegmentLinear), e.segments[i].mode, 0x8000};
    e.segments[i].marker = 0x8000;
    ++e.count;
    // Selected before changed() draws, so the new marker appears selected at once; the same press
    // can then go on to drag it.
    select_stop(d, i + 1);
    changed(d);
    drag_stop(d, i + 1);
}

// Home, End, Tab, Backspace or Delete and the left and right arrows; false for every other key.
bool take_key(editor_dialog& d, const event_record& event) {
    gradient_editor_state& e = gradient_editor;
    const uint8_t ch = uint8_t(event.message & 0xFF);
    const int n = e.count, s = e.selected_stop;
    switch (ch) {
    case 0x01: select_stop(d, 0); break;
    case 0x04: select_stop(d, n - 1); break;
    // Tab goes round: from the last stop, or with none selected, it returns to the first.
    case 0x09: select_stop(d, s < 0 || s >= n - 1 ? 0 : s + 1); break;
    case 0x08:
    // No redraw is needed here, as remove_stop redraws when it removes something.
    case 0x7F: remove_stop(d, s); return true;
    case 0x1C:
    case 0x1D:
        if (s <= 0 || s >= n - 1) return true;
        // One step is one pixel of the ramp: with span 200 it is 65536 / 200 = 327. The key is
        // used up even when the stop cannot move.
        move_stop(s, e.stops[s].position + (ch == 0x1C ? -1 : 1) * (kOne / ramp_span(d)));
        changed(d);
        return true;
    default: return false;
    }
    draw_editor(d);
    return true;
}

void release(editor_dialog& d) {
    // The slider is unlinked and freed before the dialog it was made for is closed.
    if (d.slider) list_remove_and_free(as_node(d.slider));
    d.slider = nullptr;
    close_dialog(d.dialog);
    set_modal_menu_state(false);
}

} // namespace

// Gives the selected stop the current colour. Does nothing unless the editor is open with a stop
// selected.
void gradient_stop_color_changed() {
    gradient_editor_state& e = gradient_editor;
    if (!g_editor || e.selected_stop < 0) return;
    e.stops[e.selected_stop].color = primary_color() & 0xFFFFFF;
    g_editor->seen_color = primary_color();
    changed(*g_editor);
}

void edit_gradient() {
    if (!init_gradient_editor()) return;
    // Puts a colour list or an unusable record into stop form before the dialog opens, so record,
    // ramp and arrays agree from the start.
    store_gradient_stops();
    rebuild_ramp();
    // The window pointer -1 asks for a place in front of the other windows.
    WindowPtr dialog = open_centered_dialog(kGradientEditorDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return;
    editor_dialog d;
    d.dialog = dialog;
    d.item = dialog_item_box(dialog, kRampItem);
    // The margins leave room for the markers: segment markers start 14 pixels above the ramp, stop
    // markers reach 3 below it, and both extend 3 to either side.
    d.ramp = Rect{int16_t(d.item.top + 16), int16_t(d.item.left + 6), int16_t(d.item.bottom - 10),
                  int16_t(d.item.right - 6)};
    editor_dialog* outer = g_editor;
    g_editor = &d;
    set_dialog_item(dialog, kRampItem, user_item, draw_ramp_item, nullptr);
    set_dialog_item(dialog, kBiasItem, user_item, draw_bias_item, nullptr);

    Str255 title{};
    get_indexed_pstring(title, kSliderTitles, kBiasTitle);
    static const unsigned char kWidest[] = "\x05"
                                           "99.00";
    Rect r = dialog_item_box(dialog, kBiasItem);
    // The slider's box gives up the width of its title on the left and of the widest value on the
    // right.
    r.left = int16_t(r.left + measure_text_in_font(title, kTitleFont, kTextSize));
    r.right = int16_t(r.right - measure_text_in_font(kWidest, kValueFont, kTextSize));
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    d.slider = new_slider(&r, 0, kOne, &d.slider_value, dialog, nullptr, text.c_str(), format_slider_percent, 256,
                          true);
    if (!d.slider) {
        // release() is not used here because the modal menu state has not been switched on yet.
        g_editor = outer;
        close_dialog(dialog);
        return;
    }
    gradient_editor_state& e = gradient_editor;
    set_dialog_item_checked(dialog, kLinearItem, e.all_linear);
    show_slider(d, false);
    show_mode(d, false);
    set_modal_menu_state(true);
    d.seen_color = primary_color();
    const dialog_event_look keys = [&d](event_record* event, int16_t* item) {
        if (event->kind != key_down_event && event->kind != auto_key_event) return false;
        *item = 0;
        return take_key(d, *event);
    };
    show_modal_dialog(dialog);
    bool done = false;
    while (true) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event, keys);
        if (step == dialog_step::end) break;
        // Checked after each step that does not end the dialog, before its item is handled, so a
        // new colour reaches the stop that was selected when it was picked.
        if (primary_color() != d.seen_color) gradient_stop_color_changed();
        if (step == dialog_step::other) continue;
        if (item == kDone) {
            done = true;
            break;
        }
        if (item == kCancel) break;
        if (item == kRampItem && event.kind == mouse_down_event) {
            saved_port keep;
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            press_in_ramp(d, local, event.modifiers);
        } else if (item == kBiasItem && event.kind == mouse_down_event && d.slider_shown && e.selected_stop >= 0 &&
                   !e.all_linear) {
            saved_port keep;
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            // Packs v into the upper and h into the lower half; the 16-bit casts keep the sign of
            // a negative h out of v.
            if (!point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), d.slider)) continue;
            track_slider(d.slider, local);
            // Reverses the mapping in show_slider: a value of 0x8000 gives a bias of 1.5.
            e.stops[e.selected_stop].bias = std::clamp(3 * kOne - 3 * d.slider_value, 0, 3 * kOne);
            changed(d);
        } else if (item == kModeItem && e.selected_segment >= 0) {
            e.segments[e.selected_segment].mode = uint16_t(std::clamp<int>(get_dialog_popup_value(dialog, kModeItem), 1, 3));
            changed(d);
        } else if (item == kLinearItem) {
            e.all_linear = !e.all_linear;
            // Linear is switched for the whole gradient, with the other segment flags preserved.
            for (int i = 0; i + 1 < e.count; ++i)
                e.segments[i].flags = uint16_t(e.all_linear ? e.segments[i].flags | kSegmentLinear
                                                            : e.segments[i].flags & ~kSegmentLinear);
            set_dialog_item_checked(dialog, kLinearItem, e.all_linear);
            show_slider(d, e.selected_stop >= 0 && !e.all_linear);
            changed(d);
        }
    }
    if (done) store_gradient_stops();
    release(d);
    // d goes away on return, so the global must stop pointing at it.
    g_editor = outer;
    if (!done) {
        // Edits were stored in the record as they were made, so leaving without Done reads the
        // gradient again by name and then refreshes stops, ramp and previews.
        reload_current_gradient(current_gradient.name);
        // The shared ramp follows the reloaded record again.
        if (init_gradient_editor()) rebuild_ramp();
        redraw_element(kGradPreview, false);
        redraw_element(kLinearGrad, false);
        redraw_element(kFillPreview, false);
    }
}
