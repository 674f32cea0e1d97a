/*
 * Stretches the tones between a black and a white point over the full 0 to 255 range, bent by a
 * gamma, on colours, a layer's transparency or a mask. A histogram of the target proposes the
 * points, the dialog lets the user move them, and build_equalize_curve turns them into a table.
 * The same table goes into channel_luts for both the live preview and apply_equalize, so the
 * tables must be reset to identity after either use. Script tokens carry the same parameters and
 * reach apply_equalize through the effect runner without the dialog. The dialog's callbacks share
 * their state through g_dialog, which is valid only while equalize_dialog_run is active.
 */
#include "PixelPasses/equalize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/number_text.h"
#include "Base/ring_list.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/progress_display.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "WetMedia/wet_layer_creation.h"

equalize_params equalize_settings;
// The gamma slider's value from 0 to 0x10000, with 0x8000 as the neutral middle. It lives outside
// the parameters, which store the thumb's position and track length instead, and Cancel puts the
// former value back.
int32_t equalize_gamma_slider_value = 0x8000;
// Counts per level from the latest histogram run. The dialog draws from here, so a cancelled
// dialog or a stopped count has to restore the former contents.
std::array<uint32_t, 256> equalize_histogram{};

namespace {

constexpr uint16_t kEqualizeOpcode = 50;
constexpr int16_t kEqualizeDialog = 67;
constexpr int16_t kEqualizeCatalogueEntry = 83, kEqualizeNamedCommand = 126;
constexpr int16_t kHistogramItem = 3, kGammaItem = 4, kBlackText = 5, kWhiteText = 6, kEntireImageItem = 7;
constexpr int16_t kApplyTitle = 166, kHistogramTitle = 167;
constexpr int16_t kSliderTitles = 2, kGammaTitle = 34;
constexpr int16_t kFlagName = 109, kBlackName = 110, kWhiteName = 111, kGammaName = 112,
                  kGammaWidthName = 113;
// The full token carries five 16-bit fields, 10 bytes after the header; the short one lacks the
// gamma width and carries 8.
constexpr int32_t kFullTokenLength = kScriptTokenHeaderSize + 10,
                  kShortTokenLength = kScriptTokenHeaderSize + 8;
constexpr int16_t kMarkerStrip = 9; // the pointers' strip under the histogram
constexpr int16_t kMarkerCursor = 2;
constexpr int32_t kSliderHalf = 0x8000, kSliderFull = 0x10000;

// The order here is the order of the token's bytes. The flag has to stay first, because
// kLineFields skips one entry to leave it out, and gamma_width has to stay last, because a short
// token is read by dropping the final entry.
constexpr effect_field kEqualizeFields[] = {
    {.keyword = "entire_image",
     .kind = field_kind::flag,
     .storage = field_storage::i16,
     .offset = offsetof(equalize_params, entire_image),
     .script_low = 0,
     .script_high = 1,
     .name_item = kFlagName},
    {.keyword = "black_point",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(equalize_params, black_point),
     .script_low = 0,
     .script_high = 255,
     .name_item = kBlackName},
    {.keyword = "white_point",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(equalize_params, white_point),
     .script_low = 0,
     .script_high = 255,
     .name_item = kWhiteName,
     .initial = 255},
    {.keyword = "gamma",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(equalize_params, gamma),
     .script_low = 0,
     .script_high = 300,
     .name_item = kGammaName},
    {.keyword = "gamma_width",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(equalize_params, gamma_width),
     .script_low = 50,
     .script_high = 300,
     .name_item = kGammaWidthName,
     .initial = 178},
};
// The fields a text line gives after the name, in order (the flag is a keyword at its end).
constexpr std::span<const effect_field> kLineFields{kEqualizeFields + 1, std::size(kEqualizeFields) - 1};

equalize_params& equalize_params_of(void* p) {
    return *static_cast<equalize_params*>(p);
}

// How the run that is under way was asked for: a Last Effect run keeps the points it had.
effect_run g_run_kind = effect_run::menu;

// What equalize changes: the current mask, the layer's transparency, or colours.
struct equalize_target {
    canvas* doc = nullptr;
    picture* pic = nullptr; // the canvas or the current pixel layer
    bool layer = false;
    channel_entry* mask = nullptr; // a mask being edited
    bool transparency = false;
    operation_area_flags flags{};
    Rect area{}; // the target's coordinates
};

// Gives the current channel only when it is of a mask kind and really holds a mask, so callers may
// use entry->mask without another test. Null means that colours or transparency are the target.
channel_entry* edited_mask(canvas* c) {
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    return entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr ? entry : nullptr;
}

// The target as the document now stands; false for a group or a layer of another kind.
bool find_target(canvas* c, bool entire, equalize_target* t) {
    *t = equalize_target{};
    t->doc = c;
    // Called before the rectangles are read: op_rect and op_rect_layer are taken from the canvas
    // further down and have to belong to its present state.
    t->flags = compute_operation_area(c, false);
    t->mask = edited_mask(c);
    picture* layer = c->current_layer;
    if (layer != nullptr && t->flags.layer_is_target) {
        // Only a pixel layer can be changed in place. equalize_ready commits other kinds
        // beforehand, so a run that came through it finds a pixel layer here.
        if (layer->kind != picture_kind_pixel) return false;
        const auto* entry = static_cast<const channel_entry*>(c->current_channel);
        t->transparency = entry != nullptr && entry->kind == channel_transparency;
        t->pic = layer;
        t->layer = true;
        // A layer's area is in the layer's own coordinates and the entire flag has no say in it;
        // only the canvas branch below widens to the whole picture.
        t->area = c->op_rect_layer;
        return true;
    }
    t->pic = c;
    t->area = entire ? Rect{0, 0, c->height, c->width} : c->op_rect;
    return true;
}

int32_t area_width(const Rect& r) {
    return r.right - r.left;
}
int32_t area_height(const Rect& r) {
    return r.bottom - r.top;
}

// The mask plane's place of a target pixel.
struct mask_place {
    IPictureDatabase* db = nullptr;
    int16_t dv = 0, dh = 0;
};
// Works out what to add to a target row or column to reach the same spot in the mask's plane. A
// layer's origin counts, the canvas's is taken as zero. For a layer with origin_v 100 and a mask
// with origin_v 40, dv is 60, so row 5 of the layer is row 65 of the mask. Without a mask db stays
// null, which callers use as the sign to read colours.
mask_place place_of_mask(const equalize_target& t) {
    mask_place m;
    if (t.mask == nullptr) return m;
    m.db = slot_database(t.mask->mask->plane);
    const int16_t ov = t.layer ? t.pic->origin_v : int16_t(0), oh = t.layer ? t.pic->origin_h : int16_t(0);
    m.dv = int16_t(ov - t.mask->mask->origin_v);
    m.dh = int16_t(oh - t.mask->mask->origin_h);
    return m;
}

// Progress as a 16-bit fraction: row 50 of 100 gives 32768. The cap matters when done equals of,
// where 65536 would wrap to 0, and an empty job gives 0 instead of dividing by it.
uint16_t progress_at(int32_t done, int32_t of) {
    return uint16_t(std::min<int64_t>(of > 0 ? int64_t(done) * 65536 / of : 0, 0xFFFF));
}

// The darkest and brightest 1% of the counts; a point never reached keeps its value.
void find_points(equalize_params* p) {
    uint64_t total = 0;
    for (uint32_t n : equalize_histogram)
        total += n;
    // The sum must exceed this limit, not just reach it. With 1000 pixels the limit is 10, so the
    // eleventh pixel from each end decides; below 100 pixels the limit is 0 and the first level in
    // use is taken.
    const uint64_t limit = total / 100;
    uint64_t sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += equalize_histogram[size_t(i)];
        if (sum > limit) {
            p->black_point = int16_t(i);
            break;
        }
    }
    sum = 0;
    for (int i = 255; i >= 0; --i) {
        sum += equalize_histogram[size_t(i)];
        if (sum > limit) {
            p->white_point = int16_t(i);
            break;
        }
    }
    // A picture of a single level puts both points on it, which leaves no range to stretch. Level
    // 128 alone becomes 127 and 128; level 0 cannot go lower, so white moves to 1 instead.
    if (p->black_point == p->white_point) {
        if (p->black_point > 0)
            --p->black_point;
        else
            ++p->white_point;
    }
    // From here on black lies below white, which check_equalize demands and drag_marker relies on.
    // Points that still break the rule fall back to the full range.
    if (p->black_point >= p->white_point) {
        p->black_point = 0;
        p->white_point = 255;
    }
}

