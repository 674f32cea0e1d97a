/*
 * Starts the program, or passes its command line to an instance that is already running. WinMain
 * loads the localisation library, searches for a frame with the same class and title, and only
 * without one registers the classes and builds the frame, the client and the window layer.
 * create_main_windows gives the layer one start record and ends with check_display, whose answer
 * travels back through init_application_instance and decides whether run_application is entered.
 * The steps communicate through g_shell, so their order matters: the library comes before the
 * first text, the windows before the start record. WinMain's setjmp point also receives the fatal
 * escape raised in the window procedure.
 */
#include "AppShell/win_main.h"

#include <cstdio>
#include <cstring>

#include "AppShell/app_startup.h"
#include "AppShell/file_dialogs.h"
#include "AppShell/file_types.h"
#include "AppShell/resource_byte_order.h"
#include "AppShell/shell_hooks.h"
#include "AppShell/window_procs.h"
#include "Base/app_globals.h"
#include "ColorManagement/print_output.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr UINT kTitleString = 2176;
constexpr UINT kHelpFileString = 2177;
constexpr UINT kCaptionString = 2048;
// Lies in the gap of the display check's message ids, which are 2049 to 2054 and 2056.
constexpr UINT kPathTooLongString = 2055;
// Names sit at every second id: entry 0 of the file type table reads 4097, entry 1 reads 4099,
// entry 3 reads 4103.
constexpr UINT kFirstFileTypeName = 4097;
// Buffers are one byte larger, so a title can have 81 characters and its ending zero.
constexpr int kTitleMax = 81;

// Used by the frame and, outside MDI mode, by the client window too; a second start also searches
// by it.
const char* const kMainClass = "VOVMainWndClass";
const char* const kChildClass = "VOVSubWndClass";
const char* const kMdiChildClass = "VOVSubMDIWndClass";

// Null until install_layer_hooks runs and again after clear_layer_hooks; the start record takes
// the values found when create_main_windows fills it.
layer_identity_hook_proc g_identity_hook = nullptr;
layer_idle_hook_proc g_idle_hook = nullptr;

// Globals whose addresses the window layer keeps and fills.
Pattern g_patterns[5];
layer_cursor g_arrow_cursor;
scrap_globals g_scrap;
GrafPtr g_current_port = nullptr;
// Dealt out in order by check_display: entries 0 to 8, then 9 and 10, then 11 to 46.
uint8_t g_layer_private[48][16];

// Static rather than local, so the pointer given to start_window_layer stays valid after
// create_main_windows returns.
layer_start_record g_start_record;

void load_intl_string(UINT id, char* buffer, int max) {
    // Callers pass uninitialised buffers, so a string that cannot be loaded must still leave an
    // empty text. max includes the ending zero and must be at least 1.
    buffer[0] = 0;
    LoadStringA(g_shell.intl_module, id, buffer, max);
}

void activate_running_frame(HWND frame) {
    BringWindowToTop(frame);
    // Raising alone would leave a minimised frame an icon.
    if (IsIconic(frame)) ShowWindow(frame, SW_SHOWNORMAL);
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(frame);
    SetForegroundWindow(frame);
}

} // namespace

int32_t swap_resource_callback(int32_t direction, int16_t type_index, int32_t size, void* data) {
    return swap_resource_by_type(direction, type_index, size, data);
}

bool fill_hand_off_block(uint8_t* block, uint32_t block_size, const char* path) {
    size_t length = std::strlen(path);
    // Testing for 22 first keeps the unsigned subtraction from wrapping. A 280-byte block takes a
    // path of up to 258 characters: 20 header bytes, the path, and two zeros that end the name and
    // the list.
    if (block_size < 22 || length > block_size - 22) return false;
    // Also supplies the two ending zeros, since the copy at the end takes only the path's own
    // characters.
    std::memset(block, 0, block_size);
    // DROPFILES: the file list starts at 20; point (1, 1); not in the non-client area; narrow characters.
    auto put32 = [&](size_t at, uint32_t v) {
        // Low byte first, as Windows reads the header: 20 is stored as 20, 0, 0, 0.
        block[at] = uint8_t(v);
        block[at + 1] = uint8_t(v >> 8);
        block[at + 2] = uint8_t(v >> 16);
        block[at + 3] = uint8_t(v >> 24);
    };
    put32(0, 20);
    put32(4, 1);
    put32(8, 1);
    put32(12, 0);
    put32(16, 0);
    std::memcpy(block + 20, path, length);
    return true;
}

