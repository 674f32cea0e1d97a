#pragma once
// What a layer plug-in does to its own layer through the plug-in layer suite (basic_suite.h, version 2):
// making the layer, reading and writing its pixels and its original's, and noting its changes in the undo
// step of the user's choice it answers (a note of the layer's planes, a note of its parameter block).
#include <cstdint>

#include "PlugIns/basic_suite.h"

struct canvas;
struct plugin_layer;
struct suite_plugin;
struct undo_record;

// The command the undo step of what a layer plug-in does carries ("Invoke Current Plugin Floater").
constexpr int16_t kPluginLayerUndoCommand = 174;

// The user's choice that a layer plug-in answers (its menu item, the layer's options), from construction
// to destruction. While it lives the Edit menu stops at the document's newest undo step and front redo
// step of before (plugin_undo_refs.h), the plug-in may make a layer and note changes, and everything it
// changes goes into one undo step, opened at its first change; at the end the step is closed and what
// the plug-in made or wrote is redrawn. Calls nest: only the outermost one opens and closes.
class plugin_layer_call {
  public:
    plugin_layer_call();
    ~plugin_layer_call();
    plugin_layer_call(const plugin_layer_call&) = delete;
    plugin_layer_call& operator=(const plugin_layer_call&) = delete;

  private:
    bool outer_ = false;
    undo_record* undo_before_ = nullptr;
    undo_record* redo_before_ = nullptr;
};

// The suite calls of version 2 (basic_suite.h), answering for the host's current plug-in.
int32_t suite_make_layer(const plugin_layer_spec* spec);
int32_t suite_get_layer_size(int32_t* height, int32_t* width);
int32_t suite_read_layer(int32_t original, const suite_rect* rect, uint32_t* pixels, int32_t capacity);
int32_t suite_write_layer(const suite_rect* rect, const uint32_t* pixels, int32_t count);
int32_t suite_save_layer_planes(uint32_t planes, const suite_rect* rect);
int32_t suite_note_change(const void* state, int32_t state_size, const void* data, int32_t data_size,
                          const suite_rect* rect, int32_t rerender);
