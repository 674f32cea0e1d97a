/*
 * Keeps a canvas showing one frame of an on-disk stack, and writes that canvas back before another
 * frame replaces it. New stacks pass through the file and options dialogs, a free-space check and
 * build_frame_stack, which attaches the stack and visits its frames so that they get written. The
 * menu moves go through move_current_stack, which calls go_to_frame for the current stack and,
 * while following is on, for the clone source's stack. Canvas and stack point at each other, so
 * discard_frame_stack clears the canvas's pointer and current_frame_stack along with freeing the
 * stack. The functions for numbered names at the end touch no stack.
 */
#include "FileFormats/frame_stack_operations.h"

#include <cstdio>
#include <cstring>

#include "AppShell/file_dialogs.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/clone_frame_following.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/volume_space.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/frame_stack_palette.h"
#include "FileFormats/saved_sf_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/selection_services.h"

frame_stack* current_frame_stack = nullptr;

namespace {

// Indexes into string list kMessageList: the save dialog's prompt and the file name it proposes.
constexpr int16_t kPromptText = 275;
constexpr int16_t kDefaultNameText = 6;

frame_stack* stack_of(canvas* c) {
    return c ? static_cast<frame_stack*>(c->frame_stack) : nullptr;
}

void free_onion_pictures(frame_stack* stack) {
    // The loop variable is a reference to the pointer, so clearing it empties the array entry
    // itself and a second call finds nothing to free.
    for (picture*& onion : stack->onion) {
        if (onion) dispose_picture(onion);
        onion = nullptr;
    }
}

// Frees the stack of c without storing anything: the file keeps what was written so far.
void discard_frame_stack(canvas* c) {
    frame_stack* stack = stack_of(c);
    if (!stack) return;
    // The onion pictures are reached through the stack record, so they go before free_ptr releases
    // it.
    dispose_frame_stack(stack);
    free_onion_pictures(stack);
    // The global is compared while the stack still exists and cleared before the palette closes,
    // so that nothing drawing the palette can reach the freed record.
    if (current_frame_stack == stack) {
        current_frame_stack = nullptr;
        close_frame_stack_palette();
    }
    free_ptr(reinterpret_cast<Ptr>(stack));
    c->frame_stack = nullptr;
}

// Makes the stack c's own and current, with its onion pictures and slots.
bool attach_frame_stack(canvas* c, frame_stack* stack) {
    c->frame_stack = stack;
    stack->document = c;
    list_insert_after(open_frame_stacks.prev, &stack->links);
    stack->fill_new_frames = 1;
    stack->current_frame = 0;
    // One picture fewer than there are layers, because one slot shows the document's own canvas:
    // with 3 layers, onion[0] and onion[1] are made.
    for (int16_t k = 0; k + 1 < stack->layers; ++k) {
        stack->onion[k] = new_picture(c->height, c->width, 0);
        if (!stack->onion[k]) {
            report_error(message_out_of_memory);
            // c already points at the stack here, so discarding through c also frees the onion
            // pictures made in earlier passes. The caller must not use the stack after false.
            discard_frame_stack(c);
            return false;
        }
    }
    // Set before the palette opens, since open_frame_stack_palette takes its stack from this
    // global and does nothing when it is null.
    current_frame_stack = stack;
    assign_frame_slots(stack);
    open_frame_stack_palette();
    return true;
}

struct stack_choice {
    FSSpec file;
    int16_t layers = kFrameStackMinLayers;
    int16_t storage_kind = frame_kind_full;
};

// The save dialog for a new stack file, then the options; false when either is cancelled.
bool ask_new_stack(stack_choice* choice) {
    Str255 prompt{}, name{};
    get_indexed_pstring(prompt, kMessageList, kPromptText);
    get_indexed_pstring(name, kMessageList, kDefaultNameText);
    folder_location* folder = SavedSFState::Instance().Slot(sf_slot_frame_stacks);
    if (!ask_save_file(&choice->file, nullptr, prompt, name, nullptr, nullptr, kFrameStackFileType, folder))
        return false;
    return run_frame_stack_options_dialog(frame_options_new, &choice->layers, &choice->storage_kind);
}

// Message 353 with the number of frames that fit when the volume cannot hold frames frames.
bool room_for_frames(const stack_choice& choice, int16_t height, int16_t width, int16_t frames) {
    // Widening the first factor makes the whole product 64-bit, so large frames cannot overflow
    // it. If a pixel takes 4 bytes, a 480 by 640 frame is 1,228,800 bytes, and 10,000,000 free
    // bytes are reported as room for 8 frames.
    const int64_t frame_size = int64_t(height) * width * frame_kind_bytes(choice.storage_kind);
    const int64_t free_bytes = get_volume_free_space(choice.file.vRefNum);
    if (free_bytes >= frame_size * frames) return true;
    unsigned char fit[32]{};
    // Builds a length-prefixed string: the digits start at fit[1] and the count returned by
    // snprintf becomes the length byte. The longest 64-bit number has 20 characters, well within
    // the buffer.
    fit[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(fit + 1), sizeof(fit) - 1, "%lld",
                                   static_cast<long long>(frame_size > 0 ? free_bytes / frame_size : 0)));
    set_param_texts(nullptr, nullptr, fit, nullptr);
    report_error(kMessageStackTooBig);
    return false;
}