// Builds the curve once and copies it to the other tables, so whichever table a pixel byte is
// looked up in, it gets the same mapping. The tables are shared with the document window, hence
// every caller has to see to a reset afterwards.
void curve_into_tables(const equalize_params& p) {
    build_equalize_curve(channel_luts.red, p);
    std::copy(std::begin(channel_luts.red), std::end(channel_luts.red), channel_luts.green);
    std::copy(std::begin(channel_luts.red), std::end(channel_luts.red), channel_luts.blue);
    std::copy(std::begin(channel_luts.red), std::end(channel_luts.red), channel_luts.top);
}

// Played or given values held to the compile ranges; points that no range mends are refused.
bool check_equalize(void* p) {
    // Each value is clamped on its own before the points are compared, so two values out of range
    // can meet: black 300 and white 400 both become 255 and are refused.
    equalize_params& e = equalize_params_of(p);
    e.entire_image = e.entire_image != 0 ? 1 : 0;
    e.black_point = std::clamp<int16_t>(e.black_point, 0, 255);
    e.white_point = std::clamp<int16_t>(e.white_point, 0, 255);
    e.gamma = std::clamp<int16_t>(e.gamma, 0, 300);
    e.gamma_width = std::clamp<int16_t>(e.gamma_width, 50, 300);
    return e.black_point < e.white_point;
}

void gather_equalize(void* p) {
    equalize_params_of(p) = equalize_settings;
}

void keep_equalize(const void* p) {
    equalize_settings = *static_cast<const equalize_params*>(p);
}

void record_equalize(const void* p) {
    record_equalize_token(*static_cast<const equalize_params*>(p));
}

// A layer of another kind is committed first (asked about from the menu, unasked from a script); a group
// takes no curve.
bool equalize_ready(effect_run how) {
    // Kept here because equalize_dialog_run receives only the parameters and has to know whether
    // this is a Last Effect run.
    g_run_kind = how;
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, false);
    picture* layer = c->current_layer;
    // Work on the canvas itself and on a pixel layer needs no preparation; anything below this
    // line concerns a layer that holds something other than pixels.
    if (layer == nullptr || !flags.layer_is_target || layer->kind == picture_kind_pixel) return true;
    if (layer->kind == picture_kind_group) return false;
    if (!(how == effect_run::script ? commit_layers(layer) : confirm_commit_layer(layer))) return false;
    // The layer is read again from the canvas, as the pointer taken above describes the state
    // before the commit.
    return c->current_layer != nullptr && c->current_layer->kind == picture_kind_pixel;
}

