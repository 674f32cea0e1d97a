#include "Controls/alert_runs.h"

#include <cstdio>

#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

// The program's alert templates are not among its resources yet, so the alert is shown by number in a
// box with an accepting and a cancelling button.
int16_t run_alert(int16_t n) {
    if (alerts_silenced()) return 1;
    char text[48];
    std::snprintf(text, sizeof text, "Alert %d", int(n));
    return MessageBoxA(layer_frame_window(), text, "Alert", MB_OKCANCEL) == IDOK ? 1 : 2;
}

} // namespace

int16_t run_error_alert(int16_t n) {
    return run_alert(n);
}

int16_t run_alert_variant3(int16_t n) {
    return run_alert(n);
}
