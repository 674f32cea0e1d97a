#pragma once
// The Windows services the program calls, answered by our in-process window system: window classes
// and procedures, the message queue, MDI, timers, activation, geometry, the clipboard, dropped files,
// global memory, our own libraries by name, resources of the localisation library, menus and a little
// GDI. Windows draw into 32-bit surfaces that the system composes into one frame for the presenter
// (Platform/Display). Single-threaded, except that PostMessageA may be called from any thread.
//
// Functions named win32_* are this system's own additions for the window layer and for tests.
#include <string>

#include "Platform/Win32/win32_types.h"
#include "Platform/Win32/win32_messages.h"
#include "Platform/Win32/win32_constants.h"

// ---- Process, modules and resources --------------------------------------------------------------
HMODULE GetModuleHandleA(LPCSTR name);
// "X.dll" loads libX.so from the executable's folder, never from the library path. A full path loads
// exactly that file, nothing searched.
HMODULE LoadLibraryA(LPCSTR name);
// The folder of the system's own libraries: the one beside the executable where this build's libraries
// lie. The length copied (without the terminating zero), or the size needed when buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
struct OFSTRUCT {
    unsigned char cBytes;
    unsigned char fFixedDisk;
    unsigned short nErrCode;
    char szPathName[OFS_MAXPATHNAME];
};
// Only OF_EXIST: 1 when the path names an existing file (of_struct gets its path), HFILE_ERROR when not.
HFILE OpenFile(LPCSTR path, OFSTRUCT* of_struct, UINT style);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int buffer_max);
HMENU LoadMenuA(HINSTANCE module, LPCSTR name);
HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR name);
HICON LoadIconA(HINSTANCE module, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);
// The cursor shown over the windows; the window layer draws its own cursors into this choice.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int max_entries);
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg);
DWORD GetCurrentDirectoryA(DWORD buffer_size, LPSTR buffer);
DWORD GetTickCount();
// The calling thread's last error; SendMessageA sets it when a message could not be delivered.
DWORD GetLastError();
void SetLastError(DWORD error);
DWORD GetVersion();
UINT SetHandleCount(UINT count);
using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(void* exception_pointers);
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
BOOL WinHelpA(HWND window, LPCSTR help_file, UINT command, ULONG_PTR data);
ATOM GlobalAddAtomA(LPCSTR name);
UINT GetDriveTypeA(LPCSTR root);

// ---- Window classes and windows ------------------------------------------------------------------
ATOM RegisterClassA(const WNDCLASSA* wc);
BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR class_name, WNDCLASSA* out);
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowA(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowExA(0, class_name, title, style, x, y, width, height, parent, menu, instance, param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND new_parent);
HWND GetDesktopWindow();
// Display monitors: the presenter shows one, its whole screen free for windows.
using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, HDC dc, LPRECT area, LPARAM data);
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
// False for an unknown monitor or a record whose cbSize is not its size.
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
BOOL IsChild(HWND parent, HWND window);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int GetClassNameA(HWND window, LPSTR buffer, int buffer_max);
int GetWindowTextA(HWND window, LPSTR buffer, int buffer_max);
BOOL SetWindowTextA(HWND window, LPCSTR text);
HWND FindWindowA(LPCSTR class_name, LPCSTR title);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND WindowFromPoint(POINT screen_point);
HWND ChildWindowFromPoint(HWND parent, POINT client_point);
BOOL SetPropA(HWND window, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

// ---- Window procedures ---------------------------------------------------------------------------
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefFrameProcA(HWND window, HWND mdi_client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Messages and the queue ----------------------------------------------------------------------
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
BOOL GetMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max);
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL WaitMessage();
// Only the form (0, NULL, FALSE, timeout, mask) is supported: it waits for input or the timeout.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms,
                                DWORD wake_mask);
BOOL SetMessageQueue(int size);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
DWORD GetMessageTime();
DWORD GetMessagePos();