bool equalize_apply(const void* p, effect_run) {
    return apply_equalize(*static_cast<const equalize_params*>(p));
}

// ---- the dialog ----

// The dialog's own parts beside what the bound dialog keeps: the gamma slider (its value is not a token
// field: the token keeps the thumb's place and the track's length), the histogram's markers and the
// document's selection byte, which Entire Image sets aside while it is checked.
struct equalize_dialog_state {
    WindowPtr dialog = nullptr;
    equalize_params* params = nullptr;
    equalize_target target{};
    // Null when the slider could not be made. The dialog still works then, so every use of the
    // pointer is tested first.
    custom_slider* slider = nullptr;
    // No level is -1, so the first drawing of the markers finds a difference and writes both
    // texts.
    int32_t shown_black = -1, shown_white = -1;
    bool whole = false;  // the area is the whole canvas
    bool repeat = false; // a Last Effect run: its gamma stays until the slider moves
    // The parameters as they came in, before the histogram replaced the points; a repeated run
    // takes its gamma and width from here to place the thumb.
    equalize_params before{};
    int32_t opened_at = 0; // the slider's value as the dialog opened
    uint8_t selection_active = 0;
};
equalize_dialog_state g_dialog;

Rect histogram_box() {
    return dialog_item_box(g_dialog.dialog, kHistogramItem);
}

// Draws one column for each level, scaled so that the largest count fills the room left. With 95
// pixels of room and a largest count of 1000, a count of 500 gives 47 pixels and one of 10 gives
// none. The frame stops short of the item's bottom to leave the pointers their strip.
void draw_equalize_histogram(const Rect& box) {
    Rect frame = box;
    frame.bottom = int16_t(frame.bottom - (kMarkerStrip - 1));
    set_back_color24(0xFFFFFF);
    erase_rect(&frame);
    set_fore_color24(0);
    frame_rect(&frame);
    Rect inner = frame;
    inset_rect(&inner, 1, 1);
    const uint32_t largest = *std::max_element(equalize_histogram.begin(), equalize_histogram.end());
    const int32_t room = area_height(inner) - 5;
    // Also guards the division below: all counts are zero when the area was empty.
    if (largest == 0 || room <= 0) return;
    for (int i = 0; i < 256 && inner.left + i < inner.right; ++i) {
        const int32_t length = int32_t(int64_t(equalize_histogram[size_t(i)]) * room / largest);
        if (length < 1) continue;
        const auto x = int16_t(inner.left + i);
        move_to(x, int16_t(inner.bottom - 1));
        line_to(x, int16_t(inner.bottom - length));
    }
}

// A stepped pointer under level's column, painted black or white with a black outline.
void draw_pointer(const Rect& box, int16_t level, bool white) {
    // The extra 1 is the frame's left line, so the pointer's tip stands exactly under the column
    // that the histogram draws for the same level.
    const auto x = int16_t(box.left + level + 1), y = int16_t(box.bottom - kMarkerStrip);
    // Three stacked blocks, 1, 3 and 5 pixels wide and 8 rows high together, form the arrow. Each
    // Rect lists top, left, bottom, right. At level 0 the widest block begins at box.left - 1,
    // which is why the strip reaches a pixel past the item.
    const Rect steps[] = {{y, x, int16_t(y + 2), int16_t(x + 1)},
                          {int16_t(y + 2), int16_t(x - 1), int16_t(y + 5), int16_t(x + 2)},
                          {int16_t(y + 5), int16_t(x - 2), int16_t(y + 8), int16_t(x + 3)}};
    set_fore_color24(white ? 0xFFFFFF : 0);
    for (const Rect& r : steps)
        paint_rect(&r);
    if (!white) return;
    set_fore_color24(0);
    const int16_t outline[][2] = {{x, y},
                                  {int16_t(x + 1), y},
                                  {int16_t(x + 1), int16_t(y + 2)},
                                  {int16_t(x + 2), int16_t(y + 2)},
                                  {int16_t(x + 2), int16_t(y + 5)},
                                  {int16_t(x + 3), int16_t(y + 5)},
                                  {int16_t(x + 3), int16_t(y + 8)},
                                  {int16_t(x - 2), int16_t(y + 8)},
                                  {int16_t(x - 2), int16_t(y + 5)},
                                  {int16_t(x - 1), int16_t(y + 5)},
                                  {int16_t(x - 1), int16_t(y + 2)},
                                  {x, int16_t(y + 2)},
                                  {x, y}};
    move_to(outline[0][0], outline[0][1]);
    for (const auto& pt : outline)
        line_to(pt[0], pt[1]);
}

// Shows a level as a percentage of darkness, in tenths: level 0 gives 100.0%, level 255 gives
// 0.0%, and level 128 gives 127000 / 255 = 498, shown as 49.8%.
std::string percent_of_level(int16_t level) {
    return format_tenths_percent(1000 * (255 - level) / 255);
}

