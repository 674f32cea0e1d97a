#pragma once
// Brush plug-ins for tests, the sibling of fake_layer_plugin.h: modules registered by name whose entry
// points log every selector with the state or start record it carries, answer what the test sets, and hand
// back a packed state. Each record sits in the host's brush plug-in list with its id and flags.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Brushes/brush_plugins.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/suite_plugins.h"

namespace fakebrush {

struct received {
    std::string plugin; // which of the fakes
    std::string selector;
    std::string state;             // Unpack: the state sent
    event_record* start = nullptr; // Go: the start record
};

struct behaviour {
    std::vector<received> log;
    int32_t result = 0;     // answered to every selector
    std::string packed;     // what Pack hands back
    int packed_length = -1; // the length byte Pack writes, when not that of packed (a damaged answer)
};

inline behaviour& plugins() {
    static behaviour b;
    return b;
}

inline std::string state_text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

template <int N> int32_t entry(const char* selector, void* message) {
    behaviour& b = plugins();
    received got;
    got.plugin = "fake " + std::to_string(N);
    got.selector = selector;
    if (std::strcmp(selector, kSelectorBrushUnpack) == 0 ||
        std::strcmp(selector, kSelectorFloaterUnpack) == 0)
        got.state = state_text(static_cast<plugin_state_message*>(message)->state);
    else if (std::strcmp(selector, kSelectorBrushGo) == 0)
        got.start = static_cast<plugin_brush_go_message*>(message)->start;
    else if (std::strcmp(selector, kSelectorBrushPack) == 0) {
        auto* m = static_cast<plugin_pack_message*>(message);
        const size_t n = std::min(b.packed.size(), sizeof m->state - 1);
        std::memcpy(m->state + 1, b.packed.data(), n);
        m->state[0] = static_cast<unsigned char>(b.packed_length >= 0 ? b.packed_length : int(n));
    }
    b.log.push_back(got);
    return b.result;
}

// The selectors received since the last clear, without the host's load and unload announcements.
inline std::vector<std::string> selectors() {
    std::vector<std::string> out;
    for (const received& r : plugins().log)
        if (r.selector != kSelectorReload && r.selector != kSelectorUnload) out.push_back(r.selector);
    return out;
}

// A brush plug-in module N registered and its record in the brush plug-in list, both gone at the end.
template <int N> struct registered {
    suite_plugin* plugin;
    registered(const char* name, int16_t id, uint32_t flags) {
        const std::string module = "fake brush plug-in module " + std::to_string(N);
        register_plugin_module(module.c_str(), entry<N>);
        plugin = new_suite_plugin(module.c_str(), name, name);
        plugin->id = id;
        plugin->flags = flags;
        add_brush_plugin(plugin);
    }
    ~registered() {
        const std::string module = plugin->module_name;
        if (locked_brush_plugin == plugin) {
            send_plugin_selector(plugin, kSelectorUnlock, nullptr);
            locked_brush_plugin = nullptr;
        }
        dispose_suite_plugin(plugin);
        unregister_plugin_module(module.c_str());
    }
    registered(const registered&) = delete;
    registered& operator=(const registered&) = delete;
};

} // namespace fakebrush
