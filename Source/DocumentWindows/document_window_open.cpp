#include "DocumentWindows/document_window_open.h"

#include <algorithm>

#include "AppShell/current_document.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kDocumentDefinition = 8;

std::vector<canvas*>& documents() {
    static auto* list = new std::vector<canvas*>;
    return *list;
}

WindowPtr window_of(const canvas* c) {
    return static_cast<WindowPtr>(c->window);
}

} // namespace

bool open_document_window(canvas* c) {
    if (!c) return false;
    if (c->window) {
        activate_document(c);
        return true;
    }
    Rect bounds{40, 40, static_cast<int16_t>(40 + std::min<int>(c->height, 600)),
                static_cast<int16_t>(40 + std::min<int>(c->width, 800))};
    WindowPtr w =
        new_window(&bounds, c->file_name, true, kDocumentDefinition, window_in_front(), true, nullptr);
    if (!w) return false;
    c->window = w;
    documents().push_back(c);
    activate_document(c);
    return true;
}

void close_document_window(canvas* c) {
    if (!c) return;
    // A movie keeps its last frame and lets go of its file before its canvas can go.
    close_frame_stack(c);
    auto& list = documents();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    if (c->window) dispose_window(window_of(c));
    c->window = nullptr;
    if (current_canvas == c) current_canvas = list.empty() ? nullptr : list.back();
    follow_current_document();
}

const std::vector<canvas*>& open_document_list() {
    return documents();
}

void activate_document(canvas* c) {
    if (!c) return;
    canvas* previous = current_canvas;
    if (previous && previous != c && previous->window) set_window_highlight(window_of(previous), false);
    current_canvas = c;
    if (c->window) {
        bring_window_to_front(window_of(c));
        set_window_highlight(window_of(c), true);
    }
    follow_current_document();
}
