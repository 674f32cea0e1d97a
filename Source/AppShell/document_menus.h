#pragma once
// The menus that follow the open documents: the Window menu's document list with the Set Clone Source
// submenu, the Edit menu's undo and redo items, the making of a document into the clone source, and the
// opening of help documents in the system browser.
#include <cstdint>
#include <string>

#include "AppShell/help_pages.h"
#include "AppShell/menu_choice.h"

struct canvas;
struct picture;

// The Window menu item where the document list starts (set at start-up; 0 until then).
extern int16_t window_menu_first_document_item;

// update_shell_edit_menu (menu_choice.h), the shell's update_edit_menu, sets the Edit menu's paste, undo
// and redo items; open_help_page (menu_choice.h) and show_help_document (help_pages.h) open help documents.

struct undo_record;
// The item of the operation names (string list 17) that names a step in the Undo or Redo item: its
// command, or the second wording some commands have.
int16_t operation_name_index(const undo_record* r, bool redo);
// Whether Fade may follow the step: a pixel step of every plane, not on a plug-in, watercolour or liquid
// ink layer (layer_fades false), and a layer snapshot only at its picture's size unless it fades any size.
bool step_can_fade(const undo_record* r, bool layer_fades);

// Rebuilds the Window menu's document list and the Set Clone Source submenu.
void update_document_menus();
// Makes the document the clone source: the clone points and the engine's mapping follow it, the views that
// show it (impasto, tracing paper, the fill preview) and the submenu's check marks are brought up to date.
// Nothing is recorded; nothing for null.
void make_clone_source(canvas* c);
// Makes a picture that is no document (the current pattern) the clone source, tracing paper off; null:
// such a picture is the source no more. is_clone_source_picture tells whether the picture is the source.
void make_pattern_clone_source(picture* pattern);
bool is_clone_source_picture(const picture* p);
// Makes the document the clone source and records it; nothing for null.
void set_clone_source_picture(canvas* c);
// Records the clone-source script token with a length-prefixed document name.
void record_set_clone_source(const unsigned char* name);

// The URL with each blank as "%20", as it goes to the browser.
std::string browser_url(const char* text);
// Opens a URL or file URL in the system browser; where no browser can be started, an alert says where the
// page is.
void open_url_in_browser(const char* text);
// The same alert for each page whose opener has since failed (it found no browser); the main loop's idle
// pass calls it, woken by wake_for_unopened_page, the core library's notice of such a failure.
void report_unopened_pages();
void wake_for_unopened_page();
// Turns a length-prefixed string into a zero-terminated one in place.
void strip_pstring_length(unsigned char* text);