// ---- Z-order, activation, focus, showing, painting ----------------------------------------------
BOOL BringWindowToTop(HWND window);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL UpdateWindow(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* ps);
BOOL EndPaint(HWND window, const PAINTSTRUCT* ps);

// ---- Geometry -----------------------------------------------------------------------------------
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
int GetSystemMetrics(int index);
BOOL GetCursorPos(LPPOINT point);
SHORT GetAsyncKeyState(int key);
SHORT GetKeyState(int key);

// ---- Characters ---------------------------------------------------------------------------------
// The next character of a text in the system's code page: two bytes for a lead byte of the Japanese
// code page (932) when the locale's language is Japanese, else one; a terminating zero is not passed.
LPSTR CharNextA(LPCSTR text);
// Whether a byte leads a two-byte character in the system's code page (as CharNextA steps).
BOOL IsDBCSLeadByte(BYTE c);
// The code page follows the locale variables as they were at the first question; a test that changes
// them has them read again at the next.
void reread_system_code_page();

// ---- Clipboard and global memory -----------------------------------------------------------------
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND SetClipboardViewer(HWND viewer);
BOOL ChangeClipboardChain(HWND remove, HWND next);
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);

// ---- Dropped files -------------------------------------------------------------------------------
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF gives the number of files; a null buffer gives the length of path `index`.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT buffer_size);
void DragFinish(HDROP drop);

// ---- Menus ---------------------------------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text);
// Inserts before the item at `position` (by command or by position; at the end when there is none).
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text);
// Takes an item out without destroying the menu it opens.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags); // returns the previous state, -1 when missing
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_HILITE draws a title of the frame's bar pressed until MF_UNHILITE.
BOOL HiliteMenuItem(HWND frame, HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int buffer_max, UINT flags);
BOOL IsMenu(HMENU menu);

// ---- Message boxes, device contexts, brushes -----------------------------------------------------
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
// Sounds the system beep; tests count the beeps (win32_message_beeps).
BOOL MessageBeep(UINT type);
uint32_t win32_message_beeps();
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HGDIOBJ object);
COLORREF SetBkColor(HDC dc, COLORREF colour);
DWORD GetSysColor(int index);
// Bitmaps of 32-bit pixels (blue, green, red, unused in memory order, rows top-down as given).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
int GetObjectA(HGDIOBJ object, int size, LPVOID out);
// Copies rows [start, start + lines) of a bitmap into `bits` in the format of info->bmiHeader (24 or
// 32 bits, BI_RGB, bottom-up for a positive height); a null `bits` only fills in the header.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
// Memory device contexts: a section of 24 or 32-bit device-independent rows (BI_RGB, bottom-up for a
// positive height) whose bits the caller reads and writes, selected into a memory context and copied to
// and from windows' client areas, or between two memory contexts, by BitBlt (SRCCOPY only).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop);
// a times b divided by c, rounded half away from zero; -1 when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

// ---- Fonts --------------------------------------------------------------------------------------
// Lists the installed outline faces (found through Fontconfig) that fit the record: its character set
// (DEFAULT_CHARSET: once for every set a face covers) and face name (empty: every face; else the faces
// whose family or full name equals it ignoring case, compared on the 31 characters the field holds). The
// callback gets an ENUMLOGFONTEXA and a NEWTEXTMETRICEXA per face and set; 0 from it stops the listing.
// The answer is the callback's last answer, 1 when it was never called. The device context is not read.
int EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA proc, LPARAM data, DWORD flags);