void draw_equalize_markers(const Rect& box) {
    const equalize_params& p = *g_dialog.params;
    // The texts are rewritten only when a point has changed, while the pointers are drawn on each
    // call because the caller has just erased their strip.
    if (p.black_point != g_dialog.shown_black || p.white_point != g_dialog.shown_white) {
        set_dialog_item_string(g_dialog.dialog, kBlackText, percent_of_level(p.black_point));
        set_dialog_item_string(g_dialog.dialog, kWhiteText, percent_of_level(p.white_point));
        g_dialog.shown_black = p.black_point;
        g_dialog.shown_white = p.white_point;
    }
    draw_pointer(box, p.black_point, false);
    // White comes second, so it lies on top where the two pointers overlap.
    draw_pointer(box, p.white_point, true);
}

// The strip the pointers lie in, a pixel wider than the item on each side.
Rect marker_strip(const Rect& box) {
    return Rect{int16_t(box.bottom - (kMarkerStrip - 1)), int16_t(box.left - 1), box.bottom,
                int16_t(box.right + 1)};
}

void equalize_item_proc(WindowPtr dialog, int16_t item) {
    // The drawing below works from g_dialog, so a call for some other window has to be turned
    // away.
    if (dialog != g_dialog.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kHistogramItem) {
        const Rect box = histogram_box();
        const Rect strip = marker_strip(box);
        set_back_color24(0xFFFFFF);
        // The strip is erased before anything is drawn, since the histogram erases only its own
        // frame and old pointers would remain beneath it.
        erase_rect(&strip);
        draw_equalize_histogram(box);
        draw_equalize_markers(box);
    } else if (item == kGammaItem && g_dialog.slider != nullptr) {
        sync_slider(g_dialog.slider);
    }
}

// The settings the dialog shows: the gamma from the slider's thumb, unless a repeated run's slider has not
// moved.
equalize_params shown_settings(const equalize_params& p) {
    equalize_params shown = p;
    if (g_dialog.slider != nullptr &&
        !(g_dialog.repeat && equalize_gamma_slider_value == g_dialog.opened_at)) {
        shown.gamma = g_dialog.slider->position;
        shown.gamma_width = g_dialog.slider->track_length;
    }
    return shown;
}

// Whether the engine limits the curve to the selection: a selection that is no plain rectangle, without
// Entire Image.
bool limited_by_selection(const equalize_target& t, bool entire) {
    return !(t.flags.is_rectangle || entire) && !t.flags.whole_target;
}

// The tables carry the curve and the document window shows the area through them, as far as the
// selection lets the engine change it.
void update_equalize_preview(const equalize_params& params) {
    const equalize_params p = shown_settings(params);
    curve_into_tables(p);
    // The neutral state is read from the slider, not from the table, because rounding keeps the
    // table from being an exact identity: gamma 89 on a width of 178 gives a power of about 1.006,
    // and level 94 becomes 93.
    channel_luts.identity =
        p.black_point == 0 && p.white_point == 255 && equalize_gamma_slider_value == kSliderHalf;
    channel_luts.through_selection = limited_by_selection(g_dialog.target, p.entire_image != 0);
    canvas* c = g_dialog.target.doc;
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, p.entire_image != 0 || g_dialog.whole ? &whole : &c->op_rect);
}

void render_equalize_preview(const effect_declaration&, const void* params, void*) {
    update_equalize_preview(*static_cast<const equalize_params*>(params));
}

// Follows a press in the histogram: the nearer point (the white one on a tie) goes with the mouse.
void drag_marker(const event_record& event) {
    saved_port keep;
    set_port(g_dialog.dialog);
    const Rect box = histogram_box();
    Point at = event.where;
    global_to_local(&at);
    equalize_params& p = *g_dialog.params;
    const int32_t left = box.left + 1;
    int32_t x = at.h - left;
    // Distances are measured in levels. With black at 20 and white at 200, a press at 110 is 90
    // from both and moves white. The choice is made once, so the drag keeps its point even when
    // the mouse passes the other.
    const bool white = std::abs(x - p.white_point) <= std::abs(x - p.black_point);
    set_cursor_by_id(kMarkerCursor, false);
    int32_t last = INT32_MIN;
    bool first = true;
    do {
        // The press itself places the point; the mouse then moves it while the button is held.
        if (!first) {
            get_mouse(&at);
            x = at.h - left;
        }
        first = false;
        // Redraws only when the mouse has reached another column. The starting value of last
        // matches no real position, so the first pass always places the point.
        if (x != last) {
            last = x;
            // The points can never meet or cross: white stays between black + 1 and 255, black
            // between 0 and white - 1. With black at 20, dragging white to 5 leaves it at 21.
            if (white)
                p.white_point = int16_t(std::min<int32_t>(x > p.black_point ? x : p.black_point + 1, 255));
            else
                p.black_point = int16_t(std::max<int32_t>(x, 0) < p.white_point ? std::max<int32_t>(x, 0)
                                                                                : p.white_point - 1);
            const Rect strip = marker_strip(box);
            set_back_color24(0xFFFFFF);
            erase_rect(&strip);
            draw_equalize_markers(box);
        }
    } while (is_mouse_still_down());
    set_cursor_by_id(cursor_arrow, false);
}

bool press_gamma(const event_record& event) {
    if (g_dialog.slider == nullptr) return false;
    saved_port keep;
    set_port(g_dialog.dialog);
    Point local = event.where;
    global_to_local(&local);
    // The point is packed with v in the high word and h in the low one. The casts to 16 bits keep
    // a negative h from spreading its sign into v.
    if (!point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), g_dialog.slider))
        return false;
    track_slider(g_dialog.slider, local);
    return true;
}

