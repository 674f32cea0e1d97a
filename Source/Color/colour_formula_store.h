#pragma once
// Stored formulas: 'FSCM' resources of the user folder's writable support file, one a formula, named by
// the formula's name. A stored formula is the token list itself (names included), not compiled code; the
// shipped ones come in the support file's first copy. The main resource file is never written.
#include <cstdint>
#include <string>
#include <vector>

#include "Color/colour_formula.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr ResType kStoredFormulaType = 0x4653434D; // 'FSCM'
constexpr int32_t kStoredTokenSize = 46;

// The bytes of a formula as the resource holds them in memory (the resource layer swaps the count, the
// link words and each token's code and value by type): the count, then each token's record.
std::vector<uint8_t> stored_formula_bytes(const list_node* formula);
// Appends the stored tokens to the list, none selected, names cut to 31 characters. The block is used only
// when its count is 0 or more and it holds every token it counts; false otherwise, with nothing appended.
// Running out of memory drops the remaining tokens.
bool read_stored_formula(const uint8_t* bytes, int32_t size, list_node* into);

// Asks for a name (dialog 187) and stores the current formula under it in the support file, asking first
// (alert 188) when one of that name exists. False when nothing was stored.
bool save_formula();
// Replaces the current formula with the stored one of that name, the old one remembered in the history.
// Nothing happens when none has the name (or its block is damaged): false.
bool load_formula(ConstStringPtr name);
// The names of the stored formulas in ascending byte order (bytes compared as signed values; a name
// follows its own prefixes).
std::vector<std::string> stored_formula_names();
// The load dialog (189): loads the name chosen from the sorted list.
void choose_formula_to_load();
// Told when the formula changed under the dialog (a load), so that its formula line is drawn again.
void set_formula_changed_proc(void (*proc)());
