#pragma once
// The three alert runners: centre the template on the monitor in use and run the window layer's alert
// call of the same kind with the program's filter. Each answers the number of the item that ended the
// alert; a missing template answers 2 (as Cancel), silenced alerts beep and answer 1.
#include <cstdint>

#include "Platform/DAR32_14/dar_dialogs.h"

// Missing template: "ALRT not found" in alert 6 first.
int32_t run_alert(int16_t alert_id);
// Missing template: a beep.
int32_t run_error_alert(int16_t alert_id);
// Missing template: "ALRT not found" in alert 6 first.
int32_t run_alert_variant3(int16_t alert_id);

// The filter of every alert: Escape presses button 2 for 8 ticks and ends the alert with it when item 2
// is a push button; other keys and presses go to the window layer; idle events let the networked session
// take its incoming message.
bool alert_event_filter(WindowPtr dialog, event_record* event, int16_t* item);
