/*
 * Turns the selected canvas rectangle into an 8-bit coverage picture and makes it the dab of the
 * current variant. The samples are gathered first, and the old captured dab is released only when
 * they are complete; then the variant, the controls and the preview are switched over, the dab is
 * marked for rebuilding, and the command is recorded. The script command runs the same capture
 * again.
 */
#include "Brushes/brush_capture.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/captured_dab.h"
#include "Brushes/current_variant.h"
#include "Brushes/dab_preview.h"
#include "Controls/element_groups.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Selections/clipboard_sync.h"

namespace {
constexpr uint16_t kCaptureRegisterFlags = 10;
} // namespace

void release_captured_dab() {
    clear_captured_dab();
}

bool capture_brush() {
    canvas* c = current_canvas;
    uint8_t rectangular = 0;
    // The tests run from left to right: canvas_has_selection fills rectangular before it is read.
    if (!c || canvas_has_current_layer(c) || !canvas_has_selection(c, &rectangular) || !rectangular)
        return false;
    const Rect& s = c->selection_bounds;
    // Only the part on the canvas is taken: a selection from -5 to 20 across gives columns 0 to
    // 20. One lying wholly outside gives a size of zero or less and is refused below.
    const Rect area{std::max<int16_t>(s.top, 0), std::max<int16_t>(s.left, 0),
                    std::min<int16_t>(s.bottom, c->height), std::min<int16_t>(s.right, c->width)};
    const int rows = area.bottom - area.top, columns = area.right - area.left;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (rows <= 0 || columns <= 0 || !db) return false;
    // Room for one byte per pixel is asked for before the buffers are allocated. A refusal here or
    // a failed allocation leaves the earlier captured dab in place.
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(rows) * uint64_t(columns))) return false;
    std::vector<uint8_t> samples;
    std::vector<uint32_t> row;
    try {
        samples.resize(size_t(rows) * size_t(columns));
        row.resize(size_t(columns));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        db->pb_get(short(area.top + y), area.left, short(columns), row.data());
        for (int x = 0; x < columns; ++x) {
            const uint32_t p = row[size_t(x)];
            // The three low bytes are averaged and inverted, and the top byte is ignored: 200, 100
            // and 60 average 120 and give 135. White gives 0 and black 255.
            const int grey = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            samples[size_t(y) * size_t(columns) + size_t(x)] = uint8_t(255 - grey);
        }
    }
    release_captured_dab();
    if (!set_captured_dab(samples.data(), int16_t(rows), int16_t(columns))) return false;
    // Must be set before the build below, which compares and hands over current_variant.
    current_variant.dab_type = dab_captured;
    set_element_short_value(kElementDabType, dab_captured, true);
    enable_bristle_elements(false, true);
    dab_preview_mode = 1;
    redraw_element(kElementBrushDabPreview, false);
    dab_cursor_valid = 0;
    built_variant.dab_flags &= ~uint32_t(dab_flag_pen_picture);
    // The captured picture is new whatever the dab settings: the dab is built from it again.
    mark_brush_for_rebuild();
    // With an angle range and auto_build_brush off, this only enables the build element; the
    // capture still counts as done.
    build_brush_if_needed();
    save_variant_user_copy();
    record_command(opcode_capture_brush);
    return true;
}

namespace {

constexpr script_command kCaptureBrush{
    .number = int16_t(opcode_capture_brush),
    .flags = kCaptureRegisterFlags,
    .names = {"capture_brush"},
    .compile = compile_opcode_at_line_end,
    .print = [](const script_call& call) { return read_past_payload(call) && print_name_alone(call); },
    .execute =
        [](const script_call& call) {
            // The payload is read first to keep the session in step. The result of the capture is
            // not passed on, so a replay without a suitable selection does not fail the command.
            if (!read_past_payload(call)) return false;
            capture_brush();
            return true;
        }};

} // namespace

bool capture_brush_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kCaptureBrush, mode, session, token, context, alias, capture_brush_command);
}
