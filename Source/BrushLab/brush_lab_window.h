#pragma once
// Opening the brush lab: its document window brought forward, or a new brush lab document; and what the
// lab asks of the folders above it (the documents' windows), which the shell installs.
#include <cstdint>

struct canvas;
class BLEventHandler;

struct brush_lab_window_hooks {
    // A new brush lab document of the lab's fixed size, made current; false when it could not be made
    // (the user was told).
    bool (*new_lab_document)() = nullptr;
    // Brings an open document's window to the front and makes it current.
    void (*activate_document)(canvas* c) = nullptr;
    // Draws the document's picture, scroll bars and zoom field into its window.
    void (*draw_canvas)(canvas* c) = nullptr;
    // The lab's menu bar and keys in place of the program's (on), or the program's back (off).
    void (*switch_command_bars)(bool on) = nullptr;
};
void set_brush_lab_window_hooks(const brush_lab_window_hooks& hooks);
const brush_lab_window_hooks& brush_lab_window_services();

// Brings the front-most brush lab window forward when one is open; otherwise disables the align-to-path
// element (411) and makes a new brush lab document. Nothing before the hooks are installed.
void open_brush_lab();

// The handler of a brush lab canvas; null for any other canvas or for null.
BLEventHandler* brush_lab_handler_of(const canvas* c);
// The brush lab canvas of the front-most window that has one; null while the lab is not open.
canvas* open_brush_lab_canvas();

// The lab's own menu bar: shown while the lab's document is the front one, the program's menu bar back as
// soon as it is not (another document comes forward, none is current, the lab closes). Each call switches
// only when the bar shown is not already the one asked for, so the menus are never taken out or put in
// twice.
void show_brush_lab_menus(bool on);
bool brush_lab_menus_shown();
