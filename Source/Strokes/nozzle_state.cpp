/*
 * Keeps the current image hose nozzle in nozzle_state and moves it between files, scripts, the
 * nozzle library and the engine. A load releases the old nozzle, reads a picture, parses the
 * description in its note into the record, allocates the row buffers and then shows and records
 * the name. When the interactive load finds no usable description, the user's answers are written
 * into the note as text and go through the same parser. A library picture is only borrowed, so
 * letting go of it must not dispose of it.
 */
#include "Strokes/nozzle_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "AppShell/file_dialogs.h"
#include "Controls/dialog_step.h"
#include "Base/menu_state.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_open.h"
#include "FileFormats/saved_sf_state.h"
#include "Libraries/library_nozzle_picture.h"
#include "Libraries/nozzle_library.h"
#include "Palettes/tool_token_writers.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_text_scanner.h"
#include "Strokes/stroke_records.h"

nozzle_record nozzle_state{};

namespace {

constexpr int16_t kMissingNozzleAlert = 136;

// The parser's reading position over the note's characters.
struct note_cursor {
    // The characters have no terminator, so each read of *p comes after a test of p against end.
    const char* p;
    const char* end;

    void skip_blanks() {
        while (p < end && char_class(*p) == char_class_blank)
            ++p;
    }
    // A word: letters and digits starting with a letter, compared in upper case.
    bool word(const char* expected) {
        skip_blanks();
        if (p >= end || char_class(*p) != char_class_word) return false;
        const char* start = p;
        while (p < end && (char_class(*p) == char_class_word || char_class(*p) == char_class_digit))
            ++p;
        // The whole run is taken before comparing, so ITEMS2 does not pass for ITEMS. Only the
        // note's letters are folded, so expected must be in upper case. After a mismatch p stays
        // beyond the word.
        const size_t n = size_t(p - start);
        if (n != std::strlen(expected)) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = start[i];
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            if (c != expected[i]) return false;
        }
        return true;
    }
    // True (and moves) only when the next word is the one expected.
    bool optional_word(const char* expected) {
        // A failed word has already moved p, so the position is put back: in "8 items" the failed
        // look for BY must leave ITEMS to be read next.
        const char* saved = p;
        if (word(expected)) return true;
        p = saved;
        return false;
    }
    bool mark(char c) {
        skip_blanks();
        if (p >= end || *p != c) return false;
        ++p;
        return true;
    }
    // A decimal number with an optional minus, kept as a 16-bit value.
    bool number(int16_t* out) {
        skip_blanks();
        bool negative = false;
        if (p < end && *p == '-') {
            negative = true;
            ++p;
        }
        if (p >= end || *p < '0' || *p > '9') return false;
        uint32_t v = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            // Masking at each digit keeps the low 16 bits, so a long number wraps instead of
            // growing: 65537 reads as 1, and 40000 comes out as -25536, which the tests for values
            // below 1 refuse later.
            v = (v * 10 + uint32_t(*p - '0')) & 0xFFFFu;
            ++p;
        }
        *out = int16_t(uint16_t(negative ? 0u - v : v));
        return true;
    }
};

void show_nozzle_name(ConstStringPtr name) {
    static const unsigned char kEmpty[1] = {0};
    set_element_text(kElementNozzleName, name ? name : kEmpty, true);
}

// Gives up on the current load: no nozzle, empty name.
bool fail_load() {
    release_nozzle();
    show_nozzle_name(nullptr);
    return false;
}

// Needs item_width from a successful parse and rows already freed by release_nozzle, since the old
// pointers are overwritten. At least one pixel is asked for because calloc of nothing may return
// null, which would look like a failure. When a row fails, the earlier ones stay in the record for
// release_nozzle to free.
bool allocate_row_buffers() {
    nozzle_state.buffer_width = nozzle_state.item_width;
    for (uint32_t*& row : nozzle_state.row_buffer) {
        row = static_cast<uint32_t*>(
            std::calloc(size_t(nozzle_state.item_width > 0 ? nozzle_state.item_width : 1), sizeof(uint32_t)));
        if (!row) return false;
    }
    return true;
}

