/*
 * Turns mask and selection commands into script tokens and carries out a few selection display
 * commands. A channel is written as its kind plus its number among the channels of that kind, so
 * the record functions first look an entry up in the current canvas's list and write nothing when
 * it is missing. They then call the put functions with a null session, which sends the bytes to
 * the recorders instead of to one session. A token goes out as a header holding its total length,
 * followed by a body of exactly the remaining bytes, so the two must be changed together.
 */
#include "Selections/select_mask.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_token.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_state.h"
#include "Selections/selection_store.h"
#include "Selections/selection_undo.h"
#include "Selections/canvas_selection.h"
#include "Selections/shown_mask.h"

namespace {

// The list is circular and its head is not an entry, so the walk ends on coming back to the head.
// A null next means a head that was never set up and counts as empty. The callback returns false
// to stop early. It must not unlink its entry, because the next pointer is read after the callback
// returns.
template <typename F> void for_each_entry(const canvas* c, F&& f) {
    if (c == nullptr || c->channels.next == nullptr) return;
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next)
        if (!f(reinterpret_cast<channel_entry*>(n))) return;
}

} // namespace

void put_select_mask_token(script_session* session, int16_t kind, int16_t index) {
    // The length counts the header itself as well as the two shorts that follow, hence the 4.
    const script_token header{static_cast<uint16_t>(kSelectMaskCommand), 0, kScriptTokenHeaderSize + 4};
    const int16_t body[2] = {kind, index};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, body, 4, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(body, 4, script_data_short);
    }
}

// Entries are compared by address, so an entry of another canvas gives -1 even if its kind occurs
// here. With kinds 0, 2, 1, 2 in the list, the last entry gives 2.
int16_t channel_kind_index(const canvas* c, const channel_entry* entry) {
    if (entry == nullptr) return -1;
    int16_t seen = 0, found = -1;
    for_each_entry(c, [&](channel_entry* e) {
        // Counting comes before the identity test so that the entry counts itself and numbers
        // start at 1.
        if (e->kind == entry->kind) ++seen;
        if (e != entry) return true;
        found = seen;
        return false;
    });
    return found;
}

// The inverse of channel_kind_index for numbers from 1. A negative index, such as that function's
// -1, gives null.
channel_entry* find_channel_by_kind_index(const canvas* c, int16_t kind, int16_t index) {
    if (c == nullptr || index < 0 || c->channels.next == nullptr || list_is_empty(&c->channels))
        return nullptr;
    // The first entry already has number 1 under its own kind, so asking for it as 0 of that kind
    // is refused. Any other kind accepts 0, which the save and copy tokens use for a new mask.
    if (index == 0) {
        auto* first = reinterpret_cast<channel_entry*>(c->channels.next);
        return first->kind != kind ? first : nullptr;
    }
    channel_entry* found = nullptr;
    int16_t seen = 0;
    for_each_entry(c, [&](channel_entry* e) {
        // The number rises only on entries of the wanted kind. For kind 2, index 2 in a list of
        // kinds 0, 2, 1, 2, it becomes 1 at the second entry and 2 at the fourth, where the walk
        // stops.
        if (e->kind == kind && ++seen == index) found = e;
        return found == nullptr;
    });
    return found;
}

// The canvas must be the current one, since the token carries no document and a number from
// another list would name the wrong channel.
void record_select_mask(const canvas* c, const channel_entry* entry) {
    if (c == nullptr || c != current_canvas || entry == nullptr) return;
    const int16_t index = channel_kind_index(c, entry);
    if (index < 0) return;
    put_select_mask_token(nullptr, entry->kind, index);
}


