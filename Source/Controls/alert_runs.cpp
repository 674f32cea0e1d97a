#include "Controls/alert_runs.h"

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/monitor_manager.h"
#include "Network/network_session.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr int16_t kButtonPressPart = 10;
constexpr uint32_t kEscapePressTicks = 8;

enum class missing_action { text, beep };

// Centres the template's bounds on the monitor in use, in the loaded template itself so that later uses
// find it there; a template larger than the monitor starts above or left of it.
void centre_template(Handle h) {
    const Rect* monitor = MonitorManager::Instance().GetCurrentMonitorRect();
    if (!monitor) return;
    auto* p = reinterpret_cast<uint8_t*>(*h);
    const int16_t top = int16_t(be_get16(p)), left = int16_t(be_get16(p + 2));
    const int16_t bottom = int16_t(be_get16(p + 4)), right = int16_t(be_get16(p + 6));
    const int16_t w = int16_t(right - left), h_ = int16_t(bottom - top);
    const int16_t new_left =
        int16_t(monitor->left + int16_t(int16_t(monitor->right - monitor->left) - w) / 2);
    const int16_t new_top = int16_t(monitor->top + int16_t(int16_t(monitor->bottom - monitor->top) - h_) / 2);
    be_put16(p, uint16_t(new_top));
    be_put16(p + 2, uint16_t(new_left));
    be_put16(p + 4, uint16_t(new_top + h_));
    be_put16(p + 6, uint16_t(new_left + w));
}

int32_t run(int16_t alert_id, int16_t (*layer_call)(int16_t, modal_filter_proc), missing_action missing) {
    if (alerts_silenced()) {
        MessageBeep(0xFFFFFFFF);
        return 1;
    }
    Handle h = get_resource(kAlertTemplateType, alert_id);
    alert_template fields;
    // A template shorter than the fields read counts as missing.
    if (!h || !read_alert_template(h, &fields)) {
        if (missing == missing_action::beep)
            beep();
        else
            show_text_alert("ALRT not found");
        return 2;
    }
    lock_handle(h);
    centre_template(h);
    set_cursor_by_id(-1, false);
    const int16_t item = layer_call(alert_id, alert_event_filter);
    unlock_handle(h);
    return item;
}

} // namespace

int32_t run_alert(int16_t alert_id) {
    return run(alert_id, run_alert_first_kind, missing_action::text);
}

int32_t run_error_alert(int16_t alert_id) {
    return run(alert_id, run_alert_dialog, missing_action::beep);
}

int32_t run_alert_variant3(int16_t alert_id) {
    return run(alert_id, show_alert, missing_action::text);
}

bool alert_event_filter(WindowPtr dialog, event_record* event, int16_t* item) {
    if (!event) return false;
    switch (event->kind) {
    case key_down_event:
    case auto_key_event: {
        if ((event->message & 0xFF) != 0x1B) return false;
        int16_t kind = 0;
        Handle handle = nullptr;
        Rect box{};
        if (!query_dialog_item(dialog, 2, &kind, &handle, &box) ||
            (kind & ~item_disabled) != push_button_item)
            return false;
        // The press shows long enough to be seen.
        ControlHandle button = dialog_item_control(dialog, 2);
        set_control_highlight(button, uint8_t(kButtonPressPart));
        win32_present();
        wait_ticks(kEscapePressTicks);
        set_control_highlight(button, control_active);
        if (item) *item = 2;
        return true;
    }
    case mouse_down_event:
    case mouse_up_event:
        return false;
    default:
        pump_network_packets();
        return false;
    }
}