bool hand_off_command_line(HWND running_frame, const char* command_line) {
    const char* path = command_line ? command_line : "";
    if (std::strlen(path) > kHandOffMaxPath) {
        // A longer path would overflow the block: say so instead of handing over a cut name.
        char caption[kTitleMax + 1], text[256];
        load_intl_string(kCaptionString, caption, sizeof caption);
        load_intl_string(kPathTooLongString, text, sizeof text);
        MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
        return false;
    }
    if (OpenClipboard(GetFocus())) {
        // The clipboard requires movable memory, which has to be locked to get an address for the
        // fill.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kHandOffBlockSize);
        void* bytes = block ? GlobalLock(block) : nullptr;
        if (bytes) {
            // Cannot refuse here, because the length was checked at the top against the same block
            // size.
            fill_hand_off_block(static_cast<uint8_t*>(bytes), kHandOffBlockSize, path);
            GlobalUnlock(block);
            HANDLE on_clipboard = SetClipboardData(CF_HDROP, block);
            // Once SetClipboardData succeeds the system owns the block; only a refused block is
            // still ours to free.
            if (!on_clipboard) GlobalFree(block);
            auto wparam = reinterpret_cast<WPARAM>(on_clipboard);
            // The running frame answers a drop with 0, so only a send that did not arrive is posted again:
            // otherwise the document would open twice.
            SetLastError(ERROR_SUCCESS);
            if (SendMessageA(running_frame, WM_DROPFILES, wparam, 0) == 0 && GetLastError() != ERROR_SUCCESS)
                PostMessageA(running_frame, WM_DROPFILES, wparam, 0);
        } else if (block) {
            GlobalFree(block);
        }
        // Closed after the send has returned, so no other program can empty the clipboard while
        // the running frame handles that message.
        CloseClipboard();
    }
    activate_running_frame(running_frame);
    return true;
}

namespace {
constexpr int kStartFailed = 1;
} // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command) {
    (void)previous;
    install_shell_hooks();
    g_shell.command_line = command_line;
    GetCurrentDirectoryA(sizeof g_shell.startup_folder, g_shell.startup_folder);

    // Without the localisation library there are no texts to say anything with.
    g_shell.intl_module = LoadLibraryA("GessaryIntl.dll");
    if (!g_shell.intl_module) return 0;

    char title[kTitleMax + 1];
    load_intl_string(kTitleString, title, sizeof title);
    // Matches because create_main_windows gives the frame this same title string. The search has
    // to come before this process creates its own frame, or it would find that one.
    if (HWND running = FindWindowA(kMainClass, title)) {
        // Said where the start was made, so that a start that shows nothing is not taken for a failure.
        if (hand_off_command_line(running, command_line))
            std::fprintf(stderr, "%s is already running on this display with this user folder: %s\n", title,
                         command_line && *command_line ? "the files were handed to it"
                                                       : "its window was brought to the front");
        return 0;
    }

    if (!register_window_classes(instance, 0x1000)) return kStartFailed;

    // A start-up that failed ends the process with a failure status, never as a clean exit.
    volatile int status = kStartFailed;
    // The first return is 0 and enters the start. A fatal escape comes back here with -1, skips
    // the block and leaves status at failure. status is volatile because a plain local changed
    // after setjmp may have an indeterminate value at that point.
    if (setjmp(g_shell.escape_point) == 0) {
        g_shell.escape_point_set = 1;
        set_platform_flags(0, 0, 256, 256);
        if (init_application_instance(instance, show_command)) {
            SetUnhandledExceptionFilter(float_exception_filter);
            if (run_application()) status = 0;
        }
    }
    // Cleared before the frame is destroyed, so an escape message arriving during the teardown
    // cannot jump back.
    g_shell.escape_point_set = 0;
    // WM_DESTROY sets frame_window to null, so a frame that has already gone is not destroyed
    // again.
    if (g_shell.frame_window && IsWindow(g_shell.frame_window)) DestroyWindow(g_shell.frame_window);
    return status;
}