// The tables back to identity and the area shown as it is.
void end_preview() {
    reset_channel_luts();
    canvas* c = g_dialog.target.doc;
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &whole);
}

// The dialog's own items once the bound dialog has shown the fields: the histogram, the gamma slider
// (whose thumb a repeated run puts back where its gamma was), Entire Image, and the preview.
void equalize_dialog_opened(void* dialog, void* params) {
    auto* d = static_cast<WindowPtr>(dialog);
    equalize_params& p = equalize_params_of(params);
    g_dialog.dialog = d;
    set_dialog_item(d, kHistogramItem, user_item, equalize_item_proc, nullptr);
    unsigned char title[256] = {};
    get_indexed_pstring(title, kSliderTitles, kGammaTitle);
    // Set before the slider is created, as the slider is given this variable's address; it is also
    // the value that remains if creation fails.
    equalize_gamma_slider_value = kSliderHalf;
    g_dialog.slider = new_dialog_percent_slider(d, kGammaItem, title, kSliderFull,
                                                &equalize_gamma_slider_value, nullptr, kSliderFull / 256);
    if (g_dialog.slider != nullptr) {
        g_dialog.slider->formatter = equalize_gamma_text;
        set_dialog_item(d, kGammaItem, user_item, equalize_item_proc, nullptr);
        const int16_t track = g_dialog.slider->track_length;
        // Turns the stored thumb position back into a slider value: gamma 89 on a width of 178
        // gives 89 * 65536 / 177 = 32953. Using the stored width makes the result independent of
        // the present track's length, and the tests on 1 keep the divisor above zero.
        if (g_dialog.repeat && track > 1 && g_dialog.before.gamma_width > 1)
            set_slider_value_silently(g_dialog.slider, int32_t(int64_t(g_dialog.before.gamma) * kSliderFull /
                                                               (g_dialog.before.gamma_width - 1)));
        else
            set_slider_value_silently(g_dialog.slider, kSliderHalf);
    } else {
        // Without memory for the slider the gamma stays as it is.
        report_error(message_out_of_memory);
    }
    // Taken after the thumb has been placed; read any earlier, it would make shown_settings
    // believe that the user had moved the slider.
    g_dialog.opened_at = equalize_gamma_slider_value;
    p.entire_image = g_dialog.whole ? 1 : 0;
    set_dialog_item_checked(d, kEntireImageItem, g_dialog.whole);
    // The checkbox is of use only on a canvas with a smaller area: a canvas already covered has
    // nothing to widen, and a layer's area ignores the flag.
    set_dialog_item_enabled(d, kEntireImageItem, !g_dialog.whole && !g_dialog.target.layer);
    update_equalize_preview(p);
}

// A press in the histogram moves a point, one on the slider the gamma, each followed here until the
// button is released; the preview then follows.
bool equalize_event(void* dialog, event_record* event, int16_t* item, void*) {
    auto* d = static_cast<WindowPtr>(dialog);
    Point local{};
    // Returning false leaves the event to the bound dialog, as happens for all that is not a press
    // inside this window.
    if (event->kind != mouse_down_event || !event_in_window_content(*event, d, &local)) return false;
    // The histogram's item with its marker strip, a pixel wider on each side.
    const Rect box = histogram_box();
    const bool in_histogram =
        local.v >= box.top && local.v < box.bottom && local.h >= box.left - 1 && local.h < box.right + 1;
    if (in_histogram) {
        drag_marker(*event);
    } else if (!press_gamma(*event)) {
        return false;
    }
    *item = 0;
    // The drag loops change the parameters or the slider without drawing the document, so the
    // preview is brought up to date once, after the button is released.
    refresh_effect_preview();
    return true;
}

// Entire Image widens a canvas area to the whole canvas, setting the selection aside; the bound dialog
// then renders the preview.
bool equalize_item_hit(void*, int16_t item, void* params) {
    equalize_params& p = equalize_params_of(params);
    if (item != kEntireImageItem || g_dialog.whole || g_dialog.target.layer) return false;
    p.entire_image = p.entire_image != 0 ? 0 : 1;
    canvas* c = g_dialog.target.doc;
    c->selection_active = p.entire_image != 0 ? 0 : g_dialog.selection_active;
    set_dialog_item_checked(g_dialog.dialog, kEntireImageItem, p.entire_image != 0);
    // Needed above all when the box is cleared: the next preview invalidates just the operation's
    // area, and the rest of the canvas would go on showing the curve.
    end_preview();
    return true;
}

// OK takes the gamma from the slider's thumb.
bool equalize_accepted(void*, void* params) {
    equalize_params& p = equalize_params_of(params);
    // Copies the thumb's position and track length into the parameters, so that the apply and the
    // recorded token do not depend on the slider, which is freed when the dialog ends.
    p = shown_settings(p);
    return true;
}

