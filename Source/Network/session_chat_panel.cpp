/*
 * Edits one typed line from key presses and turns the session's chat and users into rows of text
 * for two widgets. The row functions read session_chat and session_users afresh at each call and
 * keep no copy. Changes to these or to the typed line bump one serial, which
 * refresh_chat_panel_if_changed compares with the one last shown, so many changes between two
 * looks cost one refresh.
 */
#include "Network/session_chat_panel.h"

#include <algorithm>

#include "Network/session_messages.h"

bool chat_line_typing = false;
std::string chat_key_buffer;
chat_panel_layout chat_panel;
uint32_t chat_panel_serial = 0;

namespace {

void (*panel_refresher)() = nullptr;
// Equal to chat_panel_serial at the start, so nothing is refreshed before the first change.
uint32_t refreshed_serial = 0;

constexpr uint8_t kReturn = 13, kEnter = 3, kBackspace = 8, kEscape = 27, kFunctionKey = 16;

// A height of 69 leaves 65 after both insets, so 5 rows; 68 leaves 64, and the part row is cut, so
// 4.
int16_t rows_in(int16_t height) {
    if (height <= 2 * kChatPanelInset) return 0;
    return int16_t((height - 2 * kChatPanelInset) / kChatRowHeight);
}

std::string user_name_of(uint16_t node) {
    auto it = session_users.find(node);
    if (it != session_users.end() && !it->second.empty()) return it->second;
    return "user " + std::to_string(node);
}

} // namespace

void begin_chat_line() {
    if (chat_line_typing) return;
    chat_line_typing = true;
    ++chat_panel_serial;
}

bool chat_panel_key(uint8_t ch) {
    if (!chat_line_typing || ch == kFunctionKey) return false;
    ++chat_panel_serial;
    // An empty buffer skips the send, so Return on it just ends the typing.
    if (ch == kReturn || ch == kEnter) {
        // The line stays typed when it cannot go (no running session): nothing the user wrote is lost.
        if (chat_key_buffer.empty() || send_chat_line(chat_key_buffer)) {
            chat_key_buffer.clear();
            chat_line_typing = false;
        }
        return true;
    }
    if (ch == kEscape) {
        chat_key_buffer.clear();
        chat_line_typing = false;
        return true;
    }
    if (ch == kBackspace) {
        if (!chat_key_buffer.empty()) chat_key_buffer.pop_back();
        return true;
    }
    // Bytes from 0x80 up are kept too. A key that finds the buffer full is dropped but still
    // counts as taken.
    if (ch >= 0x20 && ch != 0x7F && chat_key_buffer.size() < kChatKeyBufferSize)
        chat_key_buffer.push_back(char(ch));
    return true;
}

void lay_out_chat_panel(int16_t chat_height, int16_t list_height) {
    chat_panel.chat_rows = rows_in(chat_height);
    chat_panel.user_rows = rows_in(list_height);
    // Scrolling to the present position clamps it again for the new number of rows.
    scroll_user_list(chat_panel.first_user);
}

int16_t user_list_count() {
    return int16_t(std::min<size_t>(session_users.size(), 0x7FFF));
}

void scroll_user_list(int16_t first) {
    // With 10 users and 4 rows the last first row is 6; with fewer users than rows the difference
    // is negative and becomes 0.
    const int16_t last_first = int16_t(std::max(0, user_list_count() - chat_panel.user_rows));
    chat_panel.first_user = std::clamp<int16_t>(first, 0, last_first);
}

std::vector<std::string> chat_square_rows() {
    std::vector<std::string> rows;
    if (chat_panel.chat_rows <= 0) return rows;
    // One row is set aside for the typed line: with 5 rows and 9 chat lines, the loop starts at
    // index 5 and shows 4.
    const size_t above = size_t(chat_panel.chat_rows - 1);
    const size_t from = session_chat.size() > above ? session_chat.size() - above : 0;
    for (size_t i = from; i < session_chat.size(); ++i)
        rows.push_back(user_name_of(session_chat[i].sender) + ": " + session_chat[i].text);
    // The row is there, empty, even when nothing is typed, so the chat above does not shift when
    // typing starts.
    rows.push_back(chat_line_typing ? "> " + chat_key_buffer + "_" : std::string());
    return rows;
}

std::vector<std::string> user_list_rows() {
    std::vector<std::string> rows;
    int16_t index = 0;
    for (const auto& [node, name] : session_users) {
        if (index++ < chat_panel.first_user) continue;
        if (int16_t(rows.size()) >= chat_panel.user_rows) break;
        rows.push_back(name.empty() ? user_name_of(node) : name);
    }
    return rows;
}

void set_chat_panel_refresher(void (*refresher)()) {
    panel_refresher = refresher;
}

bool refresh_chat_panel_if_changed() {
    // Without a refresher the serial is not noted, so the change stays pending until one is
    // installed.
    if (chat_panel_serial == refreshed_serial || panel_refresher == nullptr) return false;
    // Noted before the call, so that a change made by the refresher itself is seen at the next
    // look.
    refreshed_serial = chat_panel_serial;
    panel_refresher();
    return true;
}
