/*
 * Opens files handed to the program one after another, even when a further request arrives while a
 * file is still opening. A drop is first copied into a pending list, whose entries then pass
 * through queue_document_to_open. Both stages guard against re-entry: a nested call only adds its
 * work, and the loop already running picks it up. open_queued_file then chooses by file type
 * between the library handling and opening a document, which it can also print and close.
 */
#include "AppShell/dropped_files.h"

#include <cstring>
#include <vector>

#include "AppShell/welcome_screen.h"
#include "Base/app_globals.h"
#include "ColorManagement/gradient_library.h"
#include "ColorManagement/print_output.h"
#include "Brushes/look_library.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/print_job.h"
#include "FileFormats/document_open.h"
#include "Platform/DAR32_14/dar_drop.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Win32/win32.h"

namespace {

// The pending list owns its nodes; the loop in open_dropped_files unlinks and deletes them.
struct pending_drop {
    pending_drop* next;
    FileReply reply;
};

pending_drop* g_pending = nullptr;
int32_t g_drop_depth = 0;
// Entries are never removed. g_head counts those already opened, so g_head equal to the size means
// nothing is waiting.
std::vector<open_queue_entry> g_queue;
uint32_t g_head = 0;

constexpr OSType kLibraryTypes[] = {four_cc("FSBL"), four_cc("FSGZ"), four_cc("FSPB"), four_cc("FSPF"),
                                    four_cc("FSPP"), four_cc("FSSE"), four_cc("FSWZ"), four_cc("NOZL"),
                                    four_cc("P4SD"), four_cc("PATL"), four_cc("PICD")};
constexpr int16_t kCannotPrintLibrary = 44;

bool is_library_type(OSType type) {
    for (OSType t : kLibraryTypes)
        if (t == type) return true;
    return false;
}

} // namespace

void open_dropped_files(HWND window, HDROP drop, int32_t from_child) {
    (void)window;
    (void)from_child;
    if (!drop) return;
    layer_prepare_drop();
    UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    if (count == 0) return;
    for (UINT i = 0; i < count; ++i) {
        char path[256] = {};
        DragQueryFileA(drop, i, path, sizeof path);
        size_t length = std::strlen(path);
        // Strips one enclosing pair of quotes: for "a.b" the length is 5, three characters move
        // down and the new end is at index 3.
        if (length > 2 && path[0] == '"' && path[length - 1] == '"') {
            std::memmove(path, path + 1, length - 2);
            path[length - 2] = 0;
        }
        auto* node = new (std::nothrow) pending_drop{};
        if (!node) continue;
        path_to_file_reply(path, 0, 0, 0, 0, 0, &node->reply);
        if (node->reply.good) {
            // Nodes go in at the front, so files A, B and C of one drop are queued as C, B, A.
            node->next = g_pending;
            g_pending = node;
        } else {
            delete node;
        }
    }
    DragFinish(drop);
    // An outer call further up opens the nodes this one added.
    if (g_drop_depth > 0) return;
    ++g_drop_depth;
    while (pending_drop* node = g_pending) {
        // Unlinked before the opening starts, since a nested drop may put new nodes at the front
        // of g_pending meanwhile.
        g_pending = node->next;
        int16_t volume = 0;
        int32_t folder = 0;
        if (resolve_folder_ref(node->reply.folder_ref, &volume, &folder) == noErr) {
            uint8_t first_print = 0;
            queue_document_to_open(node->reply.name, volume, folder, false, &first_print);
        }
        delete node;
    }
    --g_drop_depth;
}

void queue_document_to_open(const unsigned char* name, int16_t volume, int32_t folder_id, bool print,
                            uint8_t* first_print) {
    open_queue_entry entry{};
    entry.volume = volume;
    entry.folder_id = folder_id;
    std::memcpy(entry.name, name, size_t(name[0]) + 1);
    uint32_t old_tail = static_cast<uint32_t>(g_queue.size());
    g_queue.push_back(entry);
    // With three entries, all opened, head and old tail are both 3 and this call runs the loop. A
    // call nested in that opening finds old tail 4 but head still 3, so it only appends.
    if (g_head == old_tail) {
        // No opening loop is running: this one opens everything queued meanwhile too.
        while (g_head != g_queue.size()) {
            // Copied out because a nested push_back may move the vector's storage. g_head advances
            // only after the opening returns, which keeps nested calls out of this loop.
            open_queue_entry current = g_queue[g_head];
            open_queued_file(current, print, true, first_print);
            ++g_head;
        }
    }
    g_app.no_document_opened_yet = 0;
}

void open_queued_file(const open_queue_entry& entry, bool print, bool libraries_blocked,
                      uint8_t* first_print) {
    close_welcome_dialog();
    FileInfo info{};
    get_file_info_pb(entry.volume, entry.folder_id, entry.name, &info);
    if (is_library_type(info.type)) {
        if (print) {
            report_error(kCannotPrintLibrary);
            return;
        }
        (void)libraries_blocked;
        // A look library becomes the current one; its looks are listed, none is applied.
        if (info.type == kLookLibraryFileType && open_look_library(entry.name, entry.volume, entry.folder_id))
            reload_look_selector();
        // A gradient library becomes the current one; its first gradients get their icons.
        if (info.type == kGradientLibraryType &&
            open_gradient_library(entry.name, entry.volume, entry.folder_id)) {
            refresh_gradient_icons();
            reload_gradient_selector();
        }
        return;
    }
    FSSpec spec{};
    spec.vRefNum = entry.volume;
    spec.parID = entry.folder_id;
    std::memcpy(spec.name, entry.name, size_t(entry.name[0]) + 1);
    if (!open_document_file(spec, saved_open_option(), 1, 1) || !print) return;
    // The first document of a print request sets the page up; the others print with the same set-up.
    const bool first = first_print && *first_print;
    // A non-zero result leaves the document open and *first_print set, so the next document
    // printed with that flag runs the set-up again. With a null first_print the set-up is skipped.
    if (first && page_setup_command(1) != 0) return;
    (void)print_job(first);
    close_current_document();
    if (first_print) *first_print = 0;
}

uint32_t open_queue_tail() {
    return static_cast<uint32_t>(g_queue.size());
}
uint32_t open_queue_head() {
    return g_head;
}
// The pointer holds only until the next entry is queued, as the vector may then reallocate. An
// index past the end gives null.
const open_queue_entry* open_queue_entry_at(uint32_t index) {
    return index < g_queue.size() ? &g_queue[index] : nullptr;
}
