/*
 * Turns the current frame stack into numbered picture files or one grid picture, and asks which
 * kind of movie to save. The numbered export borrows the stack's own canvas as the place each
 * frame is read into, so it stores the painted frame first and loads it again at the end. The grid
 * export reads its frames into a new canvas instead. The dialog works only on the values its
 * caller passes in; none of the three functions reads the two global settings.
 */
#include "FileFormats/frame_stack_exports.h"

#include <cstdio>
#include <cstring>

#include "Controls/contents_manager.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_numbers.h"
#include "Controls/progress_display.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/selection_services.h"

int16_t movie_save_choice = movie_save_avi;
int16_t movie_frames_per_second = 30;

namespace {

constexpr int16_t kProgressText = 165;
constexpr int16_t kUntitledText = 6;
constexpr int16_t kUserFolderKind = 2;
constexpr int16_t kNoteBytes = 256;

} // namespace

// The canvas's file_name serves as the running name: it is counted up in place between saves, so
// after a full export it is the name of the last file.
bool save_frames_as_numbered_files() {
    frame_stack* stack = current_frame_stack;
    canvas* c = stack ? stack->document : nullptr;
    if (!c || !ask_save_document(c, true)) return false;
    if (!has_room_for_numbers(c->file_name, stack->header.frame_count)) {
        report_error(kMessageNoRoomForNumbers);
        return false;
    }
    // The loop below reads frames over the canvas, so what is painted there has to reach the
    // stack's file first.
    if (!store_current_frame(stack)) return false;
    Str255 title{};
    get_indexed_pstring(title, kMessageList, kProgressText);
    start_progress(title);
    const int32_t count = stack->header.frame_count;
    bool saved = true;
    for (int32_t i = 0; i < count && saved; ++i) {
        // A frame that cannot be read is not saved, and either failure ends the loop before the
        // name is counted up.
        saved = read_frame(stack, i, c) && save_document_in_format(c, false, i == 0) == 0;
        // Leaving at the last frame keeps the name from being counted past it, and a lone frame
        // never reaches the division by count - 1.
        if (!saved || count == 1 || i == count - 1) break;
        // The name was checked for room, so a number that runs over stops without a message.
        if (!increment_file_number(c->file_name)) saved = false;
        // With 5 frames, i = 1 gives 65535 / 4 = 16383. The product is made in 64 bits because it
        // passes the 32-bit limit from i = 32769 on. A true result from set_progress ends the
        // export as failed.
        if (saved && set_progress(uint16_t(int64_t(i) * 65535 / (count - 1)), true)) saved = false;
    }
    close_progress();
    // The canvas holds the last frame read; the current frame comes back without storing that picture
    // over it.
    load_frame_slots(stack, stack->current_frame, false);
    invalidate_canvas_rect(c, nullptr);
    return saved;
}

bool frame_stack_to_nozzle() {
    frame_stack* stack = current_frame_stack;
    if (!stack) return false;
    const frame_stack_header& h = stack->header;
    int32_t rows = 0, columns = 0;
    nozzle_grid(h.frame_count, &rows, &columns);
    // The sides are worked out in 64 bits and checked before they are narrowed to the 16 bits that
    // new_canvas is given.
    const int64_t height = int64_t(h.height) * rows, width = int64_t(h.width) * columns;
    if (height > max_canvas_side || width > max_canvas_side) {
        report_error(message_out_of_memory);
        return false;
    }
    file_reference file{};
    get_indexed_pstring(file.name, kMessageList, kUntitledText);
    if (file.name[0] > 63) file.name[0] = 63;
    ContentsManager* contents = ContentsManager::Instance();
    if (contents && contents->IsInitialised()) {
        file.volume = contents->GetFolderVolume(kUserFolderKind);
        file.directory = contents->GetFolderDirID(kUserFolderKind);
    }
    set_cursor_by_id(cursor_watch, false);
    canvas* c = new_canvas(int16_t(height), int16_t(width), &file, 0xFF000000u, true);
    if (c) {
        // Frames fill the grid row by row. With 4 columns and frames 100 high and 80 wide, frame 6
        // goes to row 6 / 4 = 1 and column 6 % 4 = 2, that is top 100, left 160.
        for (int32_t i = 0; i < h.frame_count; ++i)
            read_frame_at(stack, i, c, int16_t(i / columns * h.height), int16_t(i % columns * h.width));
    }
    set_cursor_by_id(cursor_arrow, false);
    if (!c) {
        report_error(message_out_of_memory);
        return false;
    }
    // Until a window has opened on the picture it belongs to this function, which therefore
    // disposes of it on failure.
    if (!open_document_window(c)) {
        dispose_picture(c);
        return false;
    }
    select_whole_canvas(c);
    c->paper_color = 0xFFFFFFFFu;
    c->thumbnails_dirty = 1;
    ensure_layer_note(c);
    if (c->note) {
        char text[kNoteBytes];
        std::snprintf(text, sizeof text, "image hose %d items (height %d, width %d)", int(h.frame_count),
                      int(h.height), int(h.width));
        set_pstring(c->note, text, kNoteBytes);
    }
    return true;
}

bool run_save_movie_dialog(int16_t* choice, int16_t* frames_per_second) {
    constexpr int16_t kDialog = 193, kCancelItem = 2, kFirstChoiceItem = 3, kChoices = 5, kRateItem = 8,
                      kRateLabelItem = 9;
    WindowPtr dialog = open_centered_dialog(kDialog, nullptr, window_in_front());
    if (!dialog) {
        report_error(message_out_of_memory);
        return false;
    }
    int16_t chosen = *choice >= 0 && *choice < kChoices ? *choice : movie_save_avi;
    // Starting from true lets the first call of show hide the rate items when the initial choice
    // is not AVI.
    bool rate_shown = true;
    auto show = [&]() {
        choose_dialog_radio(dialog, kFirstChoiceItem, kChoices, chosen);
        // The rate belongs to AVI movies alone.
        const bool with_rate = chosen == movie_save_avi;
        if (with_rate == rate_shown) return;
        rate_shown = with_rate;
        for (int16_t item : {kRateItem, kRateLabelItem}) {
            if (with_rate)
                show_dialog_item(dialog, item);
            else
                hide_dialog_item(dialog, item);
        }
        if (with_rate) select_dialog_field(dialog, kRateItem);
    };
    set_dialog_item_number(dialog, kRateItem, *frames_per_second);
    select_dialog_field(dialog, kRateItem);
    show();
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancelItem) break;
        // Item 6 gives choice 3, movie_save_numbered. The rate field, item 8, lies just past this
        // range and is ignored by the test for item 1 below.
        if (item >= kFirstChoiceItem && item < kFirstChoiceItem + kChoices) {
            chosen = int16_t(item - kFirstChoiceItem);
            show();
            continue;
        }
        if (item != 1) continue;
        // For the other choices the field is not read and the old rate is kept, so a bad number
        // left in the hidden field cannot hold up OK.
        int32_t rate = *frames_per_second;
        if (chosen == movie_save_avi) {
            Str255 text{};
            get_dialog_item_text(dialog, kRateItem, text);
            rate = whole_number_in_field(text, 3);
            if (rate < 1 || rate > 100) {
                beep();
                select_dialog_field(dialog, kRateItem);
                continue;
            }
        }
        *choice = chosen;
        *frames_per_second = int16_t(rate);
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}
