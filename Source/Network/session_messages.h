#pragma once
// What the session's messages do on this copy: another user's script tokens are handed to the incoming
// reader, chat lines and user names are kept for the Network palette, and files another user sends are
// written into the session folder under one plain name.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Network/net_endpoint.h"

// The message types beside the token's (20, 21): a script token (the whole token after the header), a
// chat line, the sender's user name, and a file in three steps: its start (32-bit size, then its
// length-prefixed name), its pieces (32-bit offset, then at most 462 bytes) and its end.
constexpr uint16_t kScriptBytesMessage = 16;
constexpr uint16_t kChatMessage = 22;
constexpr uint16_t kUserNameMessage = 23;
constexpr uint16_t kFileStartMessage = 24;
constexpr uint16_t kFilePieceMessage = 25;
constexpr uint16_t kFileEndMessage = 26;

constexpr int32_t kFilePieceBytes = 462;
// A chat line or a user name longer than this is cut; lines beyond the count drop the oldest.
constexpr size_t kLongestChatText = 255;
constexpr size_t kChatLinesKept = 200;
// A file larger than this is not taken.
constexpr uint32_t kLargestSessionFile = 1u << 28;

// The script engine lies above this folder: the shell installs what opens, closes and plays the session's
// script streams. Before it does, tokens of other users are dropped.
struct session_script_hooks {
    bool (*open)() = nullptr;
    void (*close)() = nullptr;
    bool (*play)(const uint8_t* token, int32_t n) = nullptr;
};
void set_session_script_hooks(const session_script_hooks& hooks);
const session_script_hooks& session_scripts();

struct chat_line {
    uint16_t sender;
    std::string text;
};
// The session's chat, oldest first, and the users' names by node (this copy's own included).
extern std::deque<chat_line> session_chat;
extern std::map<uint16_t, std::string> session_users;

// Handles one message of another node.
void net_handle_message(const net_message& message);
// Handles the next message waiting in the running session; false when there was none (or no session).
bool pump_session_message();

// Sends a chat line to the others and keeps it in this copy's chat; false outside a running session.
bool send_chat_line(const std::string& text);
// Tells the others this copy's user name.
bool send_user_name(const std::string& name);
// A file on its way to the others: its plain name and its bytes.
struct outgoing_session_file {
    std::string leaf;
    std::vector<uint8_t> bytes;
};
// Reads the file at `path` whole; false when it cannot be read, is larger than the others take or its
// name is no plain name.
bool read_session_file(const std::string& path, outgoing_session_file* file);
// The file's three steps round the ring; each false outside a running session.
bool send_file_start(const outgoing_session_file& file);
bool send_file_pieces(const outgoing_session_file& file);
bool send_file_end();
// Sends the file at `path` to the others, who keep it in their session folders under its last name;
// false outside a running session, when the file cannot be read or its name is no plain name.
bool send_session_file(const std::string& path);

// A node left the ring: its name goes, and a file it was sending is not kept half received.
void forget_session_node(uint16_t node);
// Forgets the chat, the names and any file half received (a session begins or ends).
void reset_session_messages();