// Creates and opens the file, attaches the stack to c and walks through its first frames.
bool build_frame_stack(canvas* c, const stack_choice& choice, int16_t frames, bool watch) {
    const FSSpec& f = choice.file;
    if (!create_frame_stack_file(f.name, f.vRefNum, f.parID, c->height, c->width, choice.storage_kind, 0))
        return false;
    // The document's canvas takes the last slot, and it is entered there before attach_frame_stack
    // assigns the slots.
    const int16_t slot = int16_t(choice.layers - 1);
    frame_stack* stack = open_frame_stack(f.name, f.vRefNum, f.parID, true, choice.layers, slot);
    if (!stack) {
        // The file was just made, so failing to open it is a fault of the disk, not a wrong answer.
        report_error(message_file_not_created);
        return false;
    }
    stack->slots[slot].shown = c;
    if (!attach_frame_stack(c, stack)) return false;
    if (watch) set_cursor_by_id(cursor_watch, false);
    bool walked = true;
    // The file starts with no frames, so each step stores the frame before it and thereby appends
    // it. With 3 frames, going to 0 writes the starting picture, going to 2 writes frame 1, and
    // the return to 0 below writes frame 2; without that return the last frame would be missing
    // from the file.
    for (int32_t i = 0; i < frames && walked; ++i)
        walked = go_to_frame(stack, i, true);
    walked = walked && go_to_frame(stack, 0, true);
    if (watch) set_cursor_by_id(cursor_arrow, false);
    if (!walked) discard_frame_stack(c);
    return walked;
}

} // namespace

void init_frame_stack_defaults() {
    // Must run before a stack is attached, because attach_frame_stack links new stacks in after
    // this list's last node.
    list_init(&open_frame_stacks);
    current_frame_stack = nullptr;
    composite_on_store = 1;
}

void follow_current_document() {
    canvas* c = current_canvas;
    frame_stack* before = current_frame_stack;
    current_frame_stack = c ? static_cast<frame_stack*>(c->frame_stack) : nullptr;
    // The palette exists while a stack is current, and shows that stack.
    if (!current_frame_stack)
        close_frame_stack_palette();
    else if (current_frame_stack != before)
        open_frame_stack_palette();
}

bool is_frame_stack_current() {
    return current_canvas && current_canvas->frame_stack && current_frame_stack;
}

bool store_current_frame(frame_stack* stack) {
    // An index equal to frame_count is allowed: it is the new frame past the end, shown on the
    // canvas but not yet in the file.
    if (!stack || stack->current_frame < 0 || stack->current_frame > stack->header.frame_count) return false;
    canvas* c = stack->document;
    const int32_t index = stack->current_frame;
    const bool has_layers = !list_is_empty(&c->children);
    // An unchanged frame already in the file is not written again. A frame past the end is written
    // even when untouched, since the file has no copy of it yet.
    if (c->thumbnails_dirty || index >= stack->header.frame_count || has_layers) {
        if (!write_frame(stack, index, c)) return false;
        c->thumbnails_dirty = 0;
    }
    // Runs only after the write succeeded, so a failed write returns with nothing appended.
    if (index == stack->header.frame_count && !append_frame_slot(stack)) return false;
    if (database_is_valid(c->extra_plane)) dispose_database_ref(c->extra_plane);
    return true;
}

