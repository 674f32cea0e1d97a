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
// Left (28) and right (29) move the caret by one character or collapse the selection; up and down do
// nothing.
void text_key_move_caret(canvas* doc, uint8_t key);
// Left (28) and right (29) move the end of the selection away from where it started.
void text_key_extend_selection(canvas* doc, uint8_t key);
// Home and End: the caret to the start or the end of the text; extending, the end of the selection away
// from where it started goes there.
void text_key_line_end(canvas* doc, bool to_end, bool extend);
// Blinks the caret of the text being edited.
void text_tool_idle(canvas* doc);
// Whether the Edit menu's clipboard commands go to the text being edited: the text tool is current and
// so is a selected text layer.
bool text_editor_active();
// The clipboard commands on the text being edited; false, nothing done, when no text is being edited.
// The text crosses the system clipboard as 'TEXT'.
bool text_editor_copy();
bool text_editor_cut();
bool text_editor_paste();
bool text_editor_clear();
bool text_editor_select_all();
// The clipboard command of the opcode (cut, copy, paste, clear or select all) on the text being edited.
bool text_editor_command(int16_t command);
// Takes a key for the text tool while it is current and a selected text layer is current: true when the
// key was an edit of the text (or a code 0, which is ignored); Enter, function keys, the other control
// keys (Escape, Tab...) and keys with the command modifier are left to the other key handling.
bool text_tool_key(event_record* event);
