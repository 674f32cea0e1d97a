#pragma once
// Make Fractal Pattern (File > Libraries > Patterns): a new square document filled with a tiling fractal
// texture (Effects/fractal_texture.h). Dialog 64 sets the edge, power, feature size, softness, angle,
// thinness and output kind with a live 128 x 128 preview; the "make_fractal_texture" token records all
// but the output kind, which stays the current setting.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_registry.h"

struct canvas;

// The settings, kept from one run to the next; the dialog and a played token work on copies.
struct fractal_texture_settings {
    int16_t edge = 512;
    double power = -1.5;
    double feature_size = 1.0;
    double softness = 0.0;
    int32_t angle = 0; // 16.16 radians
    double thinness = 1.0;
    int16_t output = 1; // not in the token
};
extern fractal_texture_settings fractal_texture_kept;
// The number the next fractal document's name takes (the first is 1).
extern int16_t fractal_document_counter;

extern const effect_declaration fractal_texture_effect;

// The menu command (from_script false) and a played token's run with the kept settings (true): no
// dialog.
void fractal_texture_dialog(bool from_script);
// Draws the dialog's preview (item 3): a new 128 x 128 texture of the working settings, scaled to the
// item. The sliders' items are the bound dialog's.
void fractal_dialog_item_proc(WindowPtr dialog, int16_t item);
// A new document of edge x edge, named "<item 6 of list 1>-<counter>", filled with the texture and shown
// in its window, tiling when painted across its edges. False, with no document left, when the edge is not
// a power of two from 64 to 2048 (message 11, before anything is made), the canvas or the texture cannot
// be made, or the user stopped.
[[nodiscard]] bool make_fractal_document(int16_t edge, float power, float softness, float feature_size,
                                         float angle, float thinness, int16_t output);
// Records the "make_fractal_texture" token of the settings (opcode 146, 62 bytes).
void record_make_fractal_texture_token(const fractal_texture_settings& settings);

bool make_fractal_texture_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias);
std::span<const script_command_handler> fractal_script_handlers();

// The document windows live above this folder: the shell's hooks install open_document_window.
using fractal_window_proc = bool (*)(canvas* c);
void set_fractal_window_opener(fractal_window_proc proc);
// So is the program's default base colour a new document takes: the shell installs its reader. Without
// one the base colour is white.
using fractal_base_colour_proc = uint32_t (*)();
void set_fractal_base_colour_proc(fractal_base_colour_proc proc);