bool go_to_frame(frame_stack* stack, int32_t index, bool fill_new_frame) {
    if (!stack || index < 0 || index > INT16_MAX) return false;
    // A frame beyond the one past the end (counting the frame that storing appends) would leave a gap
    // that no frame fills.
    const int32_t count =
        stack->header.frame_count + (stack->current_frame == stack->header.frame_count ? 1 : 0);
    if (index > count) return false;
    // Must come before the load, which replaces what the canvas shows. When storing fails the move
    // is given up and the canvas keeps its unsaved frame.
    if (!store_current_frame(stack)) return false;
    load_frame_slots(stack, index, fill_new_frame);
    if (stack == current_frame_stack) update_frame_stack_palette();
    canvas* c = stack->document;
    // Friskets and undo steps belong to the frame just left, so they are dropped rather than
    // applied to the new one.
    free_canvas_friskets(c);
    invalidate_canvas_rect(c, nullptr);
    empty_undo_lists(c);
    return true;
}

namespace {

// The clone source document that the current stack's moves carry along: another open document that is
// a frame stack, while following is on.
frame_stack* followed_source(const frame_stack* stack) {
    canvas* source = clone_source_document;
    if (!clone_frames.follow_frames || !source || source == stack->document || !source->frame_stack)
        return nullptr;
    for (canvas* open : open_document_list())
        if (open == source) return static_cast<frame_stack*>(source->frame_stack);
    return nullptr;
}

// Moves the current stack to index and the followed clone source with it; refreshes the "Last Effect"
// items.
bool move_current_stack(int32_t index, bool fill) {
    frame_stack* stack = current_frame_stack;
    bool moved = false;
    if (stack) {
        frame_stack* source = followed_source(stack);
        if (source && clone_frames.offset_pending) {
            // Taken before the move, while current_frame is still the frame on which the source
            // was chosen or first used. With the source at frame 7 and this stack at 2 the offset
            // is 5, so a step to 3 takes the source to 8. Clearing the flag keeps that offset for
            // later moves.
            clone_frames.frame_offset = clone_frames.source_frame - stack->current_frame;
            clone_frames.offset_pending = 0;
        }
        moved = go_to_frame(stack, index, fill);
        if (moved && source) {
            // The sum is made in 64 bits and must name a frame the source already has, so
            // following never adds frames to the source. When it does not, the message appears but
            // the current stack's own move stands and still counts as a success.
            const int64_t n = int64_t(stack->current_frame) + clone_frames.frame_offset;
            if (n >= 0 && n < source->header.frame_count)
                go_to_frame(source, int32_t(n), false);
            else
                report_error(kMessageCloneFrameMissing);
        }
    }
    update_last_effect_items();
    return moved;
}

} // namespace

bool go_to_next_frame(int16_t fill) {
    frame_stack* stack = current_frame_stack;
    if (stack && stack->current_frame > stack->header.frame_count) {
        update_last_effect_items();
        return false;
    }
    // From the last frame this leads to the one past the end, and from there one further, because
    // leaving it appends it. Without a stack the index is only a placeholder: the call returns
    // false after refreshing the menu items.
    return move_current_stack(stack ? stack->current_frame + 1 : 0, fill != 0);
}

bool go_to_previous_frame() {
    frame_stack* stack = current_frame_stack;
    if (stack && stack->current_frame <= 0) {
        update_last_effect_items();
        return false;
    }
    return move_current_stack(stack ? stack->current_frame - 1 : 0, false);
}

bool go_to_first_frame() {
    return move_current_stack(0, false);
}

bool go_to_last_frame() {
    frame_stack* stack = current_frame_stack;
    // An empty stack has no last frame; the index computed below would be -1.
    if (stack && stack->header.frame_count <= 0) {
        update_last_effect_items();
        return false;
    }
    return move_current_stack(stack ? stack->header.frame_count - 1 : 0, false);
}

void reload_current_frame() {
    frame_stack* stack = current_frame_stack;
    if (!stack) return;
    const uint8_t saved = composite_on_store;
    // Compositing is switched off for this one store, and the setting is put back whether or not
    // it succeeds. The slots are reloaded only after a successful store, so a failed one does not
    // replace the canvas.
    composite_on_store = 0;
    const bool stored = store_current_frame(stack);
    composite_on_store = saved;
    if (stored) load_frame_slots(stack, stack->current_frame, false);
    update_frame_stack_palette();
}

void redisplay_current_frame() {
    frame_stack* stack = current_frame_stack;
    if (!stack) return;
    // Nothing is stored first, so changes made on the canvas since the last store are replaced by
    // the file's frame.
    read_frame(stack, stack->current_frame, stack->document);
    invalidate_canvas_rect(stack->document, nullptr);
    forward_draw_document_view(stack->document, nullptr, nullptr);
}

