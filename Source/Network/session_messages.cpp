/*
 * Takes in the session's chat, user names, files and script bytes, and sends the first three.
 * Incoming messages come off the core's queue in pump_session_message and are sorted by type in
 * net_handle_message; outgoing ones go through send_round, which refuses unless the session is
 * running. A received file is written piece by piece into the session folder, its progress kept
 * per sender. Changes of chat and names bump chat_panel_serial, so that the panel is refreshed.
 */
#include "Network/session_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "Base/byte_fields.h"
#include "Network/network_critical_section.h"
#include "Network/session_chat_panel.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_folder.h"

// Oldest line first; keep_chat_line drops from the front beyond kChatLinesKept.
std::deque<chat_line> session_chat;
// Names by node, this copy's own among them once send_user_name has run.
std::map<uint16_t, std::string> session_users;

namespace {

session_script_hooks script_hooks;

// A file being received from one node; at most one at a time from each.
struct incoming_file {
    int fd = -1;
    std::string path;
    uint32_t size = 0;
    // Also the offset the next piece must carry.
    uint32_t received = 0;
};
std::map<uint16_t, incoming_file> incoming_files;

// Does nothing for a sender without a transfer. Entries must leave the map through here, as this
// is where their descriptor is closed.
void drop_incoming(uint16_t sender, bool remove) {
    auto it = incoming_files.find(sender);
    if (it == incoming_files.end()) return;
    if (it->second.fd >= 0) close(it->second.fd);
    // A file cut short is no file the sender meant: it goes.
    if (remove) unlink(it->second.path.c_str());
    incoming_files.erase(it);
}

// The bytes need not end in a zero; when one is among them the text stops there, so "ab", a zero
// and "cd" give "ab".
std::string clipped_text(const uint8_t* bytes, size_t n) {
    std::string text(reinterpret_cast<const char*>(bytes), n < kLongestChatText ? n : kLongestChatText);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

void keep_chat_line(uint16_t sender, std::string text) {
    session_chat.push_back({sender, std::move(text)});
    ++chat_panel_serial;
    while (session_chat.size() > kChatLinesKept)
        session_chat.pop_front();
}

void take_file_start(uint16_t sender, const uint8_t* p, size_t n) {
    // A new start ends the sender's unfinished file, even when the start itself is then refused.
    drop_incoming(sender, true);
    // The layout is four bytes of size, one of name length, then the name: a name of 9 bytes needs
    // n to be at least 14.
    if (n < 5 || size_t(p[4]) + 5 > n) return;
    const uint32_t size = be_get32(p);
    const std::string leaf = session_leaf_name(std::string(reinterpret_cast<const char*>(p + 5), p[4]));
    const std::string folder = network_file_folder_path();
    // The folder is empty while the session folder is off, so no file is taken then.
    if (size > kLargestSessionFile || leaf.empty() || folder.empty()) return;
    incoming_file file;
    file.path = folder + "/" + leaf;
    file.size = size;
    // Never through a link, so that the file is the folder's own.
    file.fd = open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // No entry is made, so the pieces that follow find none and are ignored.
    if (file.fd < 0) return;
    incoming_files[sender] = std::move(file);
}

void take_file_piece(uint16_t sender, const uint8_t* p, size_t n) {
    auto it = incoming_files.find(sender);
    if (it == incoming_files.end() || n < 4) return;
    incoming_file& file = it->second;
    const uint32_t offset = be_get32(p);
    // Cannot wrap, as n is at least 4. With 10 bytes announced and 6 received, the piece must have
    // offset 6 and hold at most 4 bytes; received never passes size, so that difference cannot
    // wrap either.
    const size_t count = n - 4;
    // The pieces come in order, each within the size announced.
    if (offset != file.received || count > size_t(kFilePieceBytes) || count > file.size - file.received ||
        pwrite(file.fd, p + 4, count, off_t(offset)) != ssize_t(count)) {
        // One bad piece gives up the whole file; the sender's later pieces are ignored until a new
        // start.
        drop_incoming(sender, true);
        return;
    }
    file.received += uint32_t(count);
}

void take_file_end(uint16_t sender) {
    auto it = incoming_files.find(sender);
    if (it == incoming_files.end()) return;
    // The file stays only when every announced byte has come.
    drop_incoming(sender, it->second.received != it->second.size);
}

bool send_round(uint16_t type, const std::vector<uint8_t>& payload) {
    session_core* core = running_session();
    // A joiner the host has not listed yet has a core but is not running, so it sends nothing.
    if (core == nullptr || session_state != kSessionRunning) return false;
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    return core->link.endpoint().send_message(type, payload.data(), int32_t(payload.size()));
}

} // namespace

void set_session_script_hooks(const session_script_hooks& hooks) {
    script_hooks = hooks;
}

const session_script_hooks& session_scripts() {
    return script_hooks;
}

void net_handle_message(const net_message& message) {
    // Without this check a message shorter than its header would make n wrap to a huge count.
    if (message.bytes.size() < size_t(kNetMessageHeaderSize)) return;
    const uint8_t* p = message.bytes.data() + kNetMessageHeaderSize;
    const size_t n = message.bytes.size() - size_t(kNetMessageHeaderSize);
    switch (message.type) {
    case kScriptBytesMessage:
        if (script_hooks.play != nullptr) (void)script_hooks.play(p, int32_t(n));
        break;
    case kChatMessage:
        keep_chat_line(message.sender, clipped_text(p, n));
        break;
    case kUserNameMessage:
        session_users[message.sender] = clipped_text(p, n);
        ++chat_panel_serial;
        break;
    case kFileStartMessage:
        take_file_start(message.sender, p, n);
        break;
    case kFilePieceMessage:
        take_file_piece(message.sender, p, n);
        break;
    case kFileEndMessage:
        take_file_end(message.sender);
        break;
    // Messages of other types are passed over.
    default:
        break;
    }
}

bool pump_session_message() {
    session_core* core = running_session();
    if (core == nullptr) return false;
    net_message message;
    {
        // Only the taking is done under the section. Handling can play a script or write to a
        // file, and would hold up the receive thread and the timer meanwhile.
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        if (core->messages.empty()) return false;
        message = std::move(core->messages.front());
        core->messages.pop_front();
    }
    net_handle_message(message);
    // True means a message was taken off the queue, whatever its handler made of it, so a caller
    // can go on until false.
    return true;
}

bool send_chat_line(const std::string& text) {
    // Cut before sending, so that this copy keeps the same text it sends.
    const std::string line = text.substr(0, kLongestChatText);
    if (!send_round(kChatMessage, std::vector<uint8_t>(line.begin(), line.end()))) return false;
    // Kept only after the send succeeded; a refused line stays in the key buffer and must not show
    // as said.
    keep_chat_line(uint16_t(running_session()->link.endpoint().node()), line);
    return true;
}

bool send_user_name(const std::string& name) {
    session_core* core = running_session();
    if (core == nullptr || session_state != kSessionRunning) return false;
    const std::string text = name.substr(0, kLongestChatText);
    // Recorded before the send, so this user is listed here even when the result is false.
    session_users[uint16_t(core->link.endpoint().node())] = text;
    ++chat_panel_serial;
    // Alone in the ring there is no one to tell yet: the name goes again when someone joins.
    return send_round(kUserNameMessage, std::vector<uint8_t>(text.begin(), text.end()));
}

bool read_session_file(const std::string& path, outgoing_session_file* file) {
    // The receivers apply the same rule to the name, so a file they would refuse is stopped before
    // it is read.
    file->leaf = session_leaf_name(path);
    file->bytes.clear();
    if (file->leaf.empty()) return false;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    uint8_t buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        file->bytes.insert(file->bytes.end(), buffer, buffer + got);
        // A file over the limit is not read to its end: at most one buffer more than the limit is
        // held.
        if (file->bytes.size() > kLargestSessionFile) break;
    }
    const bool read_whole = !std::ferror(in) && file->bytes.size() <= kLargestSessionFile;
    std::fclose(in);
    return read_whole;
}