namespace {

// The count is in shorts and is doubled to bytes for both writers.
void put_shorts(script_session* session, const int16_t* values, uint16_t count) {
    if (session != nullptr)
        session_put_bytes(session, values, uint16_t(count * 2), script_data_short);
    else
        record_token(values, uint16_t(count * 2), script_data_short);
}

// The length is that of the whole token, header included. The caller must write the rest of those
// bytes next, with no other token in between.
void put_header(script_session* session, int16_t opcode, int32_t length) {
    const script_token header{static_cast<uint16_t>(opcode), 0, length};
    if (session != nullptr)
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    else
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

// A name as tokens hold it: its length byte, its characters and a zero when that count is odd.
void put_name(script_session* session, const unsigned char* name) {
    // Zero filling supplies the padding byte after the characters. The buffer is larger than the
    // longest name kept here plus its length byte and padding.
    uint8_t bytes[258] = {};
    // The same limit is applied in put_save_selection_token when it works out the length. If the
    // two differed, the header would disagree with the bytes written.
    const uint8_t n = std::min<uint8_t>(name[0], kMostMaskNameLength);
    bytes[0] = n;
    std::memcpy(bytes + 1, name + 1, n);
    const auto size = static_cast<uint16_t>(pstring_payload_size(n));
    if (session != nullptr)
        session_put_bytes(session, bytes, size, script_data_raw);
    else
        record_token(bytes, size, script_data_raw);
}

} // namespace

void put_save_selection_token(script_session* session, int16_t kind, int16_t index, int16_t op, const unsigned char* name) {
    // The code tells a reader whether a name follows the four shorts. An empty name that is not
    // null still gives 1 and is written as a name of length 0.
    const int16_t code = name != nullptr ? 1 : 0;
    const int32_t name_bytes =
        name != nullptr ? pstring_payload_size(std::min<uint8_t>(name[0], kMostMaskNameLength)) : 0;
    // The 8 stands for the four shorts of the body; the name's size, padding included, is added
    // because the header goes out first.
    put_header(session, kSaveSelectionCommand, kScriptTokenHeaderSize + 8 + name_bytes);
    const int16_t body[4] = {kind, index, op, code};
    put_shorts(session, body, 4);
    if (name != nullptr) put_name(session, name);
}

void put_load_selection_token(script_session* session, int16_t kind, int16_t index, int16_t op) {
    put_header(session, kLoadSelectionCommand, kScriptTokenHeaderSize + 6);
    const int16_t body[3] = {kind, index, op};
    put_shorts(session, body, 3);
}

void put_load_from_layer_token(script_session* session, int16_t op) {
    put_header(session, kLoadSelectionFromLayerCommand, kScriptTokenHeaderSize + 2);
    put_shorts(session, &op, 1);
}

void record_save_selection(bool new_mask, const channel_entry* entry, int16_t op, bool with_name) {
    if (entry == nullptr) return;
    // A new mask is written as index 0 without a lookup. The entry is still needed then, for its
    // kind and, if asked for, its name.
    const int16_t index = new_mask ? 0 : channel_kind_index(current_canvas, entry);
    if (index < 0) return;
    put_save_selection_token(nullptr, entry->kind, index, op, with_name ? entry->name : nullptr);
}

void record_load_selection(const channel_entry* entry, int16_t op) {
    if (entry == nullptr) return;
    const int16_t index = channel_kind_index(current_canvas, entry);
    if (index < 0) return;
    put_load_selection_token(nullptr, entry->kind, index, op);
}

void record_load_selection_from_layer(int16_t op) {
    put_load_from_layer_token(nullptr, op);
}


// The opcode alone tells making from deleting; the body has the same form for both.
void put_mask_pair_token(script_session* session, int16_t opcode, int16_t kind, int16_t index) {
    put_header(session, opcode, kScriptTokenHeaderSize + 4);
    const int16_t body[2] = {kind, index};
    put_shorts(session, body, 2);
}

void put_copy_mask_token(script_session* session, int16_t source_kind, int16_t source_index, int16_t kind,
              int16_t index) {
    put_header(session, kCopyMaskOpcode, kScriptTokenHeaderSize + 8);
    const int16_t body[4] = {source_kind, source_index, kind, index};
    put_shorts(session, body, 4);
}

void put_mask_attributes_token(script_session* session, const mask_attributes_body& b) {
    // The name is cut and padded in a local buffer, so the caller's body stays unchanged and the
    // size is known before the header is written.
    uint8_t name[258] = {};
    const uint8_t n = std::min<uint8_t>(b.name[0], kMostEntryNameLength);
    name[0] = n;
    std::memcpy(name + 1, b.name + 1, n);
    const auto name_bytes = static_cast<uint16_t>(pstring_payload_size(n));
    // The 16 is made up of the channel's two shorts (4), the colour (4) and the remaining four
    // shorts (8).
    put_header(session, kMaskAttributesCommand, kScriptTokenHeaderSize + 16 + name_bytes);
    const int16_t channel[2] = {b.kind, b.index};
    const int16_t rest[4] = {b.opacity, b.visibility, b.view_masked, b.enabled};
    put_shorts(session, channel, 2);
    // The colour is sent as one long between two groups of shorts, so the body takes separate
    // calls with their own data types. The order of the calls is the layout of the token.
    if (session != nullptr)
        session_put_bytes(session, &b.colour, 4, script_data_long);
    else
        record_token(&b.colour, 4, script_data_long);
    put_shorts(session, rest, 4);
    if (session != nullptr)
        session_put_bytes(session, name, name_bytes, script_data_raw);
    else
        record_token(name, name_bytes, script_data_raw);
}


void record_new_mask(const channel_entry* entry) {
    // The lookup accepts a null entry and returns -1, so it can come before the null test.
    const int16_t index = channel_kind_index(current_canvas, entry);
    if (entry != nullptr && index >= 0) put_mask_pair_token(nullptr, kNewMaskOpcode, entry->kind, index);
}

void record_delete_mask(const channel_entry* entry) {
    // The number exists only while the entry is in the list, so this must be called before the
    // channel is unlinked.
    const int16_t index = channel_kind_index(current_canvas, entry);
    if (entry != nullptr && index >= 0) put_mask_pair_token(nullptr, kDeleteMaskOpcode, entry->kind, index);
}

void record_copy_mask(const channel_entry* source, bool to_new, const channel_entry* destination) {
    if (source == nullptr || destination == nullptr) return;
    const int16_t source_index = channel_kind_index(current_canvas, source);
    // The destination must be given even for a new mask, because its kind is written beside index
    // 0.
    const int16_t index = to_new ? 0 : channel_kind_index(current_canvas, destination);
    if (source_index < 0 || index < 0) return;
    put_copy_mask_token(nullptr, source->kind, source_index, destination->kind, index);
}

void record_copy_mask_to_layer() {
    // There is no body, so the length is just the header's.
    put_header(nullptr, kCopyMaskToFloaterOpcode, kScriptTokenHeaderSize);
}


void record_mask_attributes(const channel_entry* entry) {
    canvas* c = current_canvas;
    if (c == nullptr || entry == nullptr) return;
    mask_attributes_body b;
    b.kind = entry->kind;
    b.index = channel_kind_index(c, entry);
    if (b.index < 0) return;
    // Only canvas and layer masks with a mask record supply a colour and opacity. Other entries
    // get the fixed colour below and opacity 0.
    const bool own =
        entry->mask != nullptr && (entry->kind == channel_canvas_mask || entry->kind == channel_layer_mask);
    b.colour = own ? entry->mask->value32 : static_cast<int32_t>(0xFFFF0000u);
    b.opacity = own ? entry->mask->value16 : 0;
    b.visibility = is_channel_visible(entry) ? 1 : 0;
    // Polarity belongs to canvas masks only; -1 marks it as not applying, which keeps it apart
    // from a real 0.
    b.view_masked = entry->kind == channel_canvas_mask && entry->mask ? entry->mask->view_masked : -1;
    // Only a layer mask can be written as disabled here; every other entry is written as enabled.
    b.enabled = entry->kind == channel_layer_mask && entry->mask ? entry->mask->active : 1;
    copy_pstring(b.name, entry->name, sizeof b.name);
    put_mask_attributes_token(nullptr, b);
}

// The selection display options: the drawing mode and the mask colour.

uint32_t current_mask_color = 0x00FF0000;
void (*clear_marked_friskets_hook)(canvas* c) = nullptr;

void put_frisket_draw_mode_token(script_session* session, int16_t mode) {
    const script_token header{static_cast<uint16_t>(kFrisketDrawModeOpcode), 0, kScriptTokenHeaderSize + 2};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &mode, 2, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&mode, 2, script_data_short);
    }
}

