#pragma once
// An effect's dialog bound from its field table: each field with a dialog item and a control is shown
// from the working copy of the parameters and writes it back as the user changes it; the preview item
// shows the effect on the area it works on, made again after every change. OK keeps the working copy,
// Cancel drops it (the caller owns it either way).
#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

// Renders the effect into the open preview, with the working copy.
using effect_preview_render = void (*)(const effect_declaration& effect, const void* params, void* context);

// A target without a picture and with a render has a preview of its own: the render draws the preview
// item itself (the effect's own picture, made from the parameters alone), whenever the item is drawn and
// after every change. A dialog without a preview item whose target has a picture (one that previews in
// the document window) has its render called after every change, with no preview open.
struct effect_dialog_target {
    picture* target = nullptr; // what the preview is cut from
    Rect rect{};               // the area the effect works on, in the target's coordinates
    bool layer_committed = false;
    effect_preview_render render = nullptr;
    void* context = nullptr;
};

// Runs the dialog on params (the working copy); true on OK. False on Cancel, or when the dialog or its
// preview could not open (memory reported).
[[nodiscard]] bool run_effect_dialog(const effect_declaration& effect, void* params, const effect_dialog_target& target);

// While the dialog is up: shows a field's value from the working copy again (for hooks that change it)
// and has the preview made again.
void show_effect_field(const effect_declaration& effect, int field_index);
void refresh_effect_preview();
// The menu of a bound pop-up while the dialog is up (for hooks that enable its items); null otherwise.
struct dar_menu;
dar_menu* effect_dialog_popup_menu(int field_index);
