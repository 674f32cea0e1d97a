/*
 * Hands the element binders a lookup from a slider's command name to the address of its field in
 * g_text_tool.
 */
#include "Text/text_element_procs.h"

#include <cstring>

#include "Controls/element_binders.h"
#include "Controls/element_roles.h"
#include "Text/text_tool_settings.h"

namespace {

// The setting a text slider shows and moves, by its command's name.
int32_t* text_slider_value_for(ConstStringPtr command) {
    if (command == nullptr) return nullptr;
    const struct {
        const char* name;
        int32_t* setting;
    } sliders[] = {
        {"Set Text Point Size", &g_text_tool.point_size},
        {"Set Text Tracking", &g_text_tool.tracking},
        {"Set Text Leading", &g_text_tool.leading},
    };
    // The command holds its length in byte 0, so "Set Text Leading" matches only with 16 there;
    // testing the length first keeps memcmp within the name.
    for (const auto& s : sliders)
        if (command[0] == std::strlen(s.name) && std::memcmp(command + 1, s.name, command[0]) == 0)
            return s.setting;
    return nullptr;
}

const element_procs kTextProcs{.slider_setting = text_slider_value_for};

} // namespace

void register_text_element_procs() {
    register_element_procs(kTextProcs);
}
