#pragma once
// Answers the layer's file dialogs by input, as a user does: each reply queued here is given to the next
// file dialog that shows, as injected keys and clicks (the folder and name typed and Return, Escape, or a
// click on New). Saving over an existing file answers the replace question with Return (Replace). With
// nothing queued a dialog gets no input and ends as cancelled.
#include <sys/stat.h>

#include <deque>
#include <functional>
#include <string>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_start.h"
#include "support/evt_fixture.h"
#include "support/dialog_input.h"

struct PreparedFileReply {
    bool cancel = false;
    std::string folder;    // an existing folder path
    std::string name;      // one name in it
    OSType type = 0;       // the type chosen in the save dialog's popup (0: the first offered)
    bool new_file = false; // the New button of an open dialog that has one; elsewhere it cancels
    bool web_page = false; // the web-page button of a library open dialog; elsewhere it cancels
};

namespace file_dialog_input {

inline std::deque<PreparedFileReply>& replies() {
    static std::deque<PreparedFileReply> queue;
    return queue;
}

// The key that gives a character of a path: letters and digits their own, signs the punctuation keys.
inline int key_of(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    switch (c) {
    case '.':
        return 0xBE;
    case ',':
        return 0xBC;
    case '-':
    case '_':
        return 0xBD;
    case '/':
        return 0xBF;
    default:
        return 0xBA;
    }
}

// Makes the dialog take injected input, whatever the test left the focus and window procedures as.
inline void prepare_input(layer_window* dialog) {
    // Keys go to the focus: a test may have left it on none of the layer's windows, or on none at all.
    const HWND frame = layer_frame_window();
    const HWND focus = IsWindow(GetFocus()) ? GetFocus() : GetActiveWindow();
    if (!IsWindow(focus) || (focus != frame && !get_window_from_native(focus))) SetFocus(frame);
    // A test whose windows take no input themselves (the system's default procedure) gets procedures
    // that pass it to the layer, on the frame and on the dialog.
    const LONG_PTR plain = reinterpret_cast<LONG_PTR>(&DefWindowProcA);
    if (GetWindowLongPtrA(layer_frame_window(), GWLP_WNDPROC) == plain)
        SetWindowLongPtrA(layer_frame_window(), GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&evt_test::frame_proc));
    if (GetWindowLongPtrA(dialog->native, GWLP_WNDPROC) == plain)
        SetWindowLongPtrA(dialog->native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&evt_test::child_proc));
}

inline void give(layer_window* dialog, const FileDialogRequest& request, const PreparedFileReply& r);

// What the user does once the last queued reply is given (see after_file_dialogs).
inline std::function<void()>& afterwards() {
    static std::function<void()> next;
    return next;
}

inline void answer(layer_window* dialog, const FileDialogRequest& request) {
    if (replies().empty()) return;
    const PreparedFileReply r = replies().front();
    replies().pop_front();
    give(dialog, request, r);
    if (replies().empty() && afterwards()) {
        const std::function<void()> next = std::move(afterwards());
        afterwards() = nullptr;
        next();
    }
}

inline void give(layer_window* dialog, const FileDialogRequest& request, const PreparedFileReply& r) {
    prepare_input(dialog);
    // The items of the layer's file dialogs: 8 the type popup, 9 New.
    if (r.new_file && request.offers_new && !r.cancel) {
        dialog_input::click_item(dialog, 9);
        return;
    }
    // The web-page button follows the other items: 10, or 11 after a preview column.
    if (r.web_page && request.offers_web_page && !r.cancel) {
        dialog_input::click_item(dialog, request.preview ? 11 : 10);
        return;
    }
    // A name that is not one name in the folder is not typed: the dialog is cancelled.
    if (r.cancel || r.new_file || r.web_page || !is_single_component_name(r.name)) {
        dialog_input::press_escape();
        return;
    }
    if (request.save && r.type != 0) {
        for (size_t i = 0; i < request.types.size(); ++i)
            if (request.types[i] == r.type) set_dialog_popup_value(dialog, 8, int16_t(i + 1));
    }
    // The name field holds the suggested name, selected: the typed path replaces it.
    const std::string path = r.folder + "/" + r.name;
    for (char c : path)
        dialog_input::press_key(key_of(c), static_cast<unsigned char>(c));
    dialog_input::press_return();
    struct stat st;
    if (request.save && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) dialog_input::press_return();
}

} // namespace file_dialog_input

namespace file_dialog_input {

// The dialogs are windows of the layer: a test that has not started it gets a frame of its own, with the
// window procedures that pass input to the layer, which stays for the rest of the run.
inline void ensure_layer() {
    if (is_window_layer_started() && IsWindow(layer_frame_window())) return;
    WNDCLASSA frame_class{};
    frame_class.lpfnWndProc = evt_test::frame_proc;
    frame_class.lpszClassName = "FileDialogInputFrame";
    RegisterClassA(&frame_class);
    WNDCLASSA child_class{};
    child_class.lpfnWndProc = evt_test::child_proc;
    child_class.lpszClassName = "FileDialogInputChild";
    child_class.cbWndExtra = 36;
    RegisterClassA(&child_class);
    HWND frame = CreateWindowExA(0, "FileDialogInputFrame", "Dialogs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 0, 0, 1280, 800, nullptr, nullptr, nullptr, nullptr);
    RECT cr;
    GetClientRect(frame, &cr);
    HWND client = CreateWindowExA(0, "FileDialogInputFrame", "", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, 0,
                                  0, cr.right, cr.bottom, frame, nullptr, nullptr, nullptr);
    ShowWindow(frame, SW_SHOW);
    layer_start_record r;
    r.frame = frame;
    r.client = client;
    r.options = 0x908;
    r.child_class = "FileDialogInputChild";
    r.mdi_child_class = "FileDialogInputChild";
    start_window_layer(&r);
}

} // namespace file_dialog_input

inline void queue_file_dialog_reply(const PreparedFileReply& reply) {
    file_dialog_input::ensure_layer();
    set_file_dialog_observer(file_dialog_input::answer);
    file_dialog_input::replies().push_back(reply);
}

// Input for the window that opened the dialogs, given once the last queued reply is: that window takes it
// after the dialogs have closed, as a user does not click ahead into a window that a dialog covers.
inline void after_file_dialogs(std::function<void()> next) {
    file_dialog_input::afterwards() = std::move(next);
}

inline void clear_file_dialog_replies() {
    file_dialog_input::afterwards() = nullptr;
    file_dialog_input::replies().clear();
    clear_file_dialog_types();
}