// The loaded picture's layer name shown, the setting recorded.
void finish_load() {
    show_nozzle_name(nozzle_state.nozzle_canvas->name);
    record_current_nozzle();
}

// Reads a native document; null when nothing was read.
canvas* read_nozzle_picture(FSSpec* file) {
    open_options o;
    o.native_only = true;
    canvas* c = open_document(file, o);
    // The marker is not a picture, so it becomes null before a caller can store or read it.
    return c == kChooseOnlyMarker ? nullptr : c;
}

constexpr int16_t kDescribeDialog = 160;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kWidthItem = 3, kHeightItem = 4, kRanksItem = 5,
                  kCountItem = 6;
constexpr int16_t kNoteBytes = 256;

// The whole number typed in an item; false for anything else.
bool item_number(WindowPtr dialog, int16_t item, int32_t* out) {
    Str255 text{};
    get_dialog_item_text(dialog, item, text);
    const std::string s = pstring_text(text);
    // Nine digits cannot overflow the 32-bit sum, as 999999999 still fits; ten could. A sign or a
    // blank fails the digit test below.
    if (s.empty() || s.size() > 9) return false;
    int32_t v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    *out = v;
    return true;
}

void show_item_number(WindowPtr dialog, int16_t item, int32_t value) {
    Str255 text{};
    set_pstring(text, std::to_string(value).c_str());
    set_dialog_item_text(dialog, item, text);
}

// Dialog 160: the user describes the picture's items. On OK the description goes into the picture's note
// and the picture is saved in its own format, so that it describes itself from then on. False when
// cancelled or when the dialog cannot be opened (error 11).
bool describe_nozzle_by_hand(canvas* c) {
    WindowPtr dialog = open_centered_dialog(kDescribeDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        report_error(message_out_of_memory);
        return false;
    }
    show_item_number(dialog, kWidthItem, c->width);
    show_item_number(dialog, kHeightItem, c->height);
    select_item_text(dialog, kWidthItem, 0, 32767);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    int32_t width = 0, height = 0, ranks = 0, count[3] = {1, 1, 1};
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        // Leaving here keeps accepted false, so an ended dialog counts as cancelled.
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kOkItem) {
            bool read = item_number(dialog, kWidthItem, &width) &&
                        item_number(dialog, kHeightItem, &height) && item_number(dialog, kRanksItem, &ranks);
            // All three counts must read as numbers even when fewer ranks are used, because
            // nozzle_dialog_accepts tests all three.
            for (int k = 0; k < 3 && read; ++k)
                read = item_number(dialog, int16_t(kCountItem + k), &count[k]);
            if (read && nozzle_dialog_accepts(width, height, c->width, c->height, ranks, count)) {
                accepted = done = true;
            } else {
                // Refused input keeps the dialog open for another try.
                beep();
            }
        } else if (item == kCancelItem) {
            done = true;
        } else {
            // A label selects the item it names.
            static const int16_t kLabelled[][2] = {
                {10, kWidthItem},     {12, kWidthItem},     {11, kHeightItem},   {13, kHeightItem},
                {14, kRanksItem},     {15, kCountItem},     {16, kCountItem},    {17, kCountItem + 1},
                {18, kCountItem + 1}, {19, kCountItem + 2}, {20, kCountItem + 2}};
            for (const auto& l : kLabelled)
                if (l[0] == item) select_item_text(dialog, l[1], 0, 32767);
        }
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    if (!accepted) return false;
    ensure_layer_note(c);
    if (!c->note) return false;
    // Narrowing loses nothing: accepted counts are at most 1000.
    const int16_t counts[3] = {int16_t(count[0]), int16_t(count[1]), int16_t(count[2])};
    char text[kNoteBytes];
    // Height goes before width here, the reverse of the order in the dialog.
    write_nozzle_description(text, sizeof text, int16_t(ranks), counts, int16_t(height), int16_t(width));
    set_pstring(c->note, text, kNoteBytes);
    // A picture that cannot be saved still serves as the nozzle for now.
    (void)save_document_in_format(c, false, false);
    // Reading back the text just written fills nozzle_state the same way as a note that came with
    // a file.
    return parse_nozzle_description(c->note, c);
}

} // namespace

