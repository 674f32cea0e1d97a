/*
 * Runs a colour pick as start, track and end calls that share g_pick: the canvas, the running
 * flag, the last mouse point and the sampling flag. Start decides the sampling flag once, and
 * tracking keeps it even if the modifier keys change. Each accepted point is mapped to the
 * picture, sampled, stored as the edited colour in RGB and HSL, and applied. Only the end records
 * a colour, so a long drag leaves one record.
 */
#include "Color/colour_sampling.h"

#include "Color/apply_current_color.h"
#include "Color/color_command_writer.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/view_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int32_t kDropperCursor = 204;
constexpr uint16_t kPickModifierMask = 0x1B00;
constexpr uint16_t kShiftOnly = 0x200;

struct pick_state {
    canvas* doc = nullptr;
    uint8_t picking = 0;
    Point last{};
    bool sample_channel = false;
};
pick_state g_pick;

const channel_entry* current_entry(const canvas* doc) {
    return doc ? static_cast<const channel_entry*>(doc->current_channel) : nullptr;
}

// Both pointers must be valid; start_color_pick checks them. Shift has to be alone among the
// masked bits: 0x200 turns sampling on, 0xA00 does not, and bit 0x400 is ignored because it lies
// outside the mask.
bool sampling_flag(const event_record* event, const canvas* doc) {
    bool on = (event->modifiers & kPickModifierMask) == kShiftOnly || doc->channel_view != 0;
    const channel_entry* entry = current_entry(doc);
    if (entry && entry->kind == channel_layer_mask && entry->mask && entry->mask->active &&
        entry->mask->shown)
        on = true;
    return on;
}

// The window point in picture coordinates, with the pick canvas's window as the port.
bool picture_point(Point window, Point* out) {
    if (!g_pick.doc) return false;
    *out = map_window_to_picture_short(g_pick.doc, window);
    return true;
}

void take_pick(Point at) {
    // Sampled before anything is stored, because a point outside the picture returns the present
    // colour, which is then simply written back.
    const uint32_t colour = pick_color_at(at);
    if (!paint_colors.edited) reset_colors();
    *paint_colors.edited = colour;
    *paint_colors.edited_hsl = rgb_to_hsl(colour);
    apply_current_color(color_pick_apply_type());
}

bool key_down(const uint8_t keys[16], int code) {
    // The map holds eight keys a byte, lowest bit first: code 58 is bit 2 of byte 7.
    return (keys[code >> 3] >> (code & 7)) & 1;
}

} // namespace

uint32_t pick_color_at(Point point) {
    canvas* doc = g_pick.doc;
    const uint32_t present = paint_colors.edited ? *paint_colors.edited : paint_colors.primary;
    if (!doc || point.h < 0 || point.v < 0 || point.h >= doc->width || point.v >= doc->height) return present;
    if (!g_pick.sample_channel) return get_composite_pixel(doc, point.h, point.v) & 0x00FFFFFFu;
    const channel_entry* entry = current_entry(doc);
    // Keeps the present top byte when the current channel is neither transparency nor a mask.
    uint32_t byte = present >> 24;
    if (entry && entry->kind == channel_transparency && entry->layer) {
        uint32_t pixel = 0;
        IPictureDatabase* db = slot_database(entry->layer->image_plane);
        // The layer may be smaller than the canvas; beyond its right or bottom edge the pixel
        // stays 0, so the value sampled is 0.
        if (db && point.h < entry->layer->width && point.v < entry->layer->height)
            db->pb_get(point.v, point.h, 1, &pixel);
        byte = pixel >> 24;
    } else if (entry && is_mask_channel_kind(entry->kind)) {
        // Every mask kind is the mask's own value, whoever owns the mask.
        picture* owner = entry->layer ? entry->layer : static_cast<picture*>(doc);
        byte = get_mask_pixel_wrapped(owner, entry->mask, point.h, point.v) >> 24;
    }
    // Repeats the byte in all four places: 0x80 becomes 0x80808080.
    return byte * 0x01010101u;
}

int16_t color_pick_apply_type() {
    uint8_t keys[16] = {};
    get_key_map(keys);
    if (!key_down(keys, 58)) return 0;
    // Code 98 is tested first and wins when both keys are held.
    if (key_down(keys, 98)) return 1;
    if (key_down(keys, 96)) return 2;
    return 0;
}

void start_color_pick(event_record* event, canvas* doc, bool multi) {
    if (!event || !doc) return;
    g_pick.doc = doc;
    g_pick.picking = 1;
    g_pick.last = event->where;
    saved_port keep;
    if (doc->window) set_port(static_cast<layer_window*>(doc->window));
    Point at{};
    picture_point(event->where, &at);
    // The brush engine's multi-colour loading takes its colours itself; it has no starting point to be
    // given here, so the pick changes nothing.
    if (multi) return;
    set_cursor_by_id(kDropperCursor, false);
    // Must precede take_pick, whose sampling reads this flag.
    g_pick.sample_channel = sampling_flag(event, doc);
    take_pick(at);
}

void track_color_pick(event_record* event, bool multi) {
    (void)event;
    if (!g_pick.picking || !g_pick.doc) return;
    saved_port keep;
    if (g_pick.doc->window) set_port(static_cast<layer_window*>(g_pick.doc->window));
    Point now{};
    // The mouse is read in the current port's coordinates, so the port has to be set before this.
    get_mouse(&now);
    if (now.h == g_pick.last.h && now.v == g_pick.last.v) return;
    g_pick.last = now;
    Point at{};
    picture_point(now, &at);
    if (multi) return;
    take_pick(at);
}

void end_color_pick(event_record* event, bool multi) {
    (void)event;
    // Kept before the flag is cleared, so that an end without a running pick, or a second end,
    // records nothing.
    const bool was_picking = g_pick.picking != 0;
    g_pick.picking = 0;
    g_pick.doc = nullptr;
    if (multi || !was_picking) return;
    if (primary_color_edited())
        record_color_to_all(1, paint_colors.primary);
    else
        record_color_to_all(0, paint_colors.secondary);
}

bool color_pick_active() {
    return g_pick.picking != 0;
}

bool color_pick_samples_channel() {
    return g_pick.sample_channel;
}
