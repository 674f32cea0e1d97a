#include "Strokes/stroke_from_event.h"

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Strokes/stroke_input.h"

namespace {
// A plug-in called from the stroke's own brush-down could ask again.
bool g_painting = false;
} // namespace

void paint_stroke_from_event(event_record* press, canvas* doc, void*, void*, void*) {
    if (press == nullptr || doc == nullptr || doc != current_canvas || g_painting ||
        stroke_input.stroke_active)
        return;
    g_painting = true;
    event_record now = *press;
    if (start_brush_stroke(&now)) {
        while (stroke_input.stroke_active && is_mouse_still_down()) {
            now.kind = null_event;
            now.when = get_ticks();
            continue_brush_stroke(&now);
        }
        // The release ends the stroke here, as the window's mouse-up does.
        if (stroke_input.stroke_active) {
            now.kind = mouse_up_event;
            now.when = get_ticks();
            now.modifiers = uint16_t(now.modifiers | button_up_flag);
            end_brush_stroke(&now);
        }
    }
    g_painting = false;
}
