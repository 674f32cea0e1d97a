#pragma once
// Start-up of the window layer: the start record the program hands over, the drawing-globals record
// (addresses of program globals the layer fills and keeps current), the managers' start calls, option
// words and the shut-down.
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32_types.h"

#include <cstddef>
#include <cstdint>

using layer_identity_hook_proc = intptr_t (*)(intptr_t a, intptr_t b);
using layer_idle_hook_proc = void (*)(intptr_t a);
// The program's platform callback: kind 0 get clipboard data, 1 put clipboard data, 2 measure the
// clipboard, 3 suspend, 4 resume.
using platform_callback_proc = uint8_t (*)(int16_t kind, intptr_t a, void* device, Handle destination,
                                           uint32_t type, void* data, int32_t* out_size);
using dialog_hook_proc = intptr_t (*)(void* record);
// The program's procedures the layer calls before (before true) and after it shows the print and the page
// setup dialogs, with the dialog's result (after) and its record (print_dialog_record, dar_printing.h).
using print_dialog_setup_proc = void (*)(bool before, intptr_t result, intptr_t ignored, void* dialog_record);

// The start record, fields in the order of the interface (92 bytes with 32-bit pointers; in memory the
// pointers and handles are real ones).
struct layer_start_record {
    uint16_t size = 92;
    uint16_t version = 0x0102;
    uint32_t reserved_4 = 0;
    HINSTANCE instance = nullptr;
    HMODULE intl_module = nullptr;
    HWND frame = nullptr;
    HWND client = nullptr;
    uint32_t options = 0; // bit 0 MDI mode, bit 0x100000 colour handling
    HACCEL accelerators = nullptr;
    layer_identity_hook_proc identity_hook = nullptr;
    layer_idle_hook_proc idle_hook = nullptr;
    platform_callback_proc platform_callback = nullptr;
    ResourceConverter swap_resource = nullptr;
    const uint32_t* resource_types = nullptr; // four-character types ended by 0
    const char* command_line = nullptr;
    print_dialog_setup_proc print_dialog_hook = nullptr;
    const char* startup_folder = nullptr;
    const char* main_class = nullptr;      // "VOVMainWndClass"
    const char* child_class = nullptr;     // "VOVSubWndClass"
    const char* mdi_child_class = nullptr; // "VOVSubMDIWndClass"
    const char* resource_file = nullptr;   // the layer's own resource file
    const char* dib_name = nullptr;        // "DIB"
    print_dialog_setup_proc page_setup_hook = nullptr;
    uint32_t reserved_88 = 0;
};
constexpr uint16_t layer_start_record_size = 92;
constexpr uint16_t layer_interface_version = 0x0102;

// Start-up error codes of start_window_layer and init_drawing_globals.
constexpr int16_t layer_start_ok = 0;
constexpr int16_t layer_start_bad_record = 1;  // null, wrong size or wrong version
constexpr int16_t layer_start_not_started = 2; // the drawing globals came before the start record
constexpr int16_t layer_start_no_windows = 3;  // the frame or client window is missing

// Returns a start-up error code. Keeps the frame, client, option word, hooks, platform callback and the
// class names, and hands the resource converter and type table to the resource code.
int16_t start_window_layer(const layer_start_record* record);

struct Pattern {
    uint8_t pat[8];
};
// 16 x 16 one-bit image and mask, then the hot spot (v, h): 68 bytes.
struct layer_cursor {
    uint8_t image[32];
    uint8_t mask[32];
    int16_t hot_v, hot_h;
};
// The program's scrap globals, one after the other.
struct scrap_globals {
    int32_t size;
    uint32_t handle_word;
    int16_t change_count;
    int16_t state;
};

// The drawing-globals record, fields in the order of the interface (240 bytes with 32-bit pointers).
struct drawing_globals_record {
    uint16_t size = 240;
    uint16_t version = 256;
    int32_t* dialog_default_folder = nullptr;
    int16_t* dialog_default_volume = nullptr; // the volume reference negated
    void* layer_private_12[9] = {};
    GrafPtr* current_port = nullptr;
    Pattern* white = nullptr;
    Pattern* black = nullptr;
    Pattern* grey = nullptr;
    Pattern* light_grey = nullptr;
    Pattern* dark_grey = nullptr;
    layer_cursor* arrow = nullptr;
    void* layer_private_76[2] = {};
    scrap_globals* scrap = nullptr;
    void* layer_private_88[36] = {};
    uint8_t reserved_232[8] = {};
};
constexpr uint16_t drawing_globals_size = 240;
constexpr uint16_t drawing_globals_version = 256;

// Fills the globals the record points at (patterns, arrow cursor, current port, scrap) and keeps their
// addresses; returns a start-up error code.
int16_t init_drawing_globals(const drawing_globals_record* record);
// The final start-up check: non-zero when the layer is started and its globals are known.
int16_t finish_layer_start();
// Disposes of every window and forgets the start record.
void stop_window_layer();
bool is_window_layer_started();

// Option words: each call sets the bits of mask1 in the first word to value1 and the bits of mask2 in the
// second to value2; returns the second word as it was.
uint32_t set_platform_flags(uint32_t mask1, uint32_t value1, uint32_t mask2, uint32_t value2);
uint32_t get_platform_flags(int which); // 0 the first word, 1 the second

// The program's file-type table is kept by the file calls (set_file_type_table, dar_files.h).

// Copies a zero-terminated text, cut to fit dest_size bytes with its terminator.
void layer_copy_text(const char* source, char* dest, size_t dest_size);

// The managers' start calls, in the order the program makes them.
void layer_set_main_window(HWND frame);
void layer_init_drawing(GrafPtr* current_port_variable);
void layer_init_fonts();
void layer_init_windows();
void layer_init_text_edit();
void layer_init_menus();
void layer_init_dialogs(void* resume_proc);
void layer_init_extra();
void set_arrow_cursor();
void more_master_pointers();
// Option bits the program sets during start-up (0x7FFC00, 0x800000); the layer keeps them.
void layer_set_option(uint32_t bits);
uint32_t get_layer_option_bits();
// Two calls whose values the layer only keeps.
int32_t layer_option_call(int16_t a, int16_t b, int32_t c);
void layer_set_empty_text(ConstStringPtr text, int16_t flags);

constexpr OSErr gestalt_undefined_selector = -5551;
// 'fpu ' answers 1 (a built-in unit).
OSErr gestalt(OSType selector, int32_t* response);
// Ends the process after shutting the layer down.
[[noreturn]] void exit_program();

// What the layer keeps of the start record, for its other parts.
HWND layer_frame_window();
HWND layer_client_window();
uint32_t layer_options();
HMODULE layer_intl_module();
// The print and page setup dialogs' setup procedures: the start record's, or set here where the program
// prints without the start record (tests).
void set_print_dialog_setups(print_dialog_setup_proc print, print_dialog_setup_proc page_setup);
print_dialog_setup_proc layer_print_dialog_setup();
print_dialog_setup_proc layer_page_setup_dialog_setup();
HACCEL layer_accelerators();
const char* layer_child_class();
const layer_cursor& layer_arrow_cursor();
// Calls the program's platform callback; 0 when there is none.
uint8_t call_platform_callback(int16_t kind, intptr_t a, void* device, Handle destination, uint32_t type,
                               void* data, int32_t* out_size);
scrap_globals* layer_scrap_globals();
// The program's file-dialog defaults (folder id, and volume reference negated) that the file dialogs keep
// current; null before the drawing globals are known.
int32_t* layer_dialog_default_folder();
int16_t* layer_dialog_default_volume();