bool send_file_start(const outgoing_session_file& file) {
    std::vector<uint8_t> start(5 + file.leaf.size());
    be_put32(start.data(), uint32_t(file.bytes.size()));
    // session_leaf_name lets 63 characters through at most, so the length fits one byte.
    start[4] = uint8_t(file.leaf.size());
    std::copy(file.leaf.begin(), file.leaf.end(), start.begin() + 5);
    return send_round(kFileStartMessage, start);
}

bool send_file_pieces(const outgoing_session_file& file) {
    const std::vector<uint8_t>& bytes = file.bytes;
    // An empty file sends no pieces; its start and end alone make it, with 0 of 0 bytes received.
    for (size_t at = 0; at < bytes.size(); at += size_t(kFilePieceBytes)) {
        const size_t count = std::min(bytes.size() - at, size_t(kFilePieceBytes));
        std::vector<uint8_t> piece(4 + count);
        be_put32(piece.data(), uint32_t(at));
        std::copy(bytes.begin() + long(at), bytes.begin() + long(at + count), piece.begin() + 4);
        if (!send_round(kFilePieceMessage, piece)) return false;
    }
    return true;
}

bool send_file_end() {
    return send_round(kFileEndMessage, {});
}

bool send_session_file(const std::string& path) {
    outgoing_session_file file;
    if (running_session() == nullptr || !read_session_file(path, &file)) return false;
    // The order matters: pieces without a start are ignored, and the end checks the count. The
    // first failure stops the rest, so no end follows a broken run.
    return send_file_start(file) && send_file_pieces(file) && send_file_end();
}

void forget_session_node(uint16_t node) {
    // The node's end message can no longer come, so a file still under way is removed.
    drop_incoming(node, true);
    session_users.erase(node);
    ++chat_panel_serial;
}

void reset_session_messages() {
    // drop_incoming erases the entry, so the loop takes the first one afresh each time instead of
    // holding an iterator. Each entry has its full path, so this works after the folder's flag is
    // off, as when end_session_core calls it.
    while (!incoming_files.empty())
        drop_incoming(incoming_files.begin()->first, true);
    session_chat.clear();
    session_users.clear();
    ++chat_panel_serial;
}