bool register_window_classes(HINSTANCE instance, UINT child_class_style) {
    int size = 256;
    // Asks for 256 messages, then 16 fewer after each refusal down to 16, then 8; a refusal at 8
    // gives up.
    while (!SetMessageQueue(size)) {
        if (size > 16)
            size -= 16;
        else if (size == 16)
            size = 8;
        else
            return false;
    }

    WNDCLASSA wc{};
    wc.style = 0;
    wc.lpfnWndProc = frame_window_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(g_shell.intl_module, "AppIcon");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kMainClass;
    if (!RegisterClassA(&wc)) return false;

    // The same record is reused, so the child classes keep the frame's instance, icon, cursor and
    // background unless a line replaces them.
    wc.lpfnWndProc = plain_child_window_proc;
    wc.style = child_class_style | CS_SAVEBITS | CS_OWNDC;
    // set_window_docked keeps its flag in the four bytes at offset 32, the last of these 36, so
    // the value must not shrink.
    wc.cbWndExtra = 36;
    wc.lpszClassName = kChildClass;
    if (!RegisterClassA(&wc)) return false;

    if (g_shell.layer_options & kLayerOptionMdi) {
        wc.lpfnWndProc = mdi_child_window_proc;
        wc.lpszMenuName = "VOVMenu";
        wc.hIcon = LoadIconA(g_shell.intl_module, "MDIIcon");
        wc.lpszClassName = kMdiChildClass;
        if (!RegisterClassA(&wc)) return false;
    }
    return true;
}

bool init_application_instance(HINSTANCE instance, int show_command) {
    g_shell.instance = instance;
    g_shell.accelerators = LoadAcceleratorsA(g_shell.intl_module, "VOVAcc");
    SetHandleCount(40);
    file_type_entry* table = file_type_table();
    // An entry of type 0 ends the table.
    for (int i = 0; table[i].type != 0; ++i)
        load_intl_string(kFirstFileTypeName + 2 * UINT(i), table[i].display_name,
                         sizeof table[i].display_name);
    set_file_type_table(table, 0);
    char title[kTitleMax + 1];
    load_intl_string(kTitleString, title, sizeof title);
    return create_main_windows(title, show_command);
}

bool create_main_windows(const char* title, int show_command) {
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    // Covers the desktop area but has no WS_VISIBLE, so it stays hidden here; show_command is only
    // stored further down.
    g_shell.frame_window =
        CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, kMainClass, title,
                        WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, desktop.left, desktop.top,
                        desktop.right - desktop.left, desktop.bottom - desktop.top, nullptr,
                        LoadMenuA(g_shell.intl_module, "VOVMenu"), g_shell.instance, nullptr);
    if (!g_shell.frame_window) return false;

    RECT client{};
    GetClientRect(g_shell.frame_window, &client);
    // An MDI frame needs the system's mdiclient window to hold its documents; otherwise a plain
    // window of the frame's own class fills the area.
    if (g_shell.layer_options & kLayerOptionMdi) {
        CLIENTCREATESTRUCT ccs{nullptr, 0};
        g_shell.client_window = CreateWindowExA(
            0, "mdiclient", nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
            0, 0, client.right - client.left, client.bottom - client.top, g_shell.frame_window, nullptr,
            g_shell.instance, &ccs);
        // The mdiclient class has the system's own procedure, so the keys it receives would miss
        // the layer. The plain client needs no such step, because frame_window_proc passes its
        // keys on.
        route_client_keys_to_layer(g_shell.client_window);
    } else {
        g_shell.client_window = CreateWindowExA(
            0, kMainClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, client.right - client.left,
            client.bottom - client.top, g_shell.frame_window, nullptr, g_shell.instance, nullptr);
    }
    if (!g_shell.client_window) return false;
    ShowWindow(g_shell.client_window, SW_SHOW);

    // Has to precede the copies into the record, which would otherwise carry null hooks.
    install_layer_hooks();
    g_start_record = layer_start_record{};
    g_start_record.instance = g_shell.instance;
    g_start_record.intl_module = g_shell.intl_module;
    g_start_record.frame = g_shell.frame_window;
    g_start_record.client = g_shell.client_window;
    g_start_record.options = g_shell.layer_options;
    g_start_record.accelerators = g_shell.accelerators;
    g_start_record.identity_hook = g_identity_hook;
    g_start_record.idle_hook = g_idle_hook;
    g_start_record.platform_callback = platform_callback;
    g_start_record.swap_resource = swap_resource_callback;
    g_start_record.resource_types = resource_type_table;
    g_start_record.command_line = g_shell.command_line;
    g_start_record.startup_folder = g_shell.startup_folder;
    g_start_record.main_class = kMainClass;
    g_start_record.child_class = kChildClass;
    g_start_record.mdi_child_class = kMdiChildClass;
    g_start_record.resource_file = "ASIPORT.RSR";
    g_start_record.dib_name = "DIB";
    g_start_record.print_dialog_hook = print_dialog_setup;
    g_start_record.page_setup_hook = page_setup_dialog_setup;
    start_window_layer(&g_start_record);

    char help[64];
    load_intl_string(kHelpFileString, help, sizeof help);
    layer_copy_text(help, g_shell.help_file_name, sizeof g_shell.help_file_name);

    // Not returned at once, so the frame joins the clipboard viewer chain even when the display is
    // refused; WM_DESTROY then takes it out in either case.
    bool displayed = check_display();
    g_shell.show_command = show_command;
    g_shell.next_clipboard_viewer = SetClipboardViewer(g_shell.frame_window);
    return displayed;
}

