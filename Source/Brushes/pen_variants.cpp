/*
 * Swaps tool, mode, colours and brush variant as tablet pointers come and go. Proximity events
 * drive it: leaving saves the live settings into the current record; arriving saves the previous
 * pointer's settings, then finds a record by pointer identity or makes one, and applies it. The
 * records stay in a fixed table, and one pointer marks the record in use. Saving must come before
 * applying, which overwrites the live settings, and a stroke suspended for the switch has to be
 * resumed on each way out.
 */
#include "Brushes/pen_variants.h"

#include <cstring>
#include <new>

#include "Base/current_document.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Brushes/current_variant.h"
#include "Color/current_colors.h"
#include "DocumentWindows/document_window_handlers.h"
#include "Palettes/tool_modes.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/stroke_input.h"
#include "Strokes/tablet_input.h"

namespace {

bool g_repeating_dab_fill = false;
constexpr int32_t kEnteredProximity = 1;
constexpr int32_t kLeftProximity = 2;
constexpr int32_t kEraserPointer = 2;
constexpr int16_t kPenDefaultsList = 29;
constexpr size_t kCategoryCompareBytes = 10;

// Owns the records: entries below g_count are set, and g_current is null or one of them.
pen_tool_record* g_records[kMostPenRecords] = {};
int32_t g_count = 0;
pen_tool_record* g_current = nullptr;

// The default category and variant strings of a pointer type: 0 for none, -1 for a type that gets no
// record.
int16_t default_strings(int32_t pointer_type) {
    // The result is the index of a category name in the string list; the variant name follows it,
    // so type 1 uses strings 1 and 2.
    switch (pointer_type) {
    case 1:
        return 1;
    case 5:
        return 3;
    case 6:
        return 7;
    case kEraserPointer:
        return 0;
    default:
        return -1;
    }
}

bool same_pointer(const pen_tool_record* r, const TQXTabletEventData* e) {
    // The type counts as well as the identity, so a pen's tip and its eraser end get separate
    // records.
    return r->event.pointer_type == e->pointer_type && r->event.identity_low == e->identity_low &&
           r->event.identity_high == e->identity_high;
}

// The first 10 bytes of two category names, from the length byte on, as zero-terminated strings.
bool same_category_start(const uint8_t* a, const uint8_t* b) {
    // Starting at the length byte, this compares the length and up to nine characters; names of 5
    // and 6 characters differ at once.
    return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b),
                        kCategoryCompareBytes) == 0;
}

bool wet_dab_type() {
    const int32_t d = current_variant.dab_type;
    return dab_type_is_liquid_ink(d) || dab_type_is_water_color(d);
}

} // namespace

pen_tool_record* current_pen_record() {
    return g_current;
}

int32_t pen_record_count() {
    return g_count;
}

void forget_pen_records_for_testing() {
    for (int32_t i = 0; i < g_count; ++i) {
        delete g_records[i];
        g_records[i] = nullptr;
    }
    g_count = 0;
    g_current = nullptr;
}

void remember_pen_state(pen_tool_record* r) {
    if (!r) return;
    // The event is left alone, since it identifies the record's pointer.
    r->tool = current_tool_kind;
    r->tool_mode = get_tool_mode();
    r->primary_color = primary_color();
    r->secondary_color = secondary_color();
    copy_pstring(r->library, brush_library_state.library_name, 64);
    copy_pstring(r->category, brush_library_state.category_name, 64);
    copy_pstring(r->variant, brush_library_state.variant_name, 64);
}

void apply_pen_state(const pen_tool_record* r) {
    if (!r) return;
    select_tool(r->tool);
    // Without the tool property bar select_tool changes nothing; the pointer's tool is taken all the same.
    if (current_tool_kind != r->tool) set_tool_kind(r->tool);
    set_tool_mode(r->tool_mode);
    set_primary_and_secondary_colors(r->primary_color, r->secondary_color);
    // Other tools skip the variant; a newly made eraser record has empty names.
    if (r->tool == tool_kind_brush) {
        uint8_t category[256] = {}, variant[256] = {};
        // The length byte does not count itself, hence the 1: a 5-character name takes 6 bytes.
        std::memcpy(category, r->category, size_t(r->category[0]) + 1);
        std::memcpy(variant, r->variant, size_t(r->variant[0]) + 1);
        (void)load_variant_by_names(r->library, category, variant, false);
    }
    resume_brush_stroke();
}

void pen_proximity_changed(const TQXTabletEventData* e) {
    if (!e) return;
    // g_current stays set, so the same pointer coming back is recognised below and nothing is
    // applied again.
    if (e->kind == kLeftProximity) {
        remember_pen_state(g_current);
        return;
    }
    if (e->kind != kEnteredProximity) return;
    build_pressure_table(0);
    const int16_t strings = default_strings(e->pointer_type);
    // A type without a record still has the outgoing settings saved, then leaves no record
    // current.
    if (strings < 0) {
        remember_pen_state(g_current);
        g_current = nullptr;
        return;
    }
    if (g_current && same_pointer(g_current, e)) return;
    erase_brush_ghost();
    // From here each return must resume the stroke, directly or through apply_pen_state.
    suspend_brush_stroke();
    uint8_t previous_category[64] = {};
    if (g_current) {
        remember_pen_state(g_current);
        // Taken after the save, so this is the category in use at the switch; it stays empty when
        // no record was current.
        copy_pstring(previous_category, g_current->category, 64);
        g_current = nullptr;
    }
    // With a wet dab the eraser's record must also match the previous category, so one eraser can
    // have several records. The dab type is read before apply_pen_state can change the variant.
    const bool compare_category = e->pointer_type == kEraserPointer && wet_dab_type();
    for (int32_t i = 0; i < g_count; ++i) {
        pen_tool_record* r = g_records[i];
        if (!same_pointer(r, e)) continue;
        if (compare_category && !same_category_start(r->category, previous_category)) continue;
        g_current = r;
        apply_pen_state(r);
        return;
    }
    // The pointer keeps the settings in use.
    if (g_count >= kMostPenRecords) {
        // With the table full, g_current stays null and this pointer's settings are not
        // remembered.
        resume_brush_stroke();
        return;
    }
    auto* r = new (std::nothrow) pen_tool_record{};
    if (!r) {
        resume_brush_stroke();
        return;
    }
    g_records[g_count++] = r;
    g_current = r;
    r->event = *e;
    r->tool_mode = 0;
    r->primary_color = primary_color();
    r->secondary_color = secondary_color();
    // The eraser takes the colours in use and needs no default strings.
    if (e->pointer_type == kEraserPointer) {
        r->tool = tool_kind_eraser;
        apply_pen_state(r);
        return;
    }
    r->tool = tool_kind_brush;
    Str255 text{};
    get_indexed_pstring(text, kPenDefaultsList, strings);
    copy_pstring(r->category, text, 64);
    get_indexed_pstring(text, kPenDefaultsList, int16_t(strings + 1));
    copy_pstring(r->variant, text, 64);
    copy_pstring(r->library, brush_library_state.library_name, 64);
    // Without a default category the record takes the whole live state, replacing the brush tool
    // set above, and nothing has to be applied.
    if (r->category[0] == 0) {
        remember_pen_state(r);
        resume_brush_stroke();
        return;
    }
    apply_pen_state(r);
}

void stop_repeating_dab_fill() {
    g_repeating_dab_fill = false;
}
