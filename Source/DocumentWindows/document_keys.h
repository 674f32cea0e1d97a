#pragma once
// Keys of the document windows (the small text fields first, then the shortcuts, then Return and Enter),
// the nudge that the arrow-key commands call, and Delete: clearing the selected area or removing the
// selected layers.
#include <cstdint>

#include "DocumentWindows/view_command_services.h"

struct canvas;
struct event_record;

// The document windows' key handler.
void document_key(event_record* event);
// The shortcut manager's value of a key: the lower-cased character, the key code in bits 8..15 when
// the character lies outside '!'..'~', and the modifier bits (Ctrl 0x1000000, Shift 0x2000000,
// Alt 0x8000000, the context bit 0x10000000).
uint32_t shortcut_key_value(const event_record& event);

// The step of the nudge commands (16.16): with a current layer one picture pixel, or one window pixel
// while zoomed out; without one exactly one window pixel.
int32_t nudge_step(const canvas* c);
// nudge_selection and delete_selection_contents (declared with the view commands) are the document
// keys' too: a nudge moves the selected layers by whole pixels, the first key-down of a press opening
// the undo step that its auto-keys join; Delete (layers only, layers first) clears the selected area
// or removes the selected layers.