// The histogram of the area sets the points (a Last Effect run keeps its own), then the bound dialog runs
// over the working copy with the hooks above, previewing in the document window. Every way out gives the
// tables back as identity and the selection byte back; Cancel also the histogram and the slider's value.
bool equalize_dialog_run(void* params) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    equalize_params& p = equalize_params_of(params);
    equalize_target t;
    if (!find_target(c, false, &t)) return false;
    // Saved first, because the count below clears the histogram and sets new points in the
    // parameters at once.
    const std::array<uint32_t, 256> kept_histogram = equalize_histogram;
    const int32_t kept_slider = equalize_gamma_slider_value;
    const equalize_params before = p;
    if (!compute_equalize_histogram(t.pic, t.area, &p)) {
        equalize_histogram = kept_histogram;
        return false;
    }
    g_dialog = equalize_dialog_state{};
    g_dialog.params = &p;
    g_dialog.target = t;
    g_dialog.repeat = g_run_kind == effect_run::last_effect;
    g_dialog.before = before;
    g_dialog.selection_active = c->selection_active;
    // True only for a canvas whose operation area is a plain rectangle reaching all four edges.
    // Entire Image then starts checked and disabled.
    g_dialog.whole = !t.layer && t.flags.is_rectangle && c->op_rect.top == 0 && c->op_rect.left == 0 &&
                     c->op_rect.bottom == c->height && c->op_rect.right == c->width;
    // The histogram is still counted for a repeated run, since the dialog draws it, but the points
    // it proposed are replaced by those of the earlier run.
    if (g_dialog.repeat) {
        p.black_point = before.black_point;
        p.white_point = before.white_point;
    }
    const effect_dialog_target shown{t.pic, t.area, true, render_equalize_preview, nullptr};
    const bool accepted = run_effect_dialog(equalize_effect, params, shown);
    // The order of this cleanup matters: the slider and the document are reached through g_dialog,
    // so the slider is freed, the selection byte returned and the preview ended before the state
    // is cleared.
    if (g_dialog.slider != nullptr) list_remove_and_free(as_node(g_dialog.slider));
    c->selection_active = g_dialog.selection_active;
    end_preview();
    g_dialog = equalize_dialog_state{};
    if (!accepted) {
        equalize_histogram = kept_histogram;
        equalize_gamma_slider_value = kept_slider;
    }
    return accepted;
}

// "equalize black_point b white_point w gamma g gamma_width gw [entire_image]", each value held to its range.
bool compile_equalize(const script_call& call) {
    char** cursor = call.cursor();
    equalize_params scratch{};
    if (!parse_token_fields(cursor, kLineFields, &scratch, true)) return false;
    // The flag is looked for after the numbers, since that is its place in a line, although it
    // comes first in the token written below.
    scratch.entire_image = accept_keyword(cursor, "entire_image") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    const script_token header{kEqualizeOpcode, 0, kFullTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kEqualizeFields, &scratch);
    return true;
}

// A token of 16 bytes has no gamma width: it is left as given.
bool read_equalize(const script_call& call, equalize_params* p, bool describe) {
    if (call.session == nullptr || call.token == nullptr) return false;
    const int32_t length = call.token->length;
    // Exactly two lengths are understood. Any other is refused before a field is read, so p is
    // left as the caller prepared it.
    if (length != kFullTokenLength && length != kShortTokenLength) return false;
    const std::span<const effect_field> fields{kEqualizeFields, length == kFullTokenLength
                                                                    ? std::size(kEqualizeFields)
                                                                    : std::size(kEqualizeFields) - 1};
    return read_token_fields(call.session, fields, p, describe);
}

bool print_equalize(const script_call& call) {
    equalize_params p{};
    // A short token leaves this zero in place, so its line is printed with gamma_width 0.
    p.gamma_width = 0;
    if (!read_equalize(call, &p, false)) return false;
    char line[160];
    std::snprintf(line, sizeof line, "equalize black_point %d white_point %d gamma %d gamma_width %d%s\n",
                  p.black_point, p.white_point, p.gamma, p.gamma_width,
                  p.entire_image != 0 ? " entire_image" : "");
    print_script_line(line);
    return true;
}

// Played values take the compile ranges; points that no range mends fail the token.
bool execute_equalize(const script_call& call) {
    // Starts from the settings last kept, so a short token runs with the gamma width used before
    // it.
    equalize_params p = equalize_settings;
    if (!read_equalize(call, &p, false)) return false;
    if (!check_equalize(&p)) return false;
    (void)run_effect(equalize_effect, effect_run::script, &p);
    // Reports success whatever the run returned: once its values have passed the check, a token
    // that changed nothing does not count as failed.
    return true;
}

bool describe_equalize(const script_call& call) {
    equalize_params p{};
    return read_equalize(call, &p, true);
}

} // namespace

// Ties the parts above to the effect runner. Of the hooks, run replaces the plain dialog with
// equalize_dialog_run, which hands this same declaration back to run_effect_dialog so that the
// other hooks are called from there.
const effect_declaration equalize_effect{
    .guid = kGuidTonalControlEqualize,
    .catalogue_position = kEqualizeCatalogueEntry,
    .named_command = kEqualizeNamedCommand,
    .opcode = kEqualizeOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "equalize",
    .dialog = kEqualizeDialog,
    .target = effect_target::pixels_or_mask,
    .last_effect = true,
    .fields = kEqualizeFields,
    .kept = &equalize_settings,
    .params_size = sizeof(equalize_params),
    .form = effect_engine_form::apply,
    .apply = equalize_apply,
    .hooks = {.opened = equalize_dialog_opened,
              .item_hit = equalize_item_hit,
              .accepted = equalize_accepted,
              .event = equalize_event,
              .run = equalize_dialog_run},
    .check = check_equalize,
    .gather = gather_equalize,
    .keep = keep_equalize,
    .ready = equalize_ready,
    .record = record_equalize,
    .own_script_command = true,
    .hold_range = true,
};

