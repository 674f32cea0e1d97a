#pragma once
// The formula being edited (a ring list of tokens, global for the life of the program) and the history of
// the last eight formulas that Apply, Preview, the apply operations and loading remembered; Tab recalls them
// in the formula dialog.
#include <cstdint>

#include "Color/colour_formula.h"

constexpr int16_t kFormulaHistorySlots = 8;

// The formula's list head.
list_node* current_formula();
// Frees every token of the formula.
void clear_formula();
// A new token, a copy of the record (links cleared); null when memory is short.
formula_token* copy_formula_token(const formula_token* token);
// Appends a copy of the token at the end of the list; false when memory is short.
bool append_formula_token(list_node* list, const formula_token* token);
// Frees every token of a list.
void free_formula_tokens(list_node* list);

// When the formula is not empty: its tokens are deselected and a copy of them fills the next slot.
void push_formula_history();
// The recall cursor starts at the newest formula remembered.
void reset_formula_history_cursor();
// Tab: the formula and the slot at the cursor exchange their tokens; the cursor moves to the next older
// slot. A trailing end-of-formula token is dropped and the tokens deselected. False with an empty history.
bool recall_formula_history();
int16_t formula_history_count();
// Forgets every remembered formula (tests and the end of the program).
void clear_formula_history();