// ---- GDI text and layered windows ----------------------------------------------------------------
// A font by face name and height (negative: the character height in pixels); Fontconfig finds the face,
// and GetTextFaceA tells which family it gave, which may differ from the name asked for.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD char_set, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, LPCSTR face);
// DEFAULT_GUI_FONT only (the interface face); other indexes answer null. Stock objects are never deleted.
HGDIOBJ GetStockObject(int index);
// Fonts are selected into memory contexts (SelectObject); the selected font's face name as found.
int GetTextFaceA(HDC dc, int size, LPSTR out);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// Draws text in the selected font and text colour into the section of a memory context, from the
// rectangle's top-left, broken into lines at blanks with DT_WORDBREAK and cut at the rectangle; answers
// the height of the drawn lines. NONANTIALIASED_QUALITY fonts draw without smoothing.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
// A WS_EX_LAYERED window takes its picture from the 32-bit section of a memory context (premultiplied,
// alpha in the top byte with AC_SRC_ALPHA, else opaque) and is mixed over what lies beneath it with the
// blend's constant alpha; position and size move and size the window first. ULW_ALPHA only.
BOOL UpdateLayeredWindow(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* source_point,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);

// ---- This system's own additions -----------------------------------------------------------------

// A window's 32-bit surface: pixels are top byte, red, green, blue (the top byte is ignored when
// composing). The surface covers the whole window; the client area starts at (client_x, client_y).
// Valid until the window is resized or destroyed.
struct win32_surface {
    uint32_t* pixels;
    int width, height; // the window's full size
    int stride;        // in pixels
    int client_x, client_y, client_width, client_height;
};
BOOL win32_get_surface(HWND window, win32_surface* out);
// The window a device context draws into, and the origin (in the window's surface) it draws at.
HWND win32_dc_window(HDC dc);
// Composes the visible windows into one frame and hands it to the presenter when anything changed.
void win32_present();
// The last composed frame (screen size), for tests; null before the first composition.
const uint32_t* win32_frame_pixels(int* width, int* height);

// Feedback on the screen over every window, in exclusive or with the grey pattern: each call inverts the
// given screen rectangles, so calling again with the same ones takes them away. The windows' own pixels
// are never changed; the frame shows the feedback from its next composition.
void win32_xor_screen_rects(const RECT* rects, int count);
// Screen pixels the feedback inverts now (0 when none is shown), for tests.
size_t win32_screen_xor_pixels();

// Modal tracking of a frame's menu bar, in the manner of the original menu loop: shows the drop-down
// of the title under `screen_point`, follows the mouse until a button goes up (or Escape), and returns
// the chosen item's command id, 0 when nothing was chosen. `menu_index` and `item_index` receive the
// positions of the chosen title and item (-1 when nothing was chosen); either may be null.
UINT win32_track_menu_bar(HWND frame, POINT screen_point, int* menu_index, int* item_index);
// The top-level title at a screen point on the frame's menu bar, -1 when none.
int win32_menu_bar_title_at(HWND frame, POINT screen_point);
// Screen rectangle of the frame's menu bar title `index` (for tests and the window layer).
BOOL win32_menu_bar_title_rect(HWND frame, int index, LPRECT rect);

// Takes input from the presenter and turns it into messages, without waiting.
void win32_pump_input();
// File descriptors the wait polls, for callers that poll themselves (-1 when none).
int win32_wake_fd();

// Test and start-up controls.
void win32_set_message_queue_limit(int max_size); // SetMessageQueue refuses sizes above it (default 256)
void win32_set_display_caps(int bits_per_pixel, int planes, BOOL has_palette);
struct win32_message_box_record {
    char caption[256];
    char text[1024];
    UINT flags;
};
// Number of message boxes shown so far; fills *last with the latest when not null.
int win32_message_boxes(win32_message_box_record* last);
// The exception filter installed with SetUnhandledExceptionFilter.
LPTOP_LEVEL_EXCEPTION_FILTER win32_unhandled_exception_filter();
// Starts listening for a second process on the per-user socket (also done on its own when the first
// top-level window of class "VOVMainWndClass" is created). FALSE when the runtime folder is unsafe.
BOOL win32_start_instance_listener();
void win32_stop_instance_listener();
// The name of the socket, in the per-user runtime folder, through which the running program of this display
// and user folder is found: one per display and user folder.
std::string win32_instance_socket_name();
// Destroys every window, class, timer, menu, clipboard entry and queued message, and stops the
// listener: a clean window system for the next test.
void win32_reset();