namespace {
// The layout asks for at least the 8 bytes of a short token, which lets both lengths in;
// read_equalize then turns away the lengths in between or beyond.
constexpr script_command kEqualizeCommands[] = {
    {.number = kEqualizeOpcode,
     .flags = opcode_needs_document,
     .names = {"equalize", nullptr},
     .layout = {token_at_least, kShortTokenLength - kScriptTokenHeaderSize},
     .compile = compile_equalize,
     .print = print_equalize,
     .execute = execute_equalize,
     .describe = describe_equalize},
};
} // namespace

std::span<const script_command_handler> equalize_script_handlers() {
    return script_command_handlers<kEqualizeCommands>::list();
}

void equalize_dialog() {
    (void)run_effect(equalize_effect, effect_run::menu, nullptr);
}

// Counts the levels of the area and lets find_points set the points. With a mask being edited its
// bytes are counted, otherwise a weighted grey of the colours. An empty area or a missing plane
// succeeds with all counts zero and the points untouched; false means that memory ran out or the
// user stopped, and the caller then has to restore the old counts.
bool compute_equalize_histogram(picture* target, const Rect& area, equalize_params* params) {
    canvas* c = current_canvas;
    equalize_histogram.fill(0);
    const int32_t width = area_width(area), height = area_height(area);
    IPictureDatabase* db = target != nullptr ? slot_database(target->image_plane) : nullptr;
    if (c == nullptr || db == nullptr || width <= 0 || height <= 0) return true;
    equalize_target t;
    t.doc = c;
    t.pic = target;
    t.layer = target != c;
    t.mask = edited_mask(c);
    const mask_place m = place_of_mask(t);
    std::vector<uint32_t> row;
    try {
        row.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    set_cursor_by_id(cursor_watch, false);
    bool stopped = false;
    {
        scoped_progress progress(kHistogramTitle);
        for (int32_t y = 0; y < height; ++y) {
            const auto v = int16_t(area.top + y);
            if (m.db != nullptr) {
                m.db->pb_get_mask(int16_t(v + m.dv), int16_t(area.left + m.dh), int16_t(width), row.data(), 0,
                                  false);
                for (uint32_t p : row)
                    ++equalize_histogram[p & 0xFF];
            } else {
                db->pb_get(v, area.left, int16_t(width), row.data());
                // The weights add up to 100 and the 50 rounds to the nearest level, so the index
                // stays within 255. Full red alone gives (255 * 30 + 50) / 100 = 77.
                for (uint32_t p : row)
                    ++equalize_histogram[(((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11 +
                                          50) /
                                         100];
            }
            if (set_progress(progress_at(y, height), true)) {
                stopped = true;
                break;
            }
        }
    }
    set_cursor_by_id(cursor_arrow, false);
    // Leaves before find_points, so a partial count never moves the points.
    if (stopped) return false;
    find_points(params);
    return true;
}

// Fills the table with 0 up to the black point, 255 from the white point on and a power curve
// between them. The gamma is a thumb position on a track of gamma_width steps; it picks the level
// m between the points that is to come out at half brightness.
void build_equalize_curve(uint8_t table[256], const equalize_params& params) {
    const int32_t b = std::clamp<int32_t>(params.black_point, 0, 255);
    // The upper bound is 256 so that the range stays valid for a black point of 255, where b + 1
    // is 256; every level then becomes 0. White is always at least one above black, which keeps w
    // - b from being zero.
    const int32_t w = std::clamp<int32_t>(params.white_point, b + 1, 256);
    const int32_t gw = params.gamma_width;
    const int32_t n = w - b - 1;
    double power = 1.0;
    if (n > 0 && gw > 1) {
        // Scales the thumb's place to a level, rounded to the nearest. For points 0 and 255 with
        // gamma 89 and width 178 this is (89 * 254 + 88) / 177 = 128.
        int32_t m = b + (params.gamma * n + (gw - 1) / 2) / (gw - 1);
        // Keeps m strictly between the points. At m = b the logarithm would be of zero, and at m =
        // w it would be zero and the division below would fail. Gamma 0 therefore acts as level b
        // + 1, the brightest curve.
        if (m <= b) m = b + 1;
        if (m >= w) m = w - 1;
        // Solves ((m - b) / (w - b)) ^ power = 1/2. A thumb left of the middle gives a power below
        // 1, which brightens the middle tones; one to the right darkens them.
        power = -1.0 / std::log2(double(m - b) / double(w - b));
    }
    for (int32_t i = 0; i < 256; ++i) {
        if (i <= b) {
            table[i] = 0;
        } else if (i >= w) {
            table[i] = 255;
        } else {
            const double v = std::trunc(std::pow(double(i - b) / double(w - b), power) * 255.0 + 0.5);
            table[i] = uint8_t(std::clamp(v, 0.0, 255.0));
        }
    }
}

// Runs the curve over the target row by row inside one undo step. False means that nothing was
// left to change, that a resource was lacking or that the user stopped; in the last case, rows may
// already be written and the step is left uncommitted.
bool apply_equalize(const equalize_params& params) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const bool entire = params.entire_image != 0;
    equalize_target t;
    if (!find_target(c, entire, &t)) return false;
    const bool limit = !(t.flags.is_rectangle || entire) && !t.flags.whole_target;
    Rect r = t.area;
    // Nothing is written past the target's own planes.
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min<int16_t>(r.bottom, t.pic->height);
    r.right = std::min<int16_t>(r.right, t.pic->width);
    const int32_t width = area_width(r), height = area_height(r);
    IPictureDatabase* db = slot_database(t.pic->image_plane);
    const mask_place m = place_of_mask(t);
    // A mask being edited must have a plane of its own: with m.db null there would be nothing to
    // read from or write to in the loop.
    if (width <= 0 || height <= 0 || db == nullptr || (t.mask != nullptr && m.db == nullptr)) return false;
    // Both buffers are allocated before the undo step is opened, so running out of memory here
    // leaves neither a step nor a changed pixel. The second one is needed only when a selection
    // limits the curve.
    std::vector<uint32_t> row, old;
    try {
        row.resize(size_t(width));
        if (limit) old.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    // Remembered so that the test below can tell a new step from an old one. If the newest record
    // is still this one, no step was opened, and going on would change pixels that Undo could not
    // give back.
    const undo_record* before = newest_undo_record();
    const bool mask_mode = t.mask != nullptr;
    if (t.layer) {
        if (mask_mode)
            begin_layer_undo(c, &r, true, int16_t(kEqualizeOpcode));
        else
            begin_layer_undo_rect(c, &r, int16_t(kEqualizeOpcode));
    } else if (mask_mode) {
        begin_undo_with_rect(c, &r, true, int16_t(kEqualizeOpcode));
    } else {
        begin_undo_rect(c, &r, int16_t(kEqualizeOpcode));
    }
    if (newest_undo_record() == nullptr || newest_undo_record() == before) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    curve_into_tables(params);
    bool stopped = false;
    {
        scoped_progress progress(kApplyTitle);
        for (int32_t y = 0; y < height; ++y) {
            const auto v = int16_t(r.top + y);
            if (mask_mode) {
                if (limit) db->pb_get(v, r.left, int16_t(width), row.data());
                m.db->pb_get_mask(int16_t(v + m.dv), int16_t(r.left + m.dh), int16_t(width), row.data(), 0,
                                  false);
            } else {
                db->pb_get(v, r.left, int16_t(width), row.data());
            }
            // Copied after the read and before the tables are applied, as mask_row_by_selection
            // needs the values from before and after the curve.
            if (limit) old = row;
            if (t.transparency && !mask_mode)
                apply_alpha_lut_row(row.data(), row.data(), width);
            else
                apply_channel_luts_row(row.data(), row.data(), width);
            // Has to run before the row is written back, so that the selection's limits are
            // already part of what reaches the plane.
            if (limit && !mask_row_by_selection(t.pic, v, r.left, int16_t(width), row.data(), old.data(),
                                                t.transparency)) {
                stopped = true;
                report_error(message_out_of_memory);
                break;
            }
            if (mask_mode)
                m.db->pb_put_mask(int16_t(v + m.dv), int16_t(r.left + m.dh), int16_t(width), row.data(), 0,
                                  false);
            else
                db->pb_put(v, r.left, int16_t(width), row.data());
            // Asked after the row has been written, so a stop takes effect between rows and never
            // leaves one half done.
            if (set_progress(progress_at(y, height), true)) {
                stopped = true;
                break;
            }
        }
    }
    // Comes before the test for a stopped run, so that both ways out leave the shared tables as
    // identity and the document window does not show the curve a second time.
    reset_channel_luts();
    // A stopped run's step goes with what it wrote: the runner rolls it back.
    if (stopped) return false;
    commit_undo_record();
    const Rect whole{0, 0, c->height, c->width};
    if (t.layer) invalidate_layer_area(c, t.pic);
    // The whole canvas is refreshed for Entire Image and for a mask limited by a selection;
    // otherwise the operation's area is enough.
    invalidate_canvas_rect(c, entire || (mask_mode && limit) ? &whole : &c->op_rect);
    return true;
}

void record_equalize_token(const equalize_params& params) {
    // The header announces the full length, so all five fields have to follow it directly and in
    // table order. Recorded tokens thus always carry the gamma width.
    const script_token header{kEqualizeOpcode, 0, kFullTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(nullptr, kEqualizeFields, &params);
}

std::string format_tenths_percent(int32_t v) {
    // The upper limit keeps the whole part to three digits, the width that the branches below pad
    // to with spaces: 498 gives " 49", 7 gives "  0", and the last digit follows the decimal
    // separator.
    v = std::clamp<int32_t>(v, 0, 9999);
    char text[16];
    if (v >= 1000)
        std::snprintf(text, sizeof text, "%d%d%d", v / 1000, v / 100 % 10, v / 10 % 10);
    else if (v >= 100)
        std::snprintf(text, sizeof text, " %d%d", v / 100, v / 10 % 10);
    else
        std::snprintf(text, sizeof text, "  %d", v / 10);
    return std::string(text) + decimal_separator() + std::to_string(v % 10) + "%";
}

void equalize_gamma_text(int32_t value, unsigned char* out, int16_t) {
    if (out == nullptr) return;
    // Rounds the slider's value to tenths of a percent. The middle, 0x8000, gives 500 and so
    // 50.0%; the full 0x10000 gives 1000. The product is formed in 64 bits because 65536 * 1000 is
    // close to the range's upper part and the caller's value is clamped only just before.
    const int32_t tenths =
        int32_t((int64_t(std::clamp<int32_t>(value, 0, kSliderFull)) * 1000 + 0x8000) >> 16);
    set_pstring(out, format_tenths_percent(tenths).c_str());
}
