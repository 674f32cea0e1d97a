#pragma once
// The shell's global state: shell_globals (process, windows, layer hand-off) and app_state (run flags and
// what the main loop and the mouse code share). One instance of each lives for the whole run. The document
// being worked on and the tool in hand are in current_document.h, which most files need alone.
#include <csetjmp>
#include <cstdint>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32_types.h"

struct window_record;
struct dar_menu;

struct shell_globals {
    char startup_folder[256];      // current directory at entry
    jmp_buf escape_point;          // the fatal escape returns here
    const char* command_line;      // as the process received it
    HMODULE intl_module;           // the localisation library
    HINSTANCE instance;            // the program's instance handle
    HWND frame_window;
    HWND client_window;            // MDI client or plain child
    HACCEL accelerators;
    uint32_t layer_options;        // bit 0 MDI mode; bit 0x100000 colour handling
    HWND next_clipboard_viewer;
    char help_file_name[64];
    int32_t show_command;
    uint8_t escape_point_set;
};

struct app_state {
    // Run flags.
    uint8_t starting_up;      // from the start of run_application until init_application succeeded
    uint8_t waiting;          // the loop is waiting for an event
    uint8_t quitting;         // the shutdown sequence has run
    uint8_t quit;             // ends the main loop
    uint8_t movie_operation;  // a movie frame stack operation runs
    uint8_t display_mode;     // a display mode of the document view holds the program
    uint8_t application_active;
    uint8_t activating; // set while the window layer handles the application's activation change
    uint8_t no_document_opened_yet;
    uint8_t menu_bar_dirty;
    uint8_t menus_modal;       // a modal dialog or a playing script holds the menus
    uint8_t menu_capture_mode; // a custom palette waits for a menu choice
    dar_menu* menu_1;          // the application menu, kept by start-up
    // The menu id that menu 149 of the palette definitions stands for; -1 from start-up on.
    int16_t palette_menu_149_id;
    uint8_t help_page_pending;
    uint8_t thumbnails_refresh_pending; // the thumbnail lists to be redrawn once the mouse is up
    uint8_t stroke_finished_redraw;
    int16_t last_keyboard_script;
    // Set by commands around a layer deselection or selection they make inside a larger operation, so
    // that selection-limited drawing is not switched off meanwhile.
    uint8_t layer_selection_hold;

    // Processor and floating point.
    uint32_t saved_fpu_control;
    uint8_t mmx_flag;
    uint8_t second_processor_flag;
    uint8_t fpu_flag;

    // Mouse, cursor and hover state shared by the loop and the mouse code.
    window_record* tracking_record;
    window_record* window_list_head;
    RgnHandle cursor_region;
    Point cursor_region_point;
    Point last_mouse_point;
    WindowPtr last_hover_window;
    void* hovered_palette_control;
    uint8_t marching_ants;
    uint8_t under_modal_dialog;
    uint8_t floating_windows_hidden;

    // Start-up values.
    int16_t application_resource_file;
    int16_t main_resource_file;
    int16_t application_volume;
    int32_t application_folder_id;
    Rect wide_rect;
    Rect drag_bounds;
    int16_t undo_depth;
};

extern shell_globals g_shell;
extern app_state g_app;
