/*
 * Receives the Windows messages of the frame, its client and the child windows, and decides which
 * go to the window layer, which the program answers itself and which take the system's default.
 * Menu commands continue into run_frame_menu_command; closing continues into request_quit and a
 * posted command. The frame and child procedures share g_shell, g_app, a white brush and the flag
 * that marks a palette drag. In the other direction the layer calls platform_callback to exchange
 * clipboard contents and to report switches between applications.
 */
#include "AppShell/window_procs.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include "AppShell/activation.h"
#include "AppShell/picture_show.h"
#include "AppShell/preferences_dialog.h"
#include "AppShell/cursor_tracking.h"
#include "AppShell/document_commands.h"
#include "AppShell/document_menus.h"
#include "AppShell/dropped_files.h"
#include "AppShell/floating_windows.h"
#include "AppShell/help_pages.h"
#include "AppShell/menu_choice.h"
#include "Base/menu_state.h"
#include "Controls/monitor_manager.h"
#include "AppShell/quit.h"
#include "AppShell/recent_documents.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/win_main.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Brushes/pen_variants.h"
#include "Commands/document_window_order.h"
#include "Commands/guid_command_handlers.h"
#include "CommandRegistry/guid_commands.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Network/network_session.h"
#include "Palettes/palette_windows.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_native.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Platform/Win32/win32.h"
#include "Text/font_menu.h"

// While 0, child windows answer hit tests, cursor requests, moves and button messages with 0 and
// the layer never hears of them; the wheel and WM_NCLBUTTONUP still get through.
uint8_t child_mouse_enabled = 1;
// Nonzero while a floating palette is being dragged; WM_PAINT then redraws window contents at
// once.
int32_t modal_update_counter = 0;
// Set by the first SC_CLOSE; a later SC_CLOSE that finds it set also posts the Quit key.
uint8_t close_requested = 0;

