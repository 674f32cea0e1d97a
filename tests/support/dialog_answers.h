#pragma once
// Answers dialogs that a program road opens modally, as a user would: each answer waits for the dialog of
// its id to be shown and then injects its clicks and keys (which the dialog's own loop takes next).
// Answers are used in the order they were given; a dialog of another id is left alone.
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace dialog_answers {

using answer = std::function<void(WindowPtr dialog)>;

// A dialog's id and, for the window layer's own dialogs (id 0), which share it, its title when given.
struct awaited {
    int16_t id;
    std::string title;
};

inline std::deque<std::pair<awaited, answer>>& pending() {
    static std::deque<std::pair<awaited, answer>> queue;
    return queue;
}

inline bool is_awaited(WindowPtr w, const awaited& a) {
    if (!is_dialog_window(w) || get_dialog_id(w) != a.id) return false;
    if (a.title.empty()) return true;
    Str255 title{};
    get_window_title(w, title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]) == a.title;
}

inline void on_shown(WindowPtr w) {
    auto& queue = pending();
    if (queue.empty() || !is_awaited(w, queue.front().first)) return;
    answer a = std::move(queue.front().second);
    queue.pop_front();
    a(w);
}

// Answers the next dialog of that id (0: dialogs the window layer makes without a resource).
inline void when_shown(int16_t dialog_id, answer a) {
    pending().emplace_back(awaited{dialog_id, {}}, std::move(a));
    set_window_shown_observer(on_shown);
}

// Answers the next dialog the window layer makes itself (id 0) with that title.
inline void when_titled(const std::string& title, answer a) {
    pending().emplace_back(awaited{0, title}, std::move(a));
    set_window_shown_observer(on_shown);
}

inline size_t unanswered() {
    return pending().size();
}

inline void clear() {
    pending().clear();
}

} // namespace dialog_answers