bool nozzle_dialog_accepts(int32_t item_width, int32_t item_height, int32_t picture_width,
                           int32_t picture_height, int32_t ranks, const int32_t count[3]) {
    // The size tests come first, so the remainders never divide by zero.
    if (item_width <= 0 || item_height <= 0 || picture_width % item_width != 0 ||
        picture_height % item_height != 0 || ranks < 1 || ranks > 3)
        return false;
    for (int k = 0; k < 3; ++k)
        if (count[k] < 1 || count[k] > 1000) return false;
    int64_t items = 1;
    for (int k = 0; k < ranks; ++k)
        items *= count[k];
    // A picture of 400 by 300 with items of 100 by 100 has 4 x 3 = 12 cells: room for 3 by 4
    // items, but not for 13.
    return int64_t(picture_width / item_width) * (picture_height / item_height) >= items;
}

void write_nozzle_description(char* out, size_t out_size, int16_t ranks, const int16_t count[3],
                              int16_t item_height, int16_t item_width) {
    // The wording must stay what read_nozzle_description accepts, since the dialog's and the
    // library's grids are both read back through it. Counts 4 and 3 with items 50 high and 60 wide
    // give "image hose 4 by 3 items (height 50, width 60)". The longest text for 16-bit values
    // stays under 100 characters.
    if (ranks <= 1)
        std::snprintf(out, out_size, "image hose %d items (height %d, width %d)", count[0], item_height,
                      item_width);
    else if (ranks == 2)
        std::snprintf(out, out_size, "image hose %d by %d items (height %d, width %d)", count[0], count[1],
                      item_height, item_width);
    else
        std::snprintf(out, out_size, "image hose %d by %d by %d items (height %d, width %d)", count[0],
                      count[1], count[2], item_height, item_width);
}

namespace {

// The description read into a record: the current nozzle's, or one only looked at.
bool read_nozzle_description(const unsigned char* note, const picture* pic, nozzle_record& n) {
    // Counts of unused ranks stay 1, so they pass the test for counts below 1 and leave the
    // product alone. Fields are written as the text is read, so after a false result n can hold a
    // mixture of new and old values.
    n.count[0] = n.count[1] = n.count[2] = 1;
    if (!note || !pic) return false;
    // note[0] is the length, so the characters run from note + 1 for that many bytes.
    note_cursor c{reinterpret_cast<const char*>(note + 1), reinterpret_cast<const char*>(note + 1) + note[0]};
    if (!c.word("IMAGE") || !c.word("HOSE") || !c.number(&n.count[0])) return false;
    n.ranks = 1;
    if (c.optional_word("BY")) {
        if (!c.number(&n.count[1])) return false;
        n.ranks = 2;
        if (c.optional_word("BY")) {
            if (!c.number(&n.count[2])) return false;
            n.ranks = 3;
        }
    }
    if (!c.word("ITEMS") || !c.mark('(') || !c.word("HEIGHT") || !c.number(&n.item_height) || !c.mark(',') ||
        !c.word("WIDTH") || !c.number(&n.item_width) || !c.mark(')'))
        return false;
    c.skip_blanks();
    // Only blanks may follow the closing parenthesis; any other text makes the description
    // unusable.
    if (c.p != c.end) return false;
    if (n.item_width <= 0 || n.item_height <= 0) return false;
    // A count below 1 would reach the engine as an empty or negative rank.
    for (int16_t k : n.count)
        if (k < 1) return false;
    // The division drops a partial cell: a width of 250 with items of 100 gives 2 columns. The
    // dialog demands an exact fit, this parser does not.
    n.columns = int16_t(pic->width / n.item_width);
    n.rows = int16_t(pic->height / n.item_height);
    // An item larger than the picture gives no column or no row.
    if (n.columns <= 0 || n.rows <= 0) return false;
    // Counts are at most 32767 each, so the product is formed in 64 bits.
    return int64_t(n.columns) * n.rows >= int64_t(n.count[0]) * n.count[1] * n.count[2];
}

} // namespace

