#include "Controls/script_errors.h"

#include <cstring>
#include <string>

#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_resources.h"

int32_t show_script_alert(int16_t n) {
    Str255 entry{};
    get_indexed_pstring(entry, kScriptMessageList, n);
    // The entry's own ^0 to ^3 take the texts set before; the entry then becomes parameter text 0.
    const std::string text = expand_param_texts(reinterpret_cast<const char*>(entry + 1), entry[0]);
    Str255 p{};
    p[0] = uint8_t(text.size());
    std::memcpy(p + 1, text.data(), p[0]);
    set_param_texts(p, nullptr, nullptr, nullptr);
    return run_alert_dialog(kMessageAlert, alert_event_filter);
}
