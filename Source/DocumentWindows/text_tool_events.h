#pragma once
// The text tool (tool kind 16) in a document window: a press puts the caret into the current text layer
// or makes a new text layer at the press; keys typed while a selected text layer is current edit it;
// idle passes blink its caret.
#include <cstdint>

struct canvas;
struct event_record;
struct text_layer;

void text_tool_mouse_down(event_record* event);
// The character high x 256 + low at the caret (high 0 for a single-byte character), one undo step.
void text_key_insert_char(canvas* doc, uint8_t low, uint8_t high);
void text_key_return(canvas* doc);
// Deletes the selection, or the character before the caret.
void text_key_delete(canvas* doc);
// Left (28) and right (29) move the caret by one character; up and down do nothing.
void text_key_move_caret(canvas* doc, uint8_t key);
// Left (28) and right (29) move the end of the selection away from where it started.
void text_key_extend_selection(canvas* doc, uint8_t key);
void text_tool_idle(canvas* doc);
// Takes a key for the text tool while it is current and a selected text layer is current: true when the
// key was an edit of the text (or a code 0, which is ignored); Enter, function keys, the other control
// keys (Escape, Tab...) and keys with the command modifier are left to the other key handling.
bool text_tool_key(event_record* event);
