#include "Scripts/script_list_clipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Controls/script_errors.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_byte_moves.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_session.h"

namespace {

constexpr int32_t kClipboardStep = 512;
constexpr int16_t kMessageNotContiguous = 25;

Handle g_clipboard = nullptr;
int32_t g_clipboard_size = 0;

struct byte_run {
    int32_t start;
    int32_t end;
};

std::vector<byte_run> g_rows;
byte_run g_run{-1, -1};
bool g_in_run = false;

bool marks_row(const param_description* row) {
    return row->kind == param_kind_command || row->kind == param_kind_value_slot;
}

bool collect_selected(const param_description* row, int16_t) {
    if (marks_row(row) && (row->flags & param_row_selected))
        g_rows.push_back({row->position, row->position + row->length});
    return true;
}

// The first run of consecutive selected command and value rows; parameter rows inside it are skipped.
bool find_first_run(const param_description* row, int16_t) {
    if (!marks_row(row)) return true;
    if (row->flags & param_row_selected) {
        if (!g_in_run) {
            g_in_run = true;
            g_run.start = row->position;
        }
        g_run.end = row->position + row->length;
    } else if (g_in_run) {
        param_walk_stop = 1;
    }
    return true;
}

script_session* open_listed_for_editing() {
    script_session* s = open_session(script_storage_kind, listed_script, chain_kind_script, nullptr);
    if (s) s->flags |= session_writing;
    return s;
}

void close_edited(script_session* s) {
    (void)dispose_session(s);
}

void free_clipboard() {
    free_handle(g_clipboard);
    g_clipboard = nullptr;
    g_clipboard_size = 0;
}

bool append_to_clipboard(script_session* s, const byte_run& r) {
    const int32_t n = r.end - r.start;
    if (g_clipboard_size + n > get_handle_size(g_clipboard)) {
        const int32_t grown = g_clipboard_size + std::max(n, kClipboardStep);
        if (!set_handle_size(g_clipboard, grown)) return false;
    }
    if (!session_set_position(s, r.start)) return false;
    // Read in pieces as the stream hands them out.
    for (int32_t done = 0; done < n;) {
        const int32_t part = std::min<int32_t>(256, n - done);
        if (!read_library_script(s, *g_clipboard + g_clipboard_size + done, part)) return false;
        done += part;
    }
    g_clipboard_size += n;
    return true;
}

} // namespace

int32_t script_list_clipboard_size() {
    return g_clipboard ? g_clipboard_size : 0;
}

void copy_script_list_rows() {
    if (listed_script < 0) return;
    int32_t count = 0, first_row = 0, first_position = 0;
    if (!find_selected_rows(&count, &first_row, &first_position)) return;
    free_clipboard();
    g_clipboard = NewHandle(kClipboardStep);
    if (!g_clipboard) {
        beep();
        return;
    }
    g_rows.clear();
    walk_listed_script(collect_selected, false);
    script_session* s = open_session(script_storage_kind, listed_script, chain_kind_script, nullptr);
    bool grown = s != nullptr;
    int32_t previous_end = -1;
    for (const byte_run& r : g_rows) {
        if (!grown) break;
        if (previous_end >= 0 && r.start != previous_end) {
            show_script_alert(kMessageNotContiguous);
            continue;
        }
        grown = append_to_clipboard(s, r);
        previous_end = r.end;
    }
    if (s) {
        release_session_data(s);
        (void)dispose_session(s);
    }
    g_rows.clear();
    if (!grown) {
        beep();
        free_clipboard();
        return;
    }
    set_handle_size(g_clipboard, g_clipboard_size);
}

void clear_script_list_rows() {
    if (listed_script < 0) return;
    for (;;) {
        g_in_run = false;
        g_run = {-1, -1};
        walk_listed_script(find_first_run, false);
        if (!g_in_run || g_run.end <= g_run.start) break;
        script_session* s = open_listed_for_editing();
        if (!s) break;
        const bool removed = remove_script_bytes(s, g_run.start, g_run.end - g_run.start);
        close_edited(s);
        if (!removed) break;
    }
    refresh_script_list(true);
}

void cut_script_list_rows() {
    if (listed_script < 0) return;
    int32_t count = 0, first_row = 0, first_position = 0;
    if (!find_selected_rows(&count, &first_row, &first_position)) return;
    copy_script_list_rows();
    clear_script_list_rows();
    refresh_script_list(true);
}

void paste_script_list_rows() {
    if (listed_script < 0 || script_list_clipboard_size() == 0) return;
    int32_t at = 0;
    if (total_script_list_rows() > 0) {
        int32_t count = 0, first_row = 0;
        if (!find_selected_rows(&count, &first_row, &at) || count != 1) return;
        deselect_all_script_list_rows();
    }
    script_session* s = open_listed_for_editing();
    if (!s) return;
    // The clipboard is copied out first: inserting may move memory.
    std::vector<uint8_t> bytes(static_cast<size_t>(g_clipboard_size));
    std::memcpy(bytes.data(), *g_clipboard, bytes.size());
    insert_script_bytes(s, at, bytes.data(), int32_t(bytes.size()));
    close_edited(s);
    refresh_script_list(true);
}
