#pragma once
// The formula dialog (185): the formula line built from tokens of five palettes, Preview and Apply without
// leaving the dialog, Save and Load, Tab to recall earlier formulas. Every way out forgets the open dialog
// (the compiler leaves dialog mode) and frees the palettes.
#include <cstdint>

#include "Color/colour_formula_engine.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

struct canvas;

constexpr int16_t kFormulaDialog = 185;
constexpr int16_t kFormulaPalettes = 5;

// Shows the dialog; true when it was closed with OK (the formula then ends with an end-of-formula token).
bool run_formula_dialog();
// The open formula dialog, null while none is open.
WindowPtr open_formula_dialog();

// The hint pass over the formula line, after tokens were inserted or moved: a hint of string list 12 after
// each argument separator or opening parenthesis that follows an operator or a closing parenthesis, or
// starts the formula. Only while the dialog is open.
void draw_formula_hints();

// The item of string list 13 that names a token code (0 for the end token, numbers, user variables and the
// complement channels, which no palette offers); the help dialog steps from it.
int16_t formula_name_index(int16_t code);

// The tokens palette k (0..4) offers, in order, with their names from string list 13, none selected.
// False when memory is short (the tokens made so far stay in the list).
bool build_formula_palette(int16_t k, list_node* into);

// The preview of item 25, which lives above this folder: installed once before the program starts.
struct formula_preview_hooks {
    void (*attach)(WindowPtr dialog, int16_t item, canvas* picture) = nullptr;
    void (*render)(const formula_area* target, const formula_area* second, const formula_instruction* code,
                   int16_t count) = nullptr;
    void (*draw)() = nullptr;
    bool (*click)(const event_record& event) = nullptr;
    void (*detach)() = nullptr;
};
void set_formula_preview_hooks(const formula_preview_hooks& hooks);