namespace {

// Key messages become the window layer's key events; false for other messages and for keys that the
// input method takes (they go to the default procedure).
bool key_to_layer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        // The input method has taken this key and will deliver its result separately, so the layer
        // must not see the raw key as well.
        if (wParam == VK_PROCESSKEY) return false;
        [[fallthrough]];
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        layer_key_message(window, message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

// One brush shared by the child windows' colour messages, which return it to the system without
// giving it away. It is made on WM_CREATE of a frame-class window and stays null on systems that
// are neither NT nor version 4.
HBRUSH g_white_brush = nullptr;
// Keeps a WM_PAINT that arrives during update_child_window from starting another update.
uint8_t g_repaint_guard = 0;
// -1 means not read yet; the real values are 0 to 3, so they cannot be confused with it.
int16_t g_version_cache = -1;

constexpr UINT kWhiteColor = 0xFFFFFF;
constexpr UINT kTooltipsCommand = 157;
constexpr int16_t kMenuTextList = 400;
constexpr uint32_t kCloseFrameCommand = 0xFFFF;
// The frame's own menu: its help and the palette items that have no command of their own. Below 256
// every one: a frame item chosen on the bar reaches the program as item (its id) of menu 0.
constexpr UINT kFrameHidePalettesCommand = 210, kFrameArrangeCommand = 211, kFramePictureShowCommand = 233;
// Palette items that show or hide one palette each, by palette id: the toolbox, the property bar, the
// colours, the brush controls and the widgets card palette.
struct frame_palette_item {
    UINT command;
    int16_t palette;
};
// Searched by command, and the pairs do not run in parallel: 214 toggles palette 3 and 215 palette
// 2.
constexpr frame_palette_item kFramePaletteItems[] = {{213, 1}, {214, 3}, {215, 2}, {216, 5}, {217, 4}};

// Both ends belong to the tablet, sixteen messages in all.
constexpr uint32_t kTabletFirst = 0x7FF0, kTabletLast = 0x7FFF;
constexpr UINT kTabletGestureStatus = 716;
constexpr LRESULT kNoTabletGestures = 0x198319;

bool mdi_mode() {
    return (g_shell.layer_options & kLayerOptionMdi) != 0;
}

// In MDI mode the system's frame procedure has to see whatever is not handled here, because it
// also works on the client window whose handle it is given.
LRESULT frame_default(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mdi_mode()) return DefFrameProcA(window, g_shell.client_window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

void make_white_brush() {
    // The null test makes repeated calls harmless: outside MDI mode both the frame and its client
    // send WM_CREATE through here, and a second brush would leak the first.
    if (!g_white_brush && (is_windows_nt() || is_windows4_or_later()))
        g_white_brush = CreateSolidBrush(kWhiteColor);
}

void delete_white_brush() {
    if (g_white_brush) DeleteObject(g_white_brush);
    // Set back to null so that make_white_brush can build a new one and a second delete does
    // nothing.
    g_white_brush = nullptr;
}

void pass_tablet_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TQXTabletEventData event_data{};
    event_data.identity_low = 7; // the 32-bit field at 8 starts at 7; the others at 0
    // The pen code hears only of messages for which the hook returns true; the frame answers 0 for
    // the others as well.
    if (TWIN_QXTablet::WinTabMessageHook(window, message, wParam, lParam, &event_data))
        pen_proximity_changed(&event_data);
}

LRESULT frame_command(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Three ways out, tried in this order. 157 is a frame item and runs at once; 0xF123 belongs to
    // the system and goes to the default; 0x0203 has a nonzero high byte and is posted as a menu
    // command. An unknown number below 256, such as 99, ends in the default too.
    UINT command = LOWORD(wParam);
    if (run_frame_menu_command(command)) return 0;
    // Must come before the next test, which these numbers would pass as well.
    if ((command & 0xF000) == 0xF000) return frame_default(window, message, wParam, lParam);
    if (command & 0xFF00) {
        post_menu_command(command);
        return 0;
    }
    return frame_default(window, message, wParam, lParam);
}

LRESULT frame_syscommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The system uses the low four bits of a system command for itself, so 0xF012 has to be
    // compared as 0xF010. The default procedure still gets the untouched wParam.
    UINT command = static_cast<UINT>(wParam) & 0xFFF0;
    // Told about each system command, not just minimising, so the note goes back to false with the
    // next one.
    quick_guide_note_frame_minimizing(command == SC_MINIMIZE);
    if (command == SC_SCREENSAVE) return frame_default(window, message, wParam, lParam);
    if (command == SC_CLOSE) {
        if (close_requested) {
            // A repeated close asks the program to quit through its Quit key.
            event_queue_entry* entry = nullptr;
            // post_event takes no modifiers, so the command key is added to the queued entry
            // afterwards; entry stays null when nothing was queued.
            post_event(key_down_event, 0x51, &entry);
            if (entry) entry->modifiers = command_key;
        }
        close_requested = 1;
        // The default handling of SC_CLOSE sends WM_CLOSE, and that is where the question about
        // quitting is put.
        return frame_default(window, message, wParam, lParam);
    }
    // The first argument tells the layer who is asking: 1 for the frame, 0 in child_window_proc.
    if (layer_system_command(1, window, command)) return 0;
    return frame_default(window, message, wParam, lParam);
}

void set_tooltip_menu_text() {
    HMENU menu = GetMenu(g_shell.frame_window);
    if (!menu) return;
    Str255 text{};
    // Entry 20 of the list is shown while tooltips are on, entry 19 while they are off.
    get_indexed_pstring(text, kMenuTextList, palette_tooltips_on() ? 20 : 19);
    char item[256];
    // A Pascal string keeps its length in byte 0. At most 255 characters follow, so the 256-byte
    // buffer has room for the ending zero.
    std::memcpy(item, text + 1, text[0]);
    item[text[0]] = 0;
    // The item keeps its id, so choosing it still reaches toggle_tooltips and the next call finds
    // it again.
    ModifyMenuA(menu, kTooltipsCommand, MF_BYCOMMAND | MF_STRING, kTooltipsCommand, item);
}

void resize_client_to_frame(HWND frame, LPARAM lParam) {
    RECT frame_client{}, client_window{};
    GetClientRect(frame, &frame_client);
    GetWindowRect(g_shell.client_window, &client_window);
    int width = LOWORD(lParam);
    int height = HIWORD(lParam) -
                 ((frame_client.bottom - frame_client.top) - (client_window.bottom - client_window.top));
    SetWindowPos(g_shell.client_window, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

LRESULT frame_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The class serves two windows, the frame and the plain client used outside MDI mode.
    // g_shell.frame_window is stored only after CreateWindowExA returns, so during the frame's own
    // WM_CREATE and first WM_SIZE this is still false.
    bool is_frame = window == g_shell.frame_window;
    switch (message) {
    case WM_CREATE:
        make_white_brush();
        DragAcceptFiles(window, TRUE);
        set_tablet_pen_property(window);
        return 0;
    case WM_DESTROY:
        layer_theme_changed();
        delete_white_brush();
        DragAcceptFiles(window, FALSE);
        // The order matters: help is closed and the layer shut down while the handle is still
        // stored, since shut_down_window_layer uses it to leave the clipboard chain. The null
        // afterwards tells WinMain that no frame is left to destroy.
        if (is_frame) {
            WinHelpA(window, g_shell.help_file_name, HELP_QUIT, 0);
            shut_down_window_layer();
            g_shell.frame_window = nullptr;
        }
        return 0;
    case WM_SIZE:
        if (!is_frame) return frame_default(window, message, wParam, lParam);
        resize_client_to_frame(window, lParam);
        // Minimising is left out, so the palettes are not fitted to a frame that has no room.
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) refit_palettes_to_resized_frame();
        return 0;
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
        return layer_activation_message(window, message, wParam, lParam);
    // A refusal keeps the window. When quitting is agreed the frame is not destroyed here; it
    // posts command 0xFFFF and leaves the rest to whoever takes that command.
    case WM_CLOSE:
        if (!request_quit()) return 0;
        if (!is_frame) return frame_default(window, message, wParam, lParam);
        post_menu_command(kCloseFrameCommand);
        return 0;
    case WM_QUERYENDSESSION: {
        // The flag surrounds the question only, so the layer knows that this quit comes from the
        // ending session. A refusal returns 0, which asks Windows not to end it.
        layer_set_session_ending(true);
        bool answer = request_quit();
        layer_set_session_ending(false);
        draw_menu_bar();
        return answer ? 1 : 0;
    }
    case WM_SYSCOLORCHANGE:
        // make_white_brush keeps an existing brush, so the old one has to go first.
        delete_white_brush();
        make_white_brush();
        layer_theme_changed();
        return 0;
    case WM_WININICHANGE:
        layer_settings_changed(lParam);
        return 0;
    case WM_ACTIVATEAPP:
        g_app.activating = 1;
        // Stored before the layer is called, because the WM_NCACTIVATE cases read it to decide how
        // title bars are drawn.
        g_app.application_active = wParam != 0 ? 1 : 0;
        layer_activate_application(wParam != 0);
        g_app.activating = 0;
        // Draws the frame's title inactive. The lParam of 0 names no other window, so the
        // exception made for palettes in WM_NCACTIVATE does not apply.
        if (g_shell.frame_window && wParam == 0) SendMessageA(g_shell.frame_window, WM_NCACTIVATE, 0, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        // The frame's own boxes are the system's: the layer follows presses on its windows and bar only.
        if (is_frame && (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON))
            return frame_default(window, message, wParam, lParam);
        return layer_mouse_message(window, message, wParam, lParam);
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCLBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return layer_mouse_message(window, message, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return layer_owner_draw_message(window, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
        // The monitor list is rebuilt first, so the palettes are fitted to the new arrangement.
        MonitorManager::Instance().Setup();
        refit_palettes_after_display_change();
        return 0;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return layer_nonclient_message(window, message, wParam, lParam);
    case WM_NCACTIVATE: {
        HWND other = reinterpret_cast<HWND>(lParam);
        // When activation moves to one of the program's own floating palettes, the frame is still
        // drawn as active; wParam is replaced by 1 for that.
        if (other && is_floating_palette_window(other) && g_app.application_active)
            return layer_nonclient_message(window, message, 1, lParam);
        return layer_nonclient_message(window, message, wParam, lParam);
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        return key_to_layer(window, message, wParam, lParam) ? 0
                                                             : frame_default(window, message, wParam, lParam);
    case WM_IME_COMPOSITION:
        layer_key_message(window, message, wParam, lParam);
        // The default procedure must see the composition as well, because it turns finished text
        // into character messages.
        return frame_default(window, message, wParam, lParam);
    case WM_COMMAND:
        return frame_command(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        return frame_syscommand(window, message, wParam, lParam);
    case WM_INITMENU:
        // Both updates happen just before a menu opens, so the items show the present state
        // without being kept up to date in between.
        update_edit_menu();
        set_tooltip_menu_text();
        return 1;
    case WM_INITMENUPOPUP:
        layer_prepare_popup(window, reinterpret_cast<HMENU>(wParam));
        return 1;
    case WM_MENUSELECT:
        return layer_menu_select(window, message, wParam, lParam);
    case WM_ENTERIDLE:
        layer_enter_idle(window);
        return 0;
    case WM_EXITSIZEMOVE:
        if (is_frame) refit_palettes_to_resized_frame();
        return frame_default(window, message, wParam, lParam);
    case WM_DROPFILES:
        // A second start's hand-off also arrives here. The last argument is 0 for a drop on the
        // frame and 1 for a drop on a child window.
        open_dropped_files(window, reinterpret_cast<HDROP>(wParam), 0);
        return 0;
    case WM_DRAWCLIPBOARD:
        // Each viewer has to pass the message along the chain, or the viewers behind it would miss
        // the change.
        if (g_shell.next_clipboard_viewer)
            SendMessageA(g_shell.next_clipboard_viewer, message, wParam, lParam);
        layer_clipboard_changed();
        return 0;
    case WM_CHANGECBCHAIN:
        // wParam is the viewer that leaves and lParam its successor. If it was our neighbour, we
        // link to the successor; otherwise the message travels on to the viewer it concerns.
        if (reinterpret_cast<HWND>(wParam) == g_shell.next_clipboard_viewer)
            g_shell.next_clipboard_viewer = reinterpret_cast<HWND>(lParam);
        else if (g_shell.next_clipboard_viewer)
            SendMessageA(g_shell.next_clipboard_viewer, message, wParam, lParam);
        return 0;
    case WM_QUERYNEWPALETTE:
        return layer_realize_palette(window);
    case WM_PALETTECHANGED:
        layer_palette_changed(window, wParam);
        return 0;
    case WM_THEMECHANGED:
        layer_theme_changed();
        return 0;
    case WM_USER + 1:
        // The fatal escape: the run ends at once.
        if (g_shell.escape_point_set) longjmp(g_shell.escape_point, -1);
        return 0;
    case WM_USER + 2:
        return 0;
    default:
        break;
    }
    // Eight messages, WM_USER + 100 to WM_USER + 107, carry replies to host name lookups.
    if (message >= WM_USER + 100 && message <= WM_USER + 107)
        return handle_host_lookup_reply(message, wParam, lParam);
    if (message >= kTabletFirst && message <= kTabletLast) {
        pass_tablet_message(window, message, wParam, lParam);
        return 0;
    }
    return frame_default(window, message, wParam, lParam);
}

// Shared by both child classes; mdi selects nothing but the default procedure. Messages fall into
// three groups: the layer's answer is final, the layer is told and the default still runs, or the
// case is settled here.
LRESULT child_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool mdi) {
    auto default_proc = [&]() -> LRESULT {
        return mdi ? DefMDIChildProcA(window, message, wParam, lParam)
                   : DefWindowProcA(window, message, wParam, lParam);
    };
    switch (message) {
    case kTabletGestureStatus:
        return kNoTabletGestures;
    case WM_CREATE:
        DragAcceptFiles(window, TRUE);
        set_tablet_pen_property(window);
        return default_proc();
    case WM_DESTROY:
        DragAcceptFiles(window, FALSE);
        return default_proc();
    case WM_MOVE:
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_SIZING:
    case WM_MOVING:
    case WM_EXITSIZEMOVE:
        return layer_geometry_message(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        // A white window is not erased, neither by the layer nor by the class background.
        if (layer_window_is_white(window)) return 0;
        return layer_geometry_message(window, message, wParam, lParam);
    case WM_ACTIVATE:
    case WM_CHILDACTIVATE:
    case WM_MDIACTIVATE:
        // The layer is only informed here; the default procedure must still run to complete the
        // activation. WM_MOUSEACTIVATE differs in that the layer's answer is returned.
        layer_activation_message(window, message, wParam, lParam);
        return default_proc();
    case WM_MOUSEACTIVATE:
        return layer_activation_message(window, message, wParam, lParam);
    case WM_PAINT: {
        bool painted = layer_paint(window);
        // During a palette drag the uncovered windows are redrawn from here at once. Windows
        // unknown to the layer, of kind 2, or of kind 0 and below are left out.
        if (modal_update_counter != 0 && !g_repaint_guard) {
            WindowPtr layer_window = get_window_from_native(window);
            if (layer_window && layer_window->kind > 0 && layer_window->kind != 2) {
                g_repaint_guard = 1;
                update_child_window(layer_window);
                g_repaint_guard = 0;
            }
        }
        // If the layer did not paint, the default procedure has to validate the area; otherwise
        // Windows would keep sending WM_PAINT.
        return painted ? 0 : default_proc();
    }
    case WM_QUERYENDSESSION:
        // Children agree without asking, because the frame puts the question to request_quit for
        // the whole program.
        return 1;
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (!child_mouse_enabled) return 0;
        return layer_mouse_message(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN: {
        if (!child_mouse_enabled) return 0;
        // A docked palette is released before the press is handled, so the drag moves a free
        // window; an undocked window is left as it is.
        set_window_docked(window, false);
        bool floating = is_floating_palette_window(window);
        // Raised only around the layer's handling of the press, and lowered once the palettes have
        // been fitted to the frame again.
        if (floating) modal_update_counter = 1;
        LRESULT result = layer_mouse_message(window, message, wParam, lParam);
        if (floating) {
            refit_palettes_to_frame();
            modal_update_counter = 0;
        }
        return result;
    }
    case WM_NCLBUTTONUP:
        modal_update_counter = 0;
        return layer_mouse_message(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        return layer_wheel_message(window, message, wParam, lParam);
    case WM_COMMAND:
        layer_command_message(window, message, wParam, lParam);
        return default_proc();
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return layer_nonclient_message(window, message, wParam, lParam);
    case WM_NCACTIVATE:
        // The title follows the state of the whole application instead of wParam, so several
        // palettes can look active together. Returning 1 lets the change proceed.
        layer_nonclient_message(window, message, g_app.application_active, lParam);
        return 1;
    case WM_INPUTLANGCHANGE:
        build_font_menu();
        return 0;
    case WM_SYSCHAR:
        // Outside MDI mode the parent gets the character too, so Alt combinations for its menu
        // work while a child has the focus.
        if (!mdi_mode()) SendMessageA(GetParent(window), message, wParam, lParam);
        return default_proc();
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        return key_to_layer(window, message, wParam, lParam) ? 0 : default_proc();
    case WM_IME_COMPOSITION:
        layer_key_message(window, message, wParam, lParam);
        return default_proc();
    case WM_SYSCOMMAND: {
        UINT command = static_cast<UINT>(wParam) & 0xFFF0;
        // The layer is asked first in each case, but with a document open the next and previous
        // window commands switch documents whatever it answered.
        bool took = layer_system_command(0, window, command);
        if (current_canvas && command == SC_NEXTWINDOW) {
            activate_next_document_window();
            return 0;
        }
        if (current_canvas && command == SC_PREVWINDOW) {
            activate_previous_document_window();
            return 0;
        }
        return took ? 0 : default_proc();
    }
    case WM_INITMENUPOPUP:
        layer_prepare_popup(window, reinterpret_cast<HMENU>(wParam));
        return default_proc();
    case WM_ENTERIDLE:
        layer_enter_idle(window);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // This message can arrive while the window is still being created and the layer does not
        // know it yet; the default limits apply then. A document's own minimum size is tried
        // before the layer's limits.
        if (get_window_from_native(window) &&
            (document_window_min_size(window, info) || layer_min_max_info(window, info)))
            return 0;
        return default_proc();
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return layer_child_owner_draw_message(window, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR: {
        bool old_nt = is_windows_nt() && !is_windows4_or_later();
        bool colour_option = (g_shell.layer_options & kLayerOptionColorHandling) != 0;
        // White is used on NT before version 4 unless the colour option is set, and elsewhere for
        // windows the layer calls white. On version 4 or later any other window gets the default
        // colours.
        bool white = (old_nt && !colour_option) || layer_window_is_white(window);
        bool item_message = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ||
                            message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC;
        // The brush fills only the area around the text; the cells behind the letters take the
        // background colour of the device context, so it has to match.
        if (item_message && white) SetBkColor(reinterpret_cast<HDC>(wParam), kWhiteColor);
        if (white) return reinterpret_cast<LRESULT>(g_white_brush);
        if (colour_option && !is_windows4_or_later())
            return layer_color_message(window, message, wParam, lParam);
        return default_proc();
    }
    case WM_DROPFILES:
        open_dropped_files(window, reinterpret_cast<HDROP>(wParam), 1);
        return 0;
    default:
        return default_proc();
    }
}

namespace {
// The procedure the client had before route_client_keys_to_layer replaced it.
WNDPROC g_client_proc = nullptr;

LRESULT client_keys_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (key_to_layer(window, message, wParam, lParam)) return 0;
    // A replaced procedure must be called through CallWindowProcA, since the stored value may be a
    // handle and not a plain address.
    return g_client_proc ? CallWindowProcA(g_client_proc, window, message, wParam, lParam)
                         : DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

void route_client_keys_to_layer(HWND client) {
    if (!client) return;
    const LONG_PTR old =
        SetWindowLongPtrA(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(client_keys_proc));
    // On a second call for the same window the old procedure is client_keys_proc itself. Storing
    // that would make it call itself without end.
    if (reinterpret_cast<WNDPROC>(old) != client_keys_proc) g_client_proc = reinterpret_cast<WNDPROC>(old);
}

LRESULT plain_child_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return child_window_proc(window, message, wParam, lParam, false);
}

LRESULT mdi_child_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return child_window_proc(window, message, wParam, lParam, true);
}

void shut_down_window_layer() {
    // Done first, while the frame handle is still valid, since the chain has to be repaired before
    // the window disappears. The layer is then stopped before its hooks are cleared.
    ChangeClipboardChain(g_shell.frame_window, g_shell.next_clipboard_viewer);
    g_shell.next_clipboard_viewer = nullptr;
    stop_window_layer();
    clear_layer_hooks();
}

bool set_tablet_pen_property(HWND window) {
    // False when either the atom or the property cannot be set; both window procedures call this
    // on WM_CREATE and carry on regardless.
    if (!GlobalAddAtomA("MicrosoftTabletPenServiceProperty")) return false;
    return SetPropA(window, "MicrosoftTabletPenServiceProperty", reinterpret_cast<HANDLE>(intptr_t(1))) !=
           FALSE;
}

namespace {
// The system version, read once: bit 0 NT, bit 1 version 4 or later.
int16_t system_version_bits() {
    if (g_version_cache == -1) {
        DWORD version = GetVersion();
        // GetVersion leaves the top bit clear on NT and has the major version in the low byte. NT
        // 4 therefore gives 1 | 2 = 3, NT 3.51 gives 1, and Windows 95, with the top bit set and
        // major version 4, gives 2.
        g_version_cache =
            static_cast<int16_t>(((version & 0x80000000u) == 0 ? 1 : 0) | ((version & 0xFF) >= 4 ? 2 : 0));
    }
    return g_version_cache;
}
} // namespace

bool is_windows_nt() {
    return (system_version_bits() & 1) != 0;
}
bool is_windows4_or_later() {
    return (system_version_bits() & 2) != 0;
}

bool ask_quit() {
    return request_quit();
}

bool run_frame_menu_command(uint32_t command) {
    // True means that the number belongs to the frame and must not be passed on, even when the
    // action itself had nothing to do.
    switch (command) {
    case 128:
        post_menu_command(0);
        return true;
    case 129:
        show_help_document(601, 2);
        return true;
    case 130:
        show_help_document(601, 3);
        return true;
    case 131:
        show_help_document(601, 5);
        return true;
    case 137:
        show_welcome_dialog(0, 1);
        return true;
    case 155:
        open_help_page(218);
        return true;
    case 156:
        open_help_page(221);
        return true;
    case kTooltipsCommand:
        toggle_tooltips();
        return true;
    case kFrameHidePalettesCommand:
        // The Window menu's Hide Palettes: every floating window hides and, chosen again, comes back.
        toggle_floating_windows();
        return true;
    case kFrameArrangeCommand:
        arrange_palettes(0, nullptr);
        return true;
    case kFramePictureShowCommand:
        if (run_picture_show()) g_app.help_page_pending = 1;
        return true;
    default:
        for (const frame_palette_item& item : kFramePaletteItems) {
            if (item.command != command) continue;
            // A palette without a record is skipped, but its command still counts as handled.
            if (palette_record* p = palette_by_id(item.palette)) toggle_palette_window(p->window);
            return true;
        }
        return false;
    }
}

bool is_floating_palette_window(HWND window) {
    WindowPtr w = get_window_from_native(window);
    // A window the layer does not know counts as not floating.
    return w && is_floating_definition(w->definition);
}

void set_window_docked(HWND window, bool docked) {
    // The flag is in the last four of the child class's 36 extra bytes, so this may be called only
    // for windows of the child classes. Windows clears extra bytes at creation, so a new window
    // starts undocked and a call with false returns at once.
    LONG flag = GetWindowLongA(window, 32);
    if ((flag != 0) == docked) return;
    bool was_visible = IsWindowVisible(window) != FALSE;
    // Hidden while style and parent change, so no half-changed state is seen; it is shown again
    // only if it was visible.
    ShowWindow(window, SW_HIDE);
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT top_left{rect.left, rect.top};
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (docked) {
        SetWindowLongA(window, 32, 1);
        // WS_CHILD and WS_POPUP exclude each other, so one is cleared as the other is set.
        SetWindowLongA(window, GWL_STYLE, LONG((style & ~LONG(WS_POPUP)) | LONG(WS_CHILD)));
        // A child is placed relative to its parent's client area. With that area's corner at (100,
        // 80) on the screen, a window at (300, 200) is placed at (200, 120). The undocked branch
        // keeps screen coordinates.
        ScreenToClient(g_shell.frame_window, &top_left);
        SetParent(window, g_shell.frame_window);
    } else {
        SetWindowLongA(window, 32, 0);
        SetWindowLongA(window, GWL_STYLE, LONG((style & ~LONG(WS_CHILD | WS_POPUP)) | LONG(WS_POPUP)));
        SetParent(window, nullptr);
    }
    SetWindowPos(window, nullptr, top_left.x, top_left.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    if (was_visible) ShowWindow(window, SW_SHOW);
}

void set_last_menu_enabled(bool enable) {
    HMENU menu = GetMenu(g_shell.frame_window);
    if (!menu) return;
    int count = GetMenuItemCount(menu);
    if (count <= 0) return;
    // Positions count from 0, so in a bar of eight menus the last is number 7.
    EnableMenuItem(menu, UINT(count - 1), MF_BYPOSITION | (enable ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
    // Changing an item's state does not repaint the bar by itself.
    DrawMenuBar(g_shell.frame_window);
}

namespace {

constexpr uint32_t kTextType = 0x54455854; // 'TEXT'
constexpr uint32_t kPictType = 0x50494354; // 'PICT'
// Equal to the Windows format numbers CF_TEXT, CF_BITMAP and CF_DIB.
constexpr intptr_t kClipboardText = 1, kClipboardBitmap = 2, kClipboardDib = 8;
// Not a size: stored in out_size together with a result of 0 when the clipboard has nothing that
// fits.
constexpr int32_t kNoSuchScrap = -102;

int32_t read_le32(const uint8_t* p) {
    // Put together byte by byte, so p needs no alignment.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void put_le16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The 10-byte scrap header and the 40-byte bitmap header before a bitmap's rows.
constexpr int32_t kBitmapScrapHeader = 50;
constexpr LONG kPixelsPerMetre = 2800;

struct bitmap_scrap_size {
    HBITMAP bitmap = nullptr; // null: no bitmap, or one too large to offer
    LONG width = 0, height = 0;
    // Counts the 50 header bytes as well as the rows.
    int32_t size = 0;
};

// The clipboard's bitmap and the size of its 24-bit scrap: rows of width x 3 bytes rounded up to 4, after
// the headers; the clipboard must be open. A size past what the scrap's 32-bit size can count is no
// bitmap.
bitmap_scrap_size measure_clipboard_bitmap() {
    bitmap_scrap_size out;
    // The handle stays the clipboard's property, so it is not deleted here and must not be used
    // after closing.
    auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return out;
    // A width of 5 gives 15 + 3 = 18, cut to 16 bytes a row; ten rows and the headers make 210.
    // The arithmetic is in 64 bits so that a huge bitmap cannot wrap round before the size test.
    const int64_t row_bytes = (int64_t(info.bmWidth) * 3 + 3) & ~int64_t(3);
    const int64_t size = row_bytes * info.bmHeight + kBitmapScrapHeader;
    if (size > 0x7fffffff) return out;
    out.bitmap = bitmap;
    out.width = info.bmWidth;
    out.height = info.bmHeight;
    out.size = int32_t(size);
    return out;
}

// Scoped access to the system clipboard.
struct clipboard_open {
    bool open = OpenClipboard(g_shell.frame_window) != FALSE;
    // Closes on each return path, but only what this object opened.
    ~clipboard_open() {
        if (open) CloseClipboard();
    }
};

uint8_t get_clipboard_data(intptr_t clipboard_kind, Handle destination, uint32_t type, int32_t* out_size) {
    // Not tested for success, because GetClipboardData gives null on a clipboard that is not open
    // and the request then ends as "no such scrap". A null destination asks for the size alone.
    clipboard_open clipboard;
    if (type == kTextType && clipboard_kind == kClipboardText) {
        HANDLE h = GetClipboardData(CF_TEXT);
        const char* text = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
        if (!text) {
            *out_size = kNoSuchScrap;
            return 0;
        }
        size_t limit = GlobalSize(h);
        // The search stops at the end of the block in case the text has no ending zero. The length
        // leaves the zero out: "abc" gives 3.
        int32_t length = static_cast<int32_t>(strnlen(text, limit));
        *out_size = length;
        if (destination && set_handle_size(destination, length))
            std::memcpy(*destination, text, size_t(length));
        GlobalUnlock(h);
        return 1;
    }
    if (type != kTextType && clipboard_kind == kClipboardDib) {
        HANDLE h = GetClipboardData(CF_DIB);
        const uint8_t* dib = h ? static_cast<const uint8_t*>(GlobalLock(h)) : nullptr;
        size_t dib_size = h ? GlobalSize(h) : 0;
        // Under 40 bytes there is no complete bitmap header to read the dimensions from; the upper
        // limit leaves room for the 10 bytes added next.
        if (!dib || dib_size < 40 || dib_size > 0x7fffffff - 10) {
            if (dib) GlobalUnlock(h);
            *out_size = kNoSuchScrap;
            return 0;
        }
        int32_t size = static_cast<int32_t>(dib_size) + 10;
        *out_size = size;
        if (destination) {
            if (!set_handle_size(destination, size)) {
                GlobalUnlock(h);
                return 0;
            }
            // Dereferenced after the resize, so the pointer belongs to the block in its new size.
            auto* out = reinterpret_cast<uint8_t*>(*destination);
            std::memcpy(out + 10, dib, dib_size);
            // The 10-byte header has five 16-bit fields: size, 0, 0, height, width. A 640 x 480
            // bitmap stores 480 at 6 and 640 at 8. Only the low 16 bits of the size fit, so 100000
            // becomes 34464; the full value is in out_size.
            put_le16(out, uint16_t(size));
            put_le16(out + 2, 0);
            put_le16(out + 4, 0);
            put_le16(out + 6, uint16_t(read_le32(dib + 8)));
            put_le16(out + 8, uint16_t(read_le32(dib + 4)));
            unlock_handle(destination);
        }
        GlobalUnlock(h);
        return 1;
    }
    if (clipboard_kind == kClipboardBitmap) {
        // A bitmap is offered as a 24-bit device-independent copy of itself.
        const bitmap_scrap_size measured = measure_clipboard_bitmap();
        if (!measured.bitmap) {
            *out_size = kNoSuchScrap;
            return 0;
        }
        *out_size = measured.size;
        // A size query ends here, before pixels are converted.
        if (!destination) return 1;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = measured.width;
        info.bmiHeader.biHeight = measured.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = DWORD(measured.size - kBitmapScrapHeader);
        info.bmiHeader.biXPelsPerMeter = kPixelsPerMetre;
        info.bmiHeader.biYPelsPerMeter = kPixelsPerMetre;
        if (!set_handle_size(destination, measured.size)) {
            *out_size = kNoSuchScrap;
            return 0;
        }
        auto* out = reinterpret_cast<uint8_t*>(*destination);
        HDC dc = GetDC(nullptr);
        const int rows = GetDIBits(dc, measured.bitmap, 0, UINT(measured.height), out + kBitmapScrapHeader,
                                   &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        // GetDIBits returns the number of rows it copied; a partial copy is reported as no scrap.
        if (rows != measured.height) {
            *out_size = kNoSuchScrap;
            return 0;
        }
        // The layout is the 10-byte header, the bitmap header from 10 to 49, and the rows from 50
        // on.
        std::memcpy(out + 10, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
        put_le16(out, uint16_t(measured.size));
        put_le16(out + 2, 0);
        put_le16(out + 4, 0);
        put_le16(out + 6, uint16_t(measured.height));
        put_le16(out + 8, uint16_t(measured.width));
        unlock_handle(destination);
        return 1;
    }
    *out_size = kNoSuchScrap;
    return 0;
}

uint8_t put_clipboard_data(int32_t size, uint32_t type, const void* data) {
    if (size < 0 || !data) return 0;
    UINT format = 0;
    size_t block_size = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (type == kTextType) {
        format = CF_TEXT;
        // The extra byte is the ending zero, which comes from the zeroed allocation: 5 characters
        // take a block of 6, and only 5 are copied.
        block_size = size_t(size) + 1;
    } else if (type == kPictType && size > 10) {
        format = CF_DIB;
        // Reverses the reading side: the 10-byte header is dropped and the rest goes out as a DIB,
        // so 1010 bytes leave 1000.
        block_size = size_t(size) - 10;
        bytes += 10;
    } else {
        return 0;
    }
    // Filled before the clipboard is opened, so a failure up to that point leaves the old contents
    // in place.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, block_size);
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return 0;
    }
    std::memcpy(p, bytes, format == CF_TEXT ? size_t(size) : block_size);
    GlobalUnlock(block);
    clipboard_open clipboard;
    if (!clipboard.open) {
        GlobalFree(block);
        return 0;
    }
    // Discards the old contents and makes the frame window the owner, which SetClipboardData
    // relies on.
    EmptyClipboard();
    if (!SetClipboardData(format, block)) {
        // A refused block still belongs to us; after success the system owns it and it must not be
        // freed.
        GlobalFree(block);
        return 0;
    }
    return 1;
}

uint8_t measure_clipboard(intptr_t clipboard_kind) {
    // Only the size and the change marks are recorded here; the data is fetched later through
    // get_clipboard_data. Text is not measured and gives 0.
    if (clipboard_kind == kClipboardBitmap) {
        clipboard_open clipboard;
        const bitmap_scrap_size measured = measure_clipboard_bitmap();
        if (!measured.bitmap) return 0;
        if (scrap_globals* scrap = layer_scrap_globals()) {
            scrap->size = measured.size;
            // Counting up marks the scrap as changed even when the new size equals the old one.
            ++scrap->change_count;
            scrap->handle_word = 1;
            scrap->state = 1;
        }
        return 1;
    }
    if (clipboard_kind != kClipboardDib) return 0;
    clipboard_open clipboard;
    HANDLE h = GetClipboardData(CF_DIB);
    const uint8_t* dib = h ? static_cast<const uint8_t*>(GlobalLock(h)) : nullptr;
    // The 40-byte minimum also covers the field read at offset 20.
    if (!dib || GlobalSize(h) < 40) {
        if (dib) GlobalUnlock(h);
        return 0;
    }
    scrap_globals* scrap = layer_scrap_globals();
    if (scrap) {
        scrap->size = read_le32(dib) + read_le32(dib + 20) + 10;
        ++scrap->change_count;
        scrap->handle_word = 1;
        scrap->state = 1;
    }
    GlobalUnlock(h);
    return 1;
}

} // namespace

uint8_t platform_callback(int16_t kind, intptr_t a, void* device, Handle destination, uint32_t type,
                          void* data, int32_t* out_size) {
    (void)device;
    int32_t ignored = 0;
    // The helpers write through out_size without testing it, so a null pointer is replaced by a
    // local.
    if (!out_size) out_size = &ignored;
    // The meaning of a depends on kind: the clipboard format for 0 and 2, the byte count for 1,
    // and a yes or no passed to resume_application for 4. Kinds 3 and 4 return 0 even though they
    // are handled.
    switch (kind) {
    case 0:
        return get_clipboard_data(a, destination, type, out_size);
    case 1:
        return put_clipboard_data(static_cast<int32_t>(a), type, data);
    case 2:
        return measure_clipboard(a);
    case 3:
        suspend_application();
        return 0;
    case 4:
        resume_application(a != 0);
        return 0;
    default:
        return 0;
    }
}