// Writes straight into the current nozzle, so a failure can leave it half changed. The load paths
// follow a failure with fail_load or with the dialog's second parse.
bool parse_nozzle_description(const unsigned char* note, const picture* pic) {
    return read_nozzle_description(note, pic, nozzle_state);
}

// Clears each pointer after letting go of it, so a second call does nothing more; fail_load relies
// on this. Counts, sizes and indices are kept, which is how load_nozzle_by_name carries the
// indices over to the new nozzle.
void release_nozzle() {
    nozzle_record& n = nozzle_state;
    if (n.nozzle_canvas && n.nozzle_canvas != library_nozzle_picture()) dispose_picture(n.nozzle_canvas);
    n.nozzle_canvas = nullptr;
    for (uint32_t*& row : n.row_buffer) {
        std::free(row);
        row = nullptr;
    }
}

// Counts, sizes and the canvas are copied, so out must be filled again after the nozzle changes.
// The indices, row buffers and buffer width are passed as addresses, so what is written through
// them lands in nozzle_state.
void fill_nozzle_params(StructuredCloneParams* out) {
    nozzle_record& n = nozzle_state;
    out->columns = n.columns;
    out->item_width = n.item_width;
    out->item_height = n.item_height;
    for (int i = 0; i < 3; ++i) {
        out->rank_count[i] = n.count[i];
        out->row_buffer[i] = &n.row_buffer[i];
        out->index[i] = &n.index[i];
    }
    out->ranks = n.ranks;
    out->use_brush_grid = n.use_brush_grid;
    out->buffer_width = &n.buffer_width;
    out->nozzle_canvas = n.nozzle_canvas;
}

bool load_nozzle_file() {
    // The old nozzle goes before the new picture is read, so a cancelled choice leaves no nozzle
    // at all.
    release_nozzle();
    canvas* c = read_nozzle_picture(nullptr);
    if (!c) return fail_load();
    // Stored before the parse, so that fail_load also disposes of this picture when a later step
    // fails.
    nozzle_state.nozzle_canvas = c;
    // A picture without a usable description is described by the user, or the load ends.
    if (!parse_nozzle_description(c->note, c) && !describe_nozzle_by_hand(c)) return fail_load();
    // Has to follow the parse, which sets the item width the rows are sized by.
    if (!allocate_row_buffers()) return fail_load();
    finish_load();
    nozzle_state.index[0] = nozzle_state.index[1] = nozzle_state.index[2] = 0;
    return true;
}

