#pragma once
// Answers dialogs that a program road opens modally, as a user would: each answer waits for the dialog of
// its id to be shown and then injects its clicks and keys (which the dialog's own loop takes next).
// Answers are used in the order they were given; a dialog of another id is left alone.
#include <deque>
#include <functional>
#include <utility>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace dialog_answers {

using answer = std::function<void(WindowPtr dialog)>;

inline std::deque<std::pair<int16_t, answer>>& pending() {
    static std::deque<std::pair<int16_t, answer>> queue;
    return queue;
}

inline void on_shown(WindowPtr w) {
    auto& queue = pending();
    if (queue.empty() || !is_dialog_window(w) || get_dialog_id(w) != queue.front().first) return;
    answer a = std::move(queue.front().second);
    queue.pop_front();
    a(w);
}

// Answers the next dialog of that id (0: dialogs the window layer makes without a resource).
inline void when_shown(int16_t dialog_id, answer a) {
    pending().emplace_back(dialog_id, std::move(a));
    set_window_shown_observer(on_shown);
}

inline size_t unanswered() {
    return pending().size();
}

inline void clear() {
    pending().clear();
}

} // namespace dialog_answers
