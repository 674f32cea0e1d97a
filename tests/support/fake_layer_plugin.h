#pragma once
// A plug-in layer plug-in for tests: a module registered by name whose entry point logs every selector it
// receives, with the fields of the layer messages, and answers what the test sets. Header only, so that
// the plug-in tests and the undo tests share it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "PlugIns/suite_plugins.h"

namespace fakeplugin {

struct received {
    std::string selector;
    picture* layer = nullptr;
    Rect rect{}; // Render: the rectangle; Update Rect: the changed one; Undo and Redo: the note's
    Handle* data = nullptr;
    Handle data_value = nullptr;
    uint8_t state_exchanged = 0;
    int16_t resize[4] = {};
    event_record* start = nullptr;
    suite_message header{};
    suite_plugin* current = nullptr; // the host's current plug-in during the call
};

struct behaviour {
    std::vector<received> log;
    int32_t result = 0;                 // answered to every selector
    Rect update{};                      // handed back by Update Rect
    std::map<picture*, Rect> update_of; // per layer, in place of update
    uint8_t lock_on_brush_down = 0;
    uint8_t own_picture_on_brush_down = 0;
    void* globals_to_leave = nullptr; // left in the header when not null
};

inline behaviour& plugin() {
    static behaviour b;
    return b;
}

inline bool is(const char* selector, const char* wanted) {
    return std::strcmp(selector, wanted) == 0;
}

inline int32_t entry(const char* selector, void* message) {
    behaviour& b = plugin();
    received got;
    got.selector = selector;
    got.current = current_suite_plugin;
    auto* header = static_cast<suite_message*>(message);
    got.header = *header;
    if (is(selector, kSelectorFloaterRender)) {
        auto* m = static_cast<floater_render_message*>(message);
        got.layer = m->layer;
        got.rect = *m->rect;
    } else if (is(selector, kSelectorFloaterUpdateRect)) {
        auto* m = static_cast<floater_update_rect_message*>(message);
        got.layer = m->layer;
        got.rect = *m->changed;
        auto own = b.update_of.find(m->layer);
        *m->update = own != b.update_of.end() ? own->second : b.update;
    } else if (is(selector, kSelectorFloaterBrushDown)) {
        auto* m = static_cast<floater_brush_down_message*>(message);
        got.layer = m->layer;
        got.start = m->start;
        *m->locked = b.lock_on_brush_down;
        *m->own_picture = b.own_picture_on_brush_down;
    } else if (is(selector, kSelectorFloaterResize)) {
        auto* m = static_cast<floater_resize_message*>(message);
        got.layer = m->layer;
        const int16_t values[] = {m->rows_top, m->rows_bottom, m->columns_right, m->columns_left};
        std::memcpy(got.resize, values, sizeof values);
    } else if (is(selector, kSelectorFloaterUndo) || is(selector, kSelectorFloaterRedo)) {
        auto* m = static_cast<floater_undo_message*>(message);
        got.layer = m->layer;
        got.data = m->data;
        got.data_value = m->data != nullptr ? *m->data : nullptr;
        got.rect = m->rect;
        got.state_exchanged = m->state_exchanged;
    } else if (is(selector, kSelectorFloaterOptions)) {
        got.layer = static_cast<floater_options_message*>(message)->layer;
    }
    if (b.globals_to_leave != nullptr) header->globals = b.globals_to_leave;
    b.log.push_back(got);
    return b.result;
}

inline constexpr char kModule[] = "fake layer plug-in module";
inline constexpr char kName[] = "Fake Floater";

// The selectors received since the last clear, in order.
inline std::vector<std::string> selectors() {
    std::vector<std::string> out;
    for (const received& r : plugin().log)
        out.push_back(r.selector);
    return out;
}

// The received entries of one selector.
inline std::vector<received> of(const char* selector) {
    std::vector<received> out;
    for (const received& r : plugin().log)
        if (r.selector == selector) out.push_back(r);
    return out;
}

// The module registered and one plug-in record in the host's layer plug-in list, both gone at the end;
// the log and the answers start afresh.
struct registered {
    suite_plugin* plugin;
    registered() {
        fakeplugin::plugin() = behaviour{};
        register_plugin_module(kModule, entry);
        plugin = new_suite_plugin(kModule, kName, kName);
        add_layer_plugin(plugin);
    }
    ~registered() {
        dispose_suite_plugin(plugin);
        unregister_plugin_module(kModule);
    }
    registered(const registered&) = delete;
    registered& operator=(const registered&) = delete;
};

// A plug-in layer of height by width pixels driven by plugin, bounds at its origin (0, 0); with
// with_original it keeps an original picture of the same size. Null when a picture cannot be made.
inline plugin_layer* make_layer(suite_plugin* driver, int16_t height, int16_t width, uint32_t flags,
                                bool with_original) {
    plugin_layer* p = alloc_plugin_layer();
    if (p == nullptr) return nullptr;
    if (init_picture(p, height, width, 0xff000000u) == nullptr) {
        release_picture(p);
        return nullptr;
    }
    p->kind = picture_kind_plugin;
    p->bounds = Rect{0, 0, height, width};
    p->plugin = driver;
    p->plugin_flags = flags;
    p->plugin_area = Rect{0, 0, height, width};
    if (with_original) p->original_picture = new_picture(height, width, 0xff000000u);
    return p;
}

} // namespace fakeplugin