bool load_nozzle_by_name(ConstStringPtr name) {
    release_nozzle();
    // A name from a script names one file in the remembered folder; a path of any kind is refused, so a
    // script reaches no file the user did not choose.
    bool plain = name && is_single_component_name(name);
    // Characters run from 1 to name[0]. Testing plain first keeps a null name from being read.
    for (int i = 1; plain && i <= name[0]; ++i)
        if (name[i] == '\\') plain = false;
    canvas* c = nullptr;
    const folder_location* remembered = SavedSFState::Instance().Slot(sf_slot_native_only);
    // A volume of zero is taken as no remembered folder, and the user is asked instead.
    if (plain && remembered && remembered->negated_volume != 0) {
        FSSpec file{};
        if (FSMakeFSSpec(int16_t(-remembered->negated_volume), remembered->folder_id, name, &file) == noErr)
            c = read_nozzle_picture(&file);
    }
    // Asks again for as long as the chosen file cannot be read; only cancelling leaves the loop
    // without a picture.
    while (!c) {
        Str255 prompt{};
        get_indexed_pstring(prompt, kMessageList, kNozzlePromptString);
        FSSpec file{};
        const OSType types[1] = {four_cc("RIFF")};
        folder_location* slot = SavedSFState::Instance().Slot(sf_slot_native_only);
        if (!ask_open_file(&file, nullptr, prompt, 1, types, nullptr, nullptr, slot)) {
            report_error(kNozzleCancelledMessage);
            return fail_load();
        }
        c = read_nozzle_picture(&file);
    }
    nozzle_state.nozzle_canvas = c;
    // A script load does not offer the description dialog: a picture without a usable note ends
    // the load.
    if (!parse_nozzle_description(c->note, c)) {
        report_error(kNozzleUnusableMessage);
        return fail_load();
    }
    if (!allocate_row_buffers()) return fail_load();
    finish_load();
    return true;
}

bool ask_for_missing_nozzle() {
    // A nozzle already loaded answers at once, without the alert.
    if (nozzle_state.nozzle_canvas) return true;
    if (run_alert_variant3(kMissingNozzleAlert) == 1) load_nozzle_file();
    // The canvas tells the outcome for both answers: it is still null after a refusal or a failed
    // load.
    return nozzle_state.nozzle_canvas != nullptr;
}

bool nozzle_grid_of(const canvas* c, nozzle_item_grid* grid) {
    // The probe takes the parsed values, and grid is written only after the whole description was
    // accepted.
    nozzle_record probe{};
    if (!c || !read_nozzle_description(c->note, c, probe)) return false;
    grid->ranks = probe.ranks;
    std::copy(std::begin(probe.count), std::end(probe.count), grid->count);
    grid->item_width = probe.item_width;
    grid->item_height = probe.item_height;
    return true;
}

bool use_library_nozzle(canvas* c, const nozzle_item_grid& grid) {
    // Ranks are tested here because write_nozzle_description would write 0 as one rank and 4 as
    // three.
    if (!c || grid.ranks < 1 || grid.ranks > 3) return false;
    char text[kNoteBytes];
    write_nozzle_description(text, sizeof text, grid.ranks, grid.count, grid.item_height, grid.item_width);
    Str255 note{};
    set_pstring(note, text, kNoteBytes);
    // The grid is tried on a record of its own first, so that one that does not fit leaves the nozzle.
    nozzle_record probe{};
    if (!read_nozzle_description(note, c, probe)) return false;
    ensure_layer_note(c);
    if (!c->note) return false;
    // Copied only after the probe accepted the text, so a grid that does not fit leaves the
    // picture's own note as it was.
    std::memcpy(c->note, note, size_t(note[0]) + 1);
    // The old nozzle is given up from here on. The parse below repeats one that has just succeeded
    // on the same text and picture, so its result needs no test.
    release_nozzle();
    nozzle_state.nozzle_canvas = c;
    (void)parse_nozzle_description(c->note, c);
    if (!allocate_row_buffers()) {
        // The picture stays the library's.
        nozzle_state.nozzle_canvas = nullptr;
        // With the canvas already null, this frees only the rows that were allocated.
        release_nozzle();
        show_nozzle_name(nullptr);
        return false;
    }
    // The name is shown but not recorded, unlike in finish_load.
    show_nozzle_name(c->name);
    nozzle_state.index[0] = nozzle_state.index[1] = nozzle_state.index[2] = 0;
    return true;
}

void drop_library_nozzle(canvas* c) {
    if (!c || nozzle_state.nozzle_canvas != c) return;
    // Cleared before the release, so that release_nozzle frees the rows and leaves the picture to
    // its owner.
    nozzle_state.nozzle_canvas = nullptr;
    release_nozzle();
    show_nozzle_name(nullptr);
}
