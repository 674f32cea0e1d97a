#pragma once
// The suites the host hands a suite plug-in in every message (the third header word): the layout a
// plug-in module compiles against, so it needs nothing else of the program. A plug-in checks `version`
// and `size` before it calls anything; later versions only append members.
//
// Every call answers 0 when done, else a four-character code: 'DOC?' no current document, 'CANT' not now
// (no target, not a plug-in layer, no memory), 'PARM' a bad argument (a rectangle outside the target, a
// null pointer, a buffer too short), 'STOP' the user asked to stop. A refused call changes nothing.
#include <cstdint>

inline constexpr uint32_t kBasicSuiteVersion = 1;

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

// The current layer as a plug-in layer: its stored block and its second block. 'CANT' (and the host's
// message) when the current layer is not a plug-in layer.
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