void close_frame_stack(canvas* c) {
    frame_stack* stack = stack_of(c);
    if (!stack) return;
    store_current_frame(stack);
    // Noted beforehand because discard_frame_stack clears current_frame_stack, after which the
    // comparison could no longer tell.
    const bool was_current = current_frame_stack == stack;
    discard_frame_stack(c);
    if (was_current) update_last_effect_items();
}

bool new_frame_stack_from_picture(int16_t frames) {
    canvas* c = current_canvas;
    // A document that already has a stack is refused, as its frame_stack pointer can hold only
    // one.
    if (!c || frames < 1 || stack_of(c)) return false;
    stack_choice choice;
    if (!ask_new_stack(&choice)) return false;
    if (!room_for_frames(choice, c->height, c->width, frames)) return false;
    return build_frame_stack(c, choice, frames, false);
}

bool start_saving_frames(int16_t frames) {
    return new_frame_stack_from_picture(frames);
}

bool new_frame_stack(int16_t frames, int16_t width, int16_t height, float resolution, int16_t units,
                     uint32_t paper_color) {
    if (frames < 1) return false;
    stack_choice choice;
    if (!ask_new_stack(&choice)) return false;
    if (!room_for_frames(choice, height, width, frames)) return false;
    file_reference file{choice.file.vRefNum, choice.file.parID, {}};
    copy_pstring(file.name, choice.file.name, 64);
    // The fill colour gets its top byte set to 0xFF, while the canvas's paper_color field below
    // keeps the value as passed.
    canvas* c = new_canvas(height, width, &file, paper_color | 0xFF000000u, true);
    if (!c) {
        report_error(message_out_of_memory);
        return false;
    }
    c->paper_color = paper_color;
    c->canvas_resolution = resolution;
    c->canvas_resolution_unit = units;
    if (!open_document_window(c)) {
        dispose_picture(c);
        return false;
    }
    // On failure build_frame_stack has left no stack attached to c, so only the window and the
    // canvas remain to be undone. The window goes first, and current_canvas is cleared before the
    // canvas it names is freed.
    if (!build_frame_stack(c, choice, frames, true)) {
        close_document_window(c);
        if (current_canvas == c) current_canvas = nullptr;
        dispose_picture(c);
        return false;
    }
    return true;
}

namespace {

// The last run of digits of a length-prefixed name: its first index and its length (0 when none).
void last_digit_run(const unsigned char* name, int* first, int* length) {
    // Byte 0 is the length and characters start at 1, so both loops stop there. For "take07b" end
    // settles on 6 and start on 4, giving first 5 and length 2.
    int end = name[0];
    while (end >= 1 && !(name[end] >= '0' && name[end] <= '9'))
        --end;
    int start = end;
    while (start >= 1 && name[start] >= '0' && name[start] <= '9')
        --start;
    *first = start + 1;
    *length = end - start;
}

} // namespace

bool increment_file_number(unsigned char* name) {
    int first = 0, length = 0;
    last_digit_run(name, &first, &length);
    // Works from the last digit leftwards: "shot199" turns into "shot200" and returns true, while
    // "shot99" is left as "shot00" and returns false. A name without digits is unchanged and also
    // returns false.
    for (int i = first + length - 1; i >= first; --i) {
        if (name[i] != '9') {
            ++name[i];
            return true;
        }
        name[i] = '0';
    }
    return false;
}

bool has_room_for_numbers(const unsigned char* name, int32_t count) {
    int first = 0, length = 0;
    last_digit_run(name, &first, &length);
    if (length == 0 || count < 0) return false;
    // Past 18 digits only a run of leading nines can bring the count's carry to the top.
    constexpr int kWidest = 18;
    // The count is below 10^18, so at most 1 carries out of the last 18 digits, and any leading
    // digit other than 9 absorbs it.
    for (int i = first; i < first + length - kWidest; ++i)
        if (name[i] != '9') return true;
    const int start = length > kWidest ? first + length - kWidest : first;
    int64_t value = 0, limit = 1;
    for (int i = start; i < first + length; ++i) {
        value = value * 10 + (name[i] - '0');
        limit *= 10;
    }
    // The count includes the present number: "98" has room for 2 names, 98 and 99, since 98 + 2
    // equals the limit 100, but not for 3.
    return value + count <= limit;
}
