/*
 * Keeps text edits as notes in the open undo record and replays them on the layer's text block.
 * Typed and deleted notes carry a copy of the characters and turn into each other when applied:
 * one selects and deletes them, the other inserts them again one by one. Attribute and content
 * notes hold a snapshot that is swapped with the layer's, so their type stays. After each change
 * of the block the layer is refreshed, and after typed or deleted notes it is also named after its
 * text.
 */
#include "Scripts/undo_text_steps.h"

#include <cstring>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_sub_steps.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"

namespace {

undo_record* open_text_step() {
    canvas* c = current_canvas;
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

// Refuses a null layer or a record without a steps list. The note goes to the back, so that undo,
// walking from the back, meets the latest edit first.
undo_step* add_text_note(int16_t type, text_layer* layer) {
    undo_record* r = open_text_step();
    if (layer == nullptr || r == nullptr || r->steps.next == nullptr) return nullptr;
    auto* s = reinterpret_cast<undo_step*>(alloc_ptr_clear(sizeof(undo_step)));
    if (s == nullptr) return nullptr;
    s->type = type;
    s->subject = as_picture(static_cast<layer_header*>(layer));
    list_insert_after(r->steps.prev, as_node(s));
    return s;
}

// Null characters give an empty string, while a null result means that memory was short. The copy
// belongs to the note and is freed by free_text_step.
char* copy_characters(const char* characters) {
    const size_t n = characters != nullptr ? std::strlen(characters) : 0;
    char* copy = reinterpret_cast<char*>(alloc_ptr(static_cast<int32_t>(n + 1)));
    if (copy == nullptr) return nullptr;
    if (n > 0) std::memcpy(copy, characters, n);
    copy[n] = 0;
    return copy;
}

// The cast does not check the layer's kind, so the subject has to be a text layer. A null block
// makes apply_text_step leave the note as it is.
text_block* block_of(const undo_step* s) {
    if (s->subject == nullptr) return nullptr;
    return as_text(static_cast<layer_header*>(s->subject))->block;
}

// One character: a byte, or on a Japanese system a lead and a trail byte as lead x 256 + trail.
const char* next_character(const char* c, bool japanese, int32_t* code) {
    *code = static_cast<unsigned char>(*c);
    const char* next = japanese ? CharNextA(c) : c + 1;
    // The casts to unsigned char keep bytes above 127 from counting as negative. Lead 130 and
    // trail 160 give 130 * 256 + 160 = 33440.
    if (next - c > 1) *code = *code * 256 + static_cast<unsigned char>(c[1]);
    return next;
}

void remove_typed(undo_step* s, text_block* b) {
    const bool japanese = QXIsJapanSystem();
    int32_t n = 0, code;
    // Counts characters, not bytes, because the selection is made in characters: three two-byte
    // characters typed at 4 select 4 to 7, although the copy has six bytes.
    for (const char* c = s->chars; *c != 0; c = next_character(c, japanese, &code))
        ++n;
    // A negative position counts as the start of the text.
    const auto start = static_cast<uint32_t>(s->text_start < 0 ? 0 : s->text_start);
    b->placement->SetSelection(start, start + static_cast<uint32_t>(n));
    b->placement->DeleteSelection();
    relayout_text_block(b);
    mirror_text(b);
    refresh_text_layer(b);
    // The characters stay in the note, since the next replay has to insert them again.
    s->type = step_text_deleted;
    s->text_end = static_cast<int16_t>(s->text_start + n);
}

void restore_deleted(undo_step* s, text_block* b) {
    const bool japanese = QXIsJapanSystem();
    // The caret is set once, and the characters then go in from first to last.
    b->placement->SetCaret(static_cast<uint32_t>(s->text_start < 0 ? 0 : s->text_start));
    // InsertCharacter needs this argument; its contents are not used here, as the whole layer is
    // refreshed at the end.
    float_rect area;
    for (const char* c = s->chars; *c != 0;) {
        int32_t code;
        c = next_character(c, japanese, &code);
        b->placement->InsertCharacter(code, area, false);
    }
    mirror_text(b);
    refresh_text_layer(b);
    s->type = step_text_typed;
    // The end is left unset, as in a fresh typed note; remove_typed works it out again from the
    // characters.
    s->text_end = -1;
}

} // namespace

void undo_note_text_typed(text_layer* layer, int16_t position, const char* characters) {
    if (undo_step* s = add_text_note(step_text_typed, layer)) {
        s->text_start = position;
        s->text_end = -1;
        s->chars = copy_characters(characters);
    }
}

void undo_note_text_deleted(text_layer* layer, int16_t start, int16_t end, const char* characters) {
    if (undo_step* s = add_text_note(step_text_deleted, layer)) {
        s->text_start = start;
        s->text_end = end;
        s->chars = copy_characters(characters);
    }
}

// Has to be called before the parameters change, because replay puts back what is saved here.
void undo_save_text_layer(text_layer* layer) {
    if (undo_step* s = add_text_note(step_text_attributes, layer))
        save_text_parameters(layer, &s->text_parameters);
}

void undo_save_text_content(text_layer* layer) {
    if (undo_step* s = add_text_note(step_text_content, layer)) {
        s->text_curve.curve_block = nullptr;
        save_text_curve(layer, &s->text_curve);
    }
}

void apply_text_step(undo_step* s) {
    text_block* b = block_of(s);
    if (b == nullptr) return;
    text_layer* layer = as_text(static_cast<layer_header*>(s->subject));
    switch (s->type) {
    case step_text_typed:
        // Without a character copy the text and the note's type stay as they were.
        if (s->chars != nullptr) remove_typed(s, b);
        name_text_layer_after_text(layer);
        break;
    case step_text_deleted:
        if (s->chars != nullptr) restore_deleted(s, b);
        name_text_layer_after_text(layer);
        break;
    // The exchanged parameters or curve change the text's extent: its bounds follow and both areas redraw.
    case step_text_attributes:
        // The note now holds the parameters just replaced, so applying it again brings them back.
        swap_text_parameters(layer, &s->text_parameters);
        relayout_text_block(b);
        refresh_text_layer(b);
        break;
    case step_text_content:
        swap_text_curve(layer, &s->text_curve);
        relayout_text_block(b);
        refresh_text_layer(b);
        break;
    default:
        break;
    }
}

void free_text_step(undo_step* s) {
    // Either type may be found here, depending on whether the note was last undone or redone, and
    // both own the characters. An attributes note has nothing to free here.
    if (s->type == step_text_typed || s->type == step_text_deleted) {
        free_ptr(reinterpret_cast<Ptr>(s->chars));
        s->chars = nullptr;
    } else if (s->type == step_text_content) {
        free_text_curve_snapshot(&s->text_curve);
    }
}
