/*
 * Cycles through the document windows in window list order, passing over other windows. With A, B,
 * C from the front, next gives B, C, A and previous gives C, A, B.
 */
#include "Commands/document_window_order.h"

#include <vector>

#include "Controls/window_record.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {
std::vector<WindowPtr> document_windows() {
    std::vector<WindowPtr> list;
    for (WindowPtr w = get_window_list(); w; w = w->next)
        if (is_document_window(w)) list.push_back(w);
    return list;
}
} // namespace

void activate_next_document_window() {
    std::vector<WindowPtr> docs = document_windows();
    // The front document goes to the back; the one behind it comes forward.
    if (docs.size() < 2) return;
    // docs was copied beforehand, so docs[1] still names the second window after this reordering.
    send_window_behind(docs.front(), nullptr);
    activate_window(docs[1]);
}

void activate_previous_document_window() {
    std::vector<WindowPtr> docs = document_windows();
    if (docs.size() < 2) return;
    activate_window(docs.back());
}
