/*
 * Turns tablet packets into stroke samples in 16.16 values. begin_tablet_stroke brings the
 * pressure table up to date and opens the stroke, after which a caller loops on is_pen_down and
 * read_tablet_point until a packet reports the pen up. The shared tablet_reader carries the pen
 * state between those calls and owns the pressure table. That table depends on the tablet's level
 * count and on the globals pressure_scale and pressure_power, and a change of those two shows in
 * it only after a forced build or a new level count.
 */
#include "Strokes/tablet_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "AppShell/activation.h"
#include "Base/fixed_power.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_variant.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "Palettes/palette_windows.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Strokes/brush_tracking.h"
#include "Strokes/fixed_range.h"

// build_pressure_table works out a count of at least -1, so -10 cannot match it and the first
// build with a tablet present goes on to allocate.
tablet_reader_state tablet_reader{0, nullptr, -10};

namespace {
constexpr int32_t kOne = 0x10000;
// Level counts beyond a 16-bit table index are taken as the largest that fits.
constexpr int32_t kMaxLevelIndex = 32766;

bool tablet_device_present() {
    TQXTablet* tablet = tablet_object();
    return tablet && tablet->present;
}

// A 0..1 packet value as 16.16, value x 65536 + 0.5 truncated. Packet values come from the tablet driver;
// one beyond the 16.16 range (or not a number) is held to the range rather than converted with undefined
// results.
int32_t to_fixed(double value) {
    return saturate_fixed(value * 65536.0 + 0.5);
}

// The table's entry for a raw level; levels outside the table are clamped into it, and without a table
// the pen counts as fully pressed.
int32_t pressure_for_level(int32_t level) {
    if (!tablet_reader.pressure_table) return kOne;
    // A table built for one level or none still has two entries, so index 1 stays valid.
    const int32_t last = std::max<int32_t>(tablet_reader.table_levels, 1);
    return tablet_reader.pressure_table[std::clamp(level, 0, last)];
}
} // namespace

void begin_tablet_stroke(event_record* event) {
    build_pressure_table(0);
    // BeginStroke gets global coordinates; the position is turned back below, so the caller's
    // event keeps its local one.
    local_to_global(&event->where);
    TQXTablet* tablet = tablet_object();
    const bool packets_follow = tablet && tablet->BeginStroke(event->when, event->where.h, event->where.v);
    tablet_reader.pen_up = packets_follow ? 0 : 1;
    global_to_local(&event->where);
}

bool read_tablet_point(int32_t* x, int32_t* y, int32_t* pressure, int32_t* time, int32_t* tilt,
                       int32_t* bearing, int32_t* wheel, int32_t* rotation) {
    if (tablet_reader.pen_up) return false;
    TQXTablet* tablet = tablet_object();
    TQXScaledTabletPacket packet;
    // A read without a packet leaves pen_up alone, so is_pen_down stays true and the caller can
    // poll again. The packet that lifts the pen does fill the outputs before false is returned, so
    // callers must go by the result.
    if (!tablet || !tablet->ReadScaledPacket(packet)) return false;
    *x = saturate_fixed(std::round(packet.x * 65536.0));
    *y = saturate_fixed(std::round(packet.y * 65536.0));
    *pressure = packet.has_pressure ? pressure_for_level(packet.pressure) : mouse_pressure;
    *time = static_cast<int32_t>(packet.time);
    if (packet.has_orientation) {
        *tilt = to_fixed(packet.tilt);
        *bearing = to_fixed(packet.bearing);
    } else {
        *tilt = to_fixed(current_variant.mouse_tilt);
        *bearing = to_fixed(current_variant.mouse_bearing);
    }
    *wheel = packet.has_wheel ? to_fixed(packet.wheel) : mouse_wheel;
    if (rotation) *rotation = packet.has_rotation ? to_fixed(packet.rotation) : 0;
    tablet_reader.pen_up = packet.pen_down ? 0 : 1;
    return packet.pen_down;
}

bool is_pen_down() {
    return tablet_reader.pen_up == 0;
}

void build_pressure_table(uint8_t force) {
    if (!tablet_device_present()) return;
    const int32_t levels = tablet_object()->pressure_levels;
    const auto n = static_cast<int16_t>(std::clamp<int32_t>(levels - 1, -1, kMaxLevelIndex));
    if (n == tablet_reader.table_levels && !force) return;
    if (n != tablet_reader.table_levels) {
        const int32_t entries = std::max<int32_t>(n + 1, 2);
        auto* table = reinterpret_cast<int32_t*>(alloc_ptr(entries * static_cast<int32_t>(sizeof(int32_t))));
        if (!table) return;
        free_ptr(reinterpret_cast<Ptr>(tablet_reader.pressure_table));
        tablet_reader.pressure_table = table;
        tablet_reader.table_levels = n;
    }
    int32_t* table = tablet_reader.pressure_table;
    if (n <= 1) {
        table[0] = table[1] = kOne;
        return;
    }
    // kMaxLevelIndex holds n to 32766, so i can step past n and end the loop within int16_t.
    for (int16_t i = 0; i <= n; ++i) {
        const Fixed r = fixed_ratio(i, n);
        // With pressure_scale 0.5 and pressure_power 2.0, a level at a quarter of the range gives
        // 0.25 / 0.5 = 0.5, then 0.25 (0x4000). From half the range up, x is held at 1.0.
        const Fixed x = std::min<Fixed>(fixed_div(r, pressure_scale), kOne);
        table[i] = fixed_pow(x, pressure_power);
    }
}

void rebuild_pressure_table() {
    if (tablet_device_present()) build_pressure_table(1);
}

void tablet_stroke_started() {}

void release_tablet_input() {}

void redraw_window_on_update(event_record* event) {
    auto* window = reinterpret_cast<WindowPtr>(event->message);
    if (palette_tooltips_on() && palette_tooltip_shown()) hide_palette_tooltip();
    if (!window) return;
    window_record* record = get_window_record(window);
    // A document window is left alone while a tool tracks. Otherwise the begin and end calls run
    // as a pair, even for a window without a record or an update procedure.
    if (record && (record->kind_flags & wr_kind_document) && is_tool_tracking()) return;
    begin_window_update(window);
    saved_port keep;
    set_port(window);
    if (record && record->update) record->update(record, event);
    end_window_update(window);
}
