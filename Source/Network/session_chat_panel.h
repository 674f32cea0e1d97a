#pragma once
// What the Network palette's chat square and user list show, kept here beside the session's messages:
// the line being typed (its flag and its keys), the rows that fit each widget, and the rows they show.
// The widgets live in the palettes, above this folder; they read these and call lay_out_chat_panel.
#include <cstdint>
#include <string>
#include <vector>

// A click on the chat square starts a line; Return or Enter sends it, Escape drops it.
extern bool chat_line_typing;
// The keys typed for the line (the key buffer the document key handler fills while the line is typed).
extern std::string chat_key_buffer;
constexpr size_t kChatKeyBufferSize = 200;
// Takes one typed character while a line is typed: Return and Enter send the line (through
// send_chat_line) and end it, Backspace takes the last character back, Escape ends the line unsent,
// other printable characters are kept up to the buffer's size. False when no line is being typed, or for
// character 16 (a function key), which goes on to the other key handlers.
bool chat_panel_key(uint8_t ch);
// Starts (or keeps) typing a line.
void begin_chat_line();

// The rows of each widget: a row of text is this high. The chat square's last row is the typed line.
constexpr int16_t kChatRowHeight = 13;
constexpr int16_t kChatPanelInset = 2;
struct chat_panel_layout {
    int16_t chat_rows = 0;  // rows of the chat square, the typed line's row among them
    int16_t user_rows = 0;  // rows of the user list
    int16_t first_user = 0; // the user list's first row shown (its scroll position)
};
extern chat_panel_layout chat_panel;
// Lays the panel out for widgets of these heights (negative: none): the rows that fit, the user list's
// first row kept so that its last page is full.
void lay_out_chat_panel(int16_t chat_height, int16_t list_height);
// Moves the user list's first row to `first`, kept within the users.
void scroll_user_list(int16_t first);
// The rows the widgets show now: the latest chat lines that fit above the typed line ("name: text"; a
// sender without a known name is "user <node>"), then the typed line; the users' names from the first
// row shown, in node order.
std::vector<std::string> chat_square_rows();
std::vector<std::string> user_list_rows();
// The user list's rows all told, for its scroll bar.
int16_t user_list_count();

// The Network palette is laid out again (and its widgets redrawn) through what the shell installs, when
// the chat or the users changed: session_idle looks every kChatPanelRefreshTicks.
constexpr uint32_t kChatPanelRefreshTicks = 20;
void set_chat_panel_refresher(void (*refresher)());
// Calls the refresher when the chat, the users or the typed line changed since it last ran; true when
// it did.
bool refresh_chat_panel_if_changed();
// Bumped by every change of the chat, the users or the typed line.
extern uint32_t chat_panel_serial;