int16_t get_selection_drawing_mode() {
    const canvas* c = current_canvas;
    // The outside flag counts only while drawing is limited, so a value left in it does not change
    // the answer 0.
    if (c == nullptr || !c->drawing_limited) return 0;
    return c->drawing_outside_selection ? 2 : 1;
}

void record_selection_command(int16_t opcode, uint16_t extra) {
    record_command_with_extra(static_cast<uint16_t>(opcode), extra);
}

void put_rectangle_selection_token(script_session* session, const Rect& rect, int16_t style) {
    constexpr uint16_t kRectangleSelectionLength = kScriptTokenHeaderSize + 10;
    const script_token header{static_cast<uint16_t>(kRectangleSelectionCommand), 0, kRectangleSelectionLength};
    // The order is top, left, bottom, right and then the style. These five shorts are the 10 bytes
    // in the length.
    const int16_t values[5] = {rect.top, rect.left, rect.bottom, rect.right, style};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, values, sizeof values, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(values, sizeof values, script_data_short);
    }
}

void record_frisket_draw_mode(int16_t mode) {
    put_frisket_draw_mode_token(nullptr, mode);
}

// The mode is passed on and recorded as given, with no range check here.
void set_selection_drawing_mode_recorded(int16_t mode) {
    set_selection_drawing_mode(mode);
    record_frisket_draw_mode(mode);
}

void set_mask_color(uint32_t rgb) {
    // The top byte is dropped, so 0xFF123456 is kept, and later recorded, as 0x00123456.
    current_mask_color = rgb & 0x00ffffffu;
    redraw_element(kElementMaskColor, false);
    canvas* c = current_canvas;
    if (c != nullptr && find_shown_mask(c) == nullptr)
        if (auto* window = static_cast<WindowPtr>(c->window)) {
            Rect whole{};
            get_window_port_rect(window, &whole);
            invalidate_window_rect(window, &whole);
        }
    // Recording does not depend on a document being open.
    record_long_value(kMaskColorSlot, static_cast<int32_t>(current_mask_color));
}

void clear_friskets() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    if (c->selection_mask_present) {
        // Remembered so that a commit is made only for a step that was opened here.
        const bool undo = selection_undo.selection != nullptr;
        // The step is opened before the mask, its outline and the flag change, so that it can take
        // in the state before clearing.
        if (undo) selection_undo.selection(c, kClearMaskUndo);
        (void)set_marquee_visible(false);
        drop_selection_mask();
        rebuild_selection_outline(nullptr);
        c->selection_mask_present = 0;
        if (undo && selection_undo.commit) selection_undo.commit();
        record_command(kClearFrisketsOpcode);
    } else if (clear_marked_friskets_hook) {
        clear_marked_friskets_hook(c);
    }
    // Set on both paths, and also when there was neither a mask nor a hook to act.
    c->thumbnails_dirty = 1;
}
