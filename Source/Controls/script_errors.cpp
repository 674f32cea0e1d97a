#include "Controls/script_errors.h"

#include "Controls/alerts.h"

void report_script_error(int16_t n) {
    show_message_alert(32, n);
}
