#pragma once
// The program's own clipboard: the picture that Copy and Cut leave for Paste, and the state of its
// exchange with the system clipboard.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

// The layer that Copy and Cut leave for Paste; null while there is none. Owned: it is released before it
// is replaced.
extern picture* clipboard_layer;

struct clipboard_state {
    uint8_t own_content = 0;      // the clipboard picture is newer than the system clipboard
    int16_t last_scrap_count = 0; // the scrap's change count when the clipboard was last synchronised
    uint8_t question_shown = 0;   // the export question is on screen: export and text writes wait
};
extern clipboard_state clipboard;

// The paper colour the clipboard picture is laid on when it leaves the program (0x00FFFFFF at start).
extern uint32_t paper_color;

// What the clipboard needs of the pictures, which sit above this folder: Pictures fills these in when it
// starts (register_clipboard_picture_ops, Pictures/clipboard_picture_ops.h). Null until then.
struct clipboard_picture_ops {
    // new_picture: a picture of the size filled with the value; null without memory.
    picture* (*make)(int16_t height, int16_t width, uint32_t fill);
    // dispose_layer.
    void (*release)(picture* layer);
    // count pixels of the layer's plane row from column, read with wet paint applied, laid over `row`
    // as a plain composite (the layer's own selection limit left out).
    void (*composite_row)(picture* layer, int16_t row, int16_t column, int16_t count, uint32_t* pixels);
    // prepare_desired_memory: frees the tile library's desired memory; false when it cannot.
    bool (*prepare_memory)();

    // For the clipboard commands. duplicate_layer: a copy of the whole layer; null when it cannot be made.
    picture* (*duplicate)(picture* layer);
    // Moves a layer (and its children) by the offsets.
    void (*offset)(picture* layer, int16_t dx, int16_t dy);
    // add_new_layer: the layer added above the current one in one undo step of the command, named,
    // recorded (record_paste with the position), selected and made current.
    void (*add_layer)(canvas* c, picture* layer, int16_t undo_command, int16_t record_left,
                      int16_t record_top);
    // fill_picture_rect: the rectangle of the picture's plane filled (coverage kept unless replaced).
    void (*fill_rect)(picture* pic, Rect area, uint32_t fill, bool replace_coverage);
    // fill_selected_area: the selected part of the area (the picture's own coordinates) given the value,
    // through the canvas mask (through_mask) or by the picture's row writes.
    void (*fill_selected)(picture* pic, const Rect* area, uint32_t value, bool through_mask);
    // erase_selected_mask_area: the selected part of the area (canvas coordinates) of a mask unmasked.
    void (*erase_selected_mask)(struct mask_channel* mask, const Rect* area);
    void (*update_bounds)(picture* layer);
    void (*invalidate)(canvas* c, const Rect* area);
    void (*mark_thumbnails)(canvas* c);
    // Script recording: an argument-less token, and whether recording is suspended (read and set).
    void (*record)(uint16_t opcode);
    bool (*recording_suspended)();
    void (*set_recording_suspended)(bool suspended);
    // A new document record of the size filled with the paper colour and named (length-prefixed; empty:
    // the next untitled name, counted with File > New's), and its
    // window opened (false: the canvas is the caller's to dispose). Filled in by DocumentWindows
    // (register_clipboard_window_ops).
    canvas* (*new_document)(int16_t height, int16_t width, uint32_t paper, const unsigned char* name);
    bool (*open_window)(canvas* c);
    // Clear of a shape layer: what the tool in hand deletes there (its points, the selection, or the
    // Delete command's work). Filled in by DocumentWindows (register_clipboard_window_ops).
    void (*clear_shape_layer)(canvas* c, picture* layer);
    // While the text tool edits a text layer the clipboard commands are the text's: the command's opcode
    // (cut, copy, paste, clear, select all) done on the edited text; false, nothing done, when no text is
    // being edited. Filled in by DocumentWindows (register_clipboard_window_ops).
    bool (*edit_text)(int16_t command);
};
extern clipboard_picture_ops clipboard_pictures;

// The command done on the text being edited through edit_text; false when no text is being edited.
bool text_edited(int16_t command);

// Releases the clipboard picture (null afterwards).
void release_clipboard_layer();
