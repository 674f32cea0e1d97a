#pragma once
// The Script palette's script list: one stored script of the current script library shown as an outline,
// one row per command and value token and, for opened rows, one per parameter. The opened and selected
// marks live in the script's own token headers, so they survive closing the list.
#include <cstdint>
#include "Controls/element_ids.h"

struct param_description;

constexpr int16_t kScriptListRowHeight = 20;

// The listed script's number in the current script library, -1 when the list is empty.
extern int16_t listed_script;
// The row marked as the one being played, -1 when none.
extern int16_t highlighted_row;
// The top row shown and the number of rows that fit.
extern int32_t first_visible_row;
extern int16_t visible_rows;
// While the listed script is the one being recorded: its length when it was listed (walks stop there);
// otherwise 0.
extern int32_t recorded_length;
// Set when at least one row is selected.
extern uint8_t has_selection;

// Walks the listed script (writable to change marks); the rows counted, or -1 when the walk failed or
// nothing is listed. Walks stop at recorded_length when it is set.
int16_t walk_listed_script(bool (*callback)(const param_description* row, int16_t number), bool writable);
// The number of visible rows of the listed script (0 when none is listed or it cannot be read).
int32_t total_script_list_rows();

// With recompute, clamps the first visible row and redraws the list; then sets has_selection and
// updates the "Last Effect" items.
void refresh_script_list(bool recompute);
// Moves the first visible row up when the rows after it no longer fill the list.
void clamp_first_visible_row();
// When row is not visible it becomes the middle row (within the rows there are); true when it scrolled.
bool scroll_script_list_to_row(int32_t row);
// Recomputes the rows that fit from the list's height, clamps and redraws.
void resize_script_list(int16_t list_height);
// Scroll-bar parts of the list's bar: the arrows step one row, the page parts a list's height less one row;
// the thumb sets the first row to the value the drag left.
constexpr int16_t kScrollUpArrow = 20, kScrollDownArrow = 21, kScrollPageUp = 22, kScrollPageDown = 23,
                  kScrollThumb = 129;
// One step of a press on the bar (thumb_value is read for the thumb only): the first visible row moves
// within 0 and the last full page, and the list is redrawn when it moved; true when it moved.
bool script_list_scroll_click(int16_t part, int32_t thumb_value);
// Values of the list's scroll bar.
void script_list_scroll_metrics(int32_t* min, int32_t* value, int32_t* page, int32_t* max);

// Flips the opened mark, or sets the selected mark, of the row's token; false for rows that carry no
// marks (only command and value slot rows do) or when the token cannot be rewritten.
bool toggle_script_list_row(int32_t row);
bool select_script_list_row(int32_t row);
// Clears the selected mark of every row, or sets it in every command and value slot row.
void deselect_all_script_list_rows();
void select_all_script_list_rows();
// The number of selected rows, the number and script position of the first; false when none is selected.
bool find_selected_rows(int32_t* count, int32_t* first_row, int32_t* first_position);

// While a playback is paused: lists the playing library script when it is not listed yet (with every row
// deselected) and marks the row of the next token to play as selected instead of the row marked before,
// scrolling it into view. Other selected rows keep their marks.
void follow_playback();

// Asks for a script with the chooser and lists it (a script being recorded is listed as far as it is
// written); false when nothing was chosen or the script cannot be read, which leaves the list empty.
bool open_script_in_list();
// Asks a name and lists a new empty script stored under it; false when no script was made.
bool new_script_in_list();
// Shows script number in the list from its first row; false (and the list empty) when it cannot be read.
bool list_script(int16_t number);

// Empties the list and redraws it.
void close_script_list();
