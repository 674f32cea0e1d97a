#pragma once
// The suites the host hands a suite plug-in in every message (the third header word): the layout a
// plug-in module compiles against, so it needs nothing else of the program. A plug-in checks `version`
// and `size` before it calls anything; later versions only append members.
//
// Every call answers 0 when done, else a four-character code: 'DOC?' no current document, 'CANT' not now
// (no target, not a plug-in layer, no memory), 'PARM' a bad argument (a rectangle outside the target, a
// null pointer, a buffer too short), 'STOP' the user asked to stop. A refused call changes nothing.
#include <cstdint>

inline constexpr uint32_t kBasicSuiteVersion = 2;

// The calls' results besides 0.
inline constexpr int32_t kSuiteNoDocument = int32_t(0x444F433F);   // 'DOC?'
inline constexpr int32_t kSuiteCannotNow = int32_t(0x43414E54);    // 'CANT'
inline constexpr int32_t kSuiteBadParameter = int32_t(0x5041524D); // 'PARM'
inline constexpr int32_t kSuiteStopped = int32_t(0x53544F50);      // 'STOP'

// Picture coordinates, bottom and right exclusive.
struct suite_rect {
    int32_t top, left, bottom, right;
};

// The current gradient over a fill rectangle (canvas coordinates).
struct gradient_suite {
    // Prepares the current gradient over the rectangle, which must lie inside the current document.
    int32_t (*set_fill_rect)(const suite_rect* rect);
    // count colours (0x00RRGGBB) of the prepared fill from (x, y) rightward; capacity is out's room in
    // words. The row must lie inside the fill rectangle.
    int32_t (*read_row)(int32_t x, int32_t y, int32_t count, uint32_t* out, int32_t capacity);
};

// What a layer plug-in asks of the plug-in layer it makes (version 2).
struct plugin_layer_spec {
    uint32_t original; // 0 none; 1 the current layer (a pixel layer), which the new layer takes the place of;
                       // 2 an empty picture of the layer's size
    uint32_t flags;    // 0x1 brushes paint the original, which the plug-in renders from (needs an original);
                       // 0x4 the plug-in is asked for update rectangles; 0x80 the layer keeps it loaded
    const void* data;  // the layer's first parameter block, copied; size 0: none
    int32_t size;
};
inline constexpr uint32_t kLayerOriginalNone = 0;
inline constexpr uint32_t kLayerOriginalCurrentLayer = 1;
inline constexpr uint32_t kLayerOriginalEmpty = 2;

// Planes a plug-in saves into its note of a change (save_layer_planes).
inline constexpr uint32_t kLayerPlaneImage = 0x1;
inline constexpr uint32_t kLayerPlaneFourth = 0x2;
inline constexpr uint32_t kLayerPlaneExtra = 0x4;

// The current layer as a plug-in layer: its stored block and its second block. 'CANT' (and the host's
// message) when the current layer is not a plug-in layer.
//
// From version 2 the calls after save_undo_tiles act on the plug-in's own layer: the one whose message
// it is answering, else the current layer when it is a plug-in layer of this plug-in ('CANT' otherwise).
// Layer pixels are 32-bit as the layer keeps them: the top byte its transparency (0 opaque, 0xFF
// clear), then red, green, blue; rectangles are in the layer's own coordinates, inside (0, 0, height,
// width). Making a layer and noting changes are offered only while the plug-in answers the user's choice
// (its menu item, the layer's options): all the choice changes is one undo step.
struct plugin_layer_suite {
    // The block's size in bytes into *size, and up to capacity bytes of it into out (out may be null with
    // capacity 0 to ask the size).
    int32_t (*get_data)(void* out, int32_t capacity, int32_t* size);
    // Replaces the block with a copy of size bytes (0: no block).
    int32_t (*set_data)(const void* data, int32_t size);
    int32_t (*get_extra_data)(void* out, int32_t capacity, int32_t* size);
    int32_t (*set_extra_data)(const void* data, int32_t size);
    // Saves the layer's tiles under the rectangle (layer coordinates) into the open undo step: plane 0
    // the image, 3 the fourth plane.
    int32_t (*save_undo_tiles)(int32_t plane, const suite_rect* rect);

    // Version 2.
    // Makes a plug-in layer of this plug-in in the current document and makes it current; its pixels are
    // clear until the plug-in writes them, and the whole layer is pending to be rendered.
    int32_t (*make_layer)(const plugin_layer_spec* spec);
    // The layer's size: height and width (either may be null).
    int32_t (*get_layer_size)(int32_t* height, int32_t* width);
    // The pixels of the rectangle, row after row, of the layer (original 0) or of its original picture
    // (original 1; 'CANT' without one) into pixels, which holds capacity words.
    int32_t (*read_layer)(int32_t original, const suite_rect* rect, uint32_t* pixels, int32_t capacity);
    // Writes the layer's pixels of the rectangle, row after row, whole (transparency too).
    int32_t (*write_layer)(const suite_rect* rect, const uint32_t* pixels, int32_t count);
    // Notes the layer's planes (kLayerPlane* bits) under the rectangle in the choice's undo step before the
    // plug-in changes them: undo and redo exchange those tiles.
    int32_t (*save_layer_planes)(uint32_t planes, const suite_rect* rect);
    // Notes a change of the layer in the choice's undo step: state (a copy of size bytes, or none) is the
    // parameter block the layer is to have again when the change is undone (the note and the layer
    // exchange their blocks on every undo and redo); data (a copy, or none) and rect are handed back with
    // "Plugin Floater Undo" and "Plugin Floater Redo"; with rerender, undo and redo have the layer
    // rendered again over the area they change.
    int32_t (*note_change)(const void* state, int32_t state_size, const void* data, int32_t data_size,
                           const suite_rect* rect, int32_t rerender);
};

// The brush engine, for plug-in brushes.
struct brush_suite {
    // Paints a stroke with the current brush variant from the press (the host's event record of it, its
    // point in the window's local coordinates) until the button is released, in the document, which must
    // be the current one; the last three are null. Nothing for a null press or another document.
    void (*paint_stroke_from_event)(const void* press, void* document, void*, void*, void*);
};

struct basic_suite {
    uint32_t version; // kBasicSuiteVersion
    uint32_t size;    // sizeof(basic_suite) as the host built it

    // The target a filter works on (the current pixel layer or the document's canvas): its bounds, from
    // (0, 0), and the area of the selection within it (the whole target without a selection). Either
    // pointer may be null.
    int32_t (*get_target)(suite_rect* bounds, suite_rect* area);
    // The colours (0x00RRGGBB) of the target's pixels in the rectangle, row after row, into pixels, which
    // holds capacity words. The rectangle must lie inside the target.
    int32_t (*read_pixels)(const suite_rect* rect, uint32_t* pixels, int32_t capacity);
    // Writes the colours (the top byte is ignored) of the rectangle, row after row, through the selection:
    // unselected pixels keep theirs. The rectangle must lie inside the area. The first write of a run
    // opens the run's undo step, so all a run writes is undone at once.
    int32_t (*write_pixels)(const suite_rect* rect, const uint32_t* pixels, int32_t count);
    // Moves the progress marker to done of total; 'STOP' when the user asked to stop.
    int32_t (*progress)(int32_t done, int32_t total);
    // Shows the host's message of that number (of its message list); 'PARM' for one outside the list.
    int32_t (*show_message)(int32_t number);
    // Undoes the document's newest step or redoes its front redo step.
    int32_t (*undo)();
    int32_t (*redo)();

    const gradient_suite* gradients;
    const plugin_layer_suite* plugin_layers;
    const brush_suite* brushes;
};
