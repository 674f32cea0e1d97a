#include "Controls/script_errors.h"

#include <string>

#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

int32_t show_script_alert(int16_t n) {
    Str255 entry{};
    get_indexed_pstring(entry, kScriptMessageList, n);
    // The entry's own ^0 to ^3 take the texts set before; the entry then becomes parameter text 0.
    const std::string text = expand_param_texts(reinterpret_cast<const char*>(entry + 1), entry[0]);
    Str255 p{};
    set_pstring(p, text);
    set_param_texts(p, nullptr, nullptr, nullptr);
    return run_alert_dialog(kMessageAlert, alert_event_filter);
}
