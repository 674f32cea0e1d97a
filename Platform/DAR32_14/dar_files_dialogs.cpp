// The layer's file dialogs without a display: they answer from a queue of prepared replies.
#include <cstring>
#include <deque>
#include <mutex>
#include <sys/stat.h>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

struct DialogState {
    std::mutex lock;
    std::deque<PreparedFileReply> replies;
    std::vector<OSType> offered_types; // set by set_file_dialog_types for the next dialog
    FileDialogRequest last;
};

DialogState& dialog_state() {
    static DialogState* state = new DialogState;
    return *state;
}

// Turns a prepared answer into a reply; a folder that does not exist or a name that is not one name
// gives a reply that is not good.
void answer(const PreparedFileReply& prepared, bool save, OSType offered, FileReply* reply) {
    std::memset(reply, 0, sizeof *reply);
    if (prepared.cancel || !is_single_component_name(prepared.name)) return;
    int16_t vol;
    int32_t dir;
    if (path_to_folder(prepared.folder, &vol, &dir) != noErr) return;
    std::string path = prepared.folder + "/" + prepared.name;
    struct stat st;
    bool present = stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (!save && !present) return;
    reply->folder_ref = make_folder_ref(vol, dir);
    if (reply->folder_ref == 0) return;
    if (prepared.type != 0) {
        reply->type = prepared.type;
    } else if (save) {
        reply->type = offered;
    } else {
        FileReply probe;
        path_to_file_reply(path.c_str(), 0, 0, 0, 0, 0, &probe);
        reply->type = probe.type;
    }
    reply->name[0] = static_cast<unsigned char>(prepared.name.size());
    std::memcpy(reply->name + 1, prepared.name.data(), prepared.name.size());
    reply->good = 1;
}

PreparedFileReply next_reply(DialogState& s) {
    if (s.replies.empty()) {
        PreparedFileReply cancel;
        cancel.cancel = true;
        return cancel;
    }
    PreparedFileReply r = s.replies.front();
    s.replies.pop_front();
    return r;
}

// What both open dialogs share: the request they record and the answer; only a dialog with a New button
// passes that button's answer on.
void run_open_dialog(ConstStringPtr prompt, int16_t type_count, const OSType* types, bool offers_new,
                     FileReply* reply) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.last = FileDialogRequest{};
    s.last.prompt = pstring_text(prompt);
    s.last.offers_new = offers_new;
    if (!s.offered_types.empty()) {
        s.last.types = s.offered_types;
    } else if (types && type_count > 0) {
        s.last.types.assign(types, types + type_count);
    }
    s.offered_types.clear();
    const PreparedFileReply prepared = next_reply(s);
    if (prepared.new_file && !prepared.cancel) {
        std::memset(reply, 0, sizeof *reply);
        if (offers_new) reply->flag = kFileReplyNew;
        return;
    }
    answer(prepared, false, 0, reply);
}

} // namespace

void show_open_dialog(Point, ConstStringPtr prompt, void*, int16_t type_count, const OSType* types, void*,
                      FileReply* reply) {
    run_open_dialog(prompt, type_count, types, false, reply);
}

void show_open_or_new_dialog(Point, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                             FileReply* reply) {
    run_open_dialog(prompt, type_count, types, true, reply);
}

void show_save_dialog(Point, ConstStringPtr prompt, ConstStringPtr default_name, void*, FileReply* reply) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.last = FileDialogRequest{};
    s.last.save = true;
    s.last.prompt = pstring_text(prompt);
    s.last.default_name = pstring_text(default_name);
    s.last.types = s.offered_types;
    OSType offered = s.offered_types.empty() ? kUnknownType : s.offered_types.front();
    s.offered_types.clear();
    answer(next_reply(s), true, offered, reply);
}

void set_file_dialog_types(int16_t count, const OSType* types, int16_t) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.offered_types.clear();
    if (count == 1 && types && types[0] == 0xFFFFFFFFu) return;
    if (types && count > 0) s.offered_types.assign(types, types + count);
}

void queue_file_dialog_reply(const PreparedFileReply& reply) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.replies.push_back(reply);
}

void clear_file_dialog_replies() {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.replies.clear();
    s.offered_types.clear();
}

FileDialogRequest last_file_dialog_request() {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.last;
}