int16_t display_depth_code(int planes, int bits_per_pixel, bool has_palette) {
    // Planes multiply the depth: 1 x 24 passes, 3 x 5 = 15 just passes, 4 x 1 = 4 gives 100, and 1
    // x 8 passes only with a palette.
    int depth = planes * bits_per_pixel;
    if ((planes == 1 && bits_per_pixel == 16) || depth >= 15 || (depth == 8 && has_palette)) return 0;
    return depth == 8 ? 101 : 100;
}

UINT display_message_id(int16_t code) {
    switch (code) {
    case 1:
        return 2049;
    case 2:
        return 2050;
    case 3:
        return 2051;
    case 100:
        return 2052;
    case 101:
        return 2053;
    case 102:
        return 2054;
    default:
        return 2056;
    }
}

bool check_display() {
    // The record is local, but the patterns, cursor, port and scrap it points to are static and
    // remain valid after this call.
    drawing_globals_record record{};
    record.dialog_default_folder = &dialog_default_folder_id;
    record.dialog_default_volume = &dialog_default_volume;
    for (int i = 0; i < 9; ++i)
        record.layer_private_12[i] = g_layer_private[i];
    record.current_port = &g_current_port;
    record.white = &g_patterns[0];
    record.black = &g_patterns[1];
    record.grey = &g_patterns[2];
    record.light_grey = &g_patterns[3];
    record.dark_grey = &g_patterns[4];
    record.arrow = &g_arrow_cursor;
    record.layer_private_76[0] = g_layer_private[9];
    record.layer_private_76[1] = g_layer_private[10];
    record.scrap = &g_scrap;
    for (int i = 0; i < 36; ++i)
        record.layer_private_88[i] = g_layer_private[11 + i];

    int16_t code = init_drawing_globals(&record);
    // Each test runs only when the earlier ones passed, so the message names the first cause
    // found.
    if (code == 0) {
        HDC dc = GetDC(g_shell.frame_window);
        int planes = GetDeviceCaps(dc, PLANES);
        int bits = GetDeviceCaps(dc, BITSPIXEL);
        bool palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
        ReleaseDC(g_shell.frame_window, dc);
        code = display_depth_code(planes, bits, palette);
        // Requires 2 MiB (0x200000 bytes) free.
        if (code == 0 && layer_free_memory() < 0x200000) code = 102;
    }
    // A layer that cannot finish its start gives false without a message box.
    if (code == 0) return finish_layer_start() != 0;

    char caption[kTitleMax + 1], text[256];
    load_intl_string(kCaptionString, caption, sizeof caption);
    load_intl_string(display_message_id(code), text, sizeof text);
    MessageBoxA(g_shell.frame_window, text, caption, MB_OK | MB_ICONERROR);
    return false;
}

LONG float_exception_filter(void* exception_pointers) {
    auto* info = static_cast<float_exception_info*>(exception_pointers);
    // Both ends of the range are included, which makes seven codes; null is let through to the
    // next handler like a foreign code.
    if (!info || info->code < 0xC000008Du || info->code > 0xC0000093u) return 0;
    // Masked exceptions: the faulting code continues with a quiet result.
    info->control_word = 0xFFFF0000u | 0x027Fu;
    info->status_word = 0xFFFF0000u | 0x3800u;
    return -1;
}

intptr_t layer_identity_hook(intptr_t a, intptr_t b) {
    (void)b;
    return a;
}

void layer_idle_hook(intptr_t a) {
    (void)a;
}

void install_layer_hooks() {
    g_identity_hook = layer_identity_hook;
    g_idle_hook = layer_idle_hook;
}

void clear_layer_hooks() {
    g_identity_hook = nullptr;
    g_idle_hook = nullptr;
}
