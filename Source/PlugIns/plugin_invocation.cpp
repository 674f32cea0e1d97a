#include "PlugIns/plugin_invocation.h"

#include "Controls/alerts.h"
#include "Network/network_session.h"
#include "Controls/progress_display.h"
#include "PlugIns/host_suites.h"
#include "PlugIns/plugin_menus.h"

// A plug-in's work is not recorded, so the peers of a session could not follow it.
bool plugin_refused_in_session() {
    if (!in_session()) return false;
    report_error(kPluginInSessionMessage);
    return true;
}

int16_t invoke_plugin(int16_t, int16_t, int16_t, void*) {
    plugin_refused_in_session();
    return 0;
}

void invoke_ai_filter_plugin(int16_t item, int16_t menu) {
    if (plugin_refused_in_session()) return;
    suite_plugin* plugin = plugin_of_menu_item(menu, item);
    if (plugin == nullptr) return;
    plugin_filter_message message{};
    // The plug-in changes the picture through the suites, inside the run's one undo step.
    plugin_filter_run run;
    start_progress(plugin->menu_text);
    const int32_t result = send_plugin_selector(plugin, kSelectorFilterGo, &message);
    close_progress();
    run.finish(result);
}
