// Stand-in answers for the services not written yet: each reports failure.
#include "Platform/Win32/win32.h"

// The bodies share one pattern: parameters are unnamed because nothing reads them, and return {}
// value-initialises the result, giving 0 for numbers and null for handles and pointers. Buffers
// and records passed in stay untouched, so callers have to look at the result before reading them.
// When a function gets a real definition elsewhere, its body here must go, or the link fails on
// two definitions.
HMODULE GetModuleHandleA(LPCSTR) {
    return {};
}
HMODULE LoadLibraryA(LPCSTR) {
    return {};
}
// Null must be tested for before the result is cast and called.
FARPROC GetProcAddress(HMODULE, LPCSTR) {
    return {};
}
BOOL FreeLibrary(HMODULE) {
    return {};
}
int LoadStringA(HINSTANCE, UINT, LPSTR, int) {
    return {};
}
HMENU LoadMenuA(HINSTANCE, LPCSTR) {
    return {};
}
HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR) {
    return {};
}
HICON LoadIconA(HINSTANCE, LPCSTR) {
    return {};
}
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    return {};
}
int CopyAcceleratorTableA(HACCEL, ACCEL*, int) {
    return {};
}
// Zero means that no accelerator matched, so a usual message loop passes the message on to
// TranslateMessage and DispatchMessageA.
int TranslateAcceleratorA(HWND, HACCEL, LPMSG) {
    return {};
}
// A length of 0, with not even a terminating zero put in the buffer.
DWORD GetCurrentDirectoryA(DWORD, LPSTR) {
    return {};
}
DWORD GetTickCount() {
    return {};
}
DWORD GetVersion() {
    return {};
}
UINT SetHandleCount(UINT) {
    return {};
}
// The filter passed in is not kept, which agrees with win32_unhandled_exception_filter below
// answering null.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER) {
    return {};
}
BOOL WinHelpA(HWND, LPCSTR, UINT, ULONG_PTR) {
    return {};
}
ATOM GlobalAddAtomA(LPCSTR) {
    return {};
}
// Zero is DRIVE_UNKNOWN in win32_constants.h.
UINT GetDriveTypeA(LPCSTR) {
    return {};
}
ATOM RegisterClassA(const WNDCLASSA*) {
    return {};
}
BOOL UnregisterClassA(LPCSTR, HINSTANCE) {
    return {};
}
BOOL GetClassInfoA(HINSTANCE, LPCSTR, WNDCLASSA*) {
    return {};
}
// No creation message is sent, so set-up that a window procedure does on WM_CREATE does not
// happen, and the last argument reaches nobody.
HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    return {};
}
BOOL DestroyWindow(HWND) {
    return {};
}
BOOL IsWindow(HWND) {
    return {};
}
HWND GetParent(HWND) {
    return {};
}
HWND SetParent(HWND, HWND) {
    return {};
}
HWND GetDesktopWindow() {
    return {};
}
BOOL IsChild(HWND, HWND) {
    return {};
}
// In Win32 zero can also be the value really stored, so the result alone does not tell a failure
// from an empty slot.
LONG GetWindowLongA(HWND, int) {
    return {};
}
LONG SetWindowLongA(HWND, int, LONG) {
    return {};
}
LONG_PTR GetWindowLongPtrA(HWND, int) {
    return {};
}
LONG_PTR SetWindowLongPtrA(HWND, int, LONG_PTR) {
    return {};
}
// The procedure passed in is not called, so a chain of subclassed procedures ends here with 0.
LRESULT CallWindowProcA(WNDPROC, HWND, UINT, WPARAM, LPARAM) {
    return {};
}
int GetClassNameA(HWND, LPSTR, int) {
    return {};
}
int GetWindowTextA(HWND, LPSTR, int) {
    return {};
}
BOOL SetWindowTextA(HWND, LPCSTR) {
    return {};
}
HWND FindWindowA(LPCSTR, LPCSTR) {
    return {};
}
BOOL EnableWindow(HWND, BOOL) {
    return {};
}
BOOL IsWindowEnabled(HWND) {
    return {};
}
HWND WindowFromPoint(POINT) {
    return {};
}
HWND ChildWindowFromPoint(HWND, POINT) {
    return {};
}
BOOL SetPropA(HWND, LPCSTR, HANDLE) {
    return {};
}
HANDLE GetPropA(HWND, LPCSTR) {
    return {};
}
HANDLE RemovePropA(HWND, LPCSTR) {
    return {};
}
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return {};
}
LRESULT DefFrameProcA(HWND, HWND, UINT, WPARAM, LPARAM) {
    return {};
}
LRESULT DefMDIChildProcA(HWND, UINT, WPARAM, LPARAM) {
    return {};
}
LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) {
    return {};
}
BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) {
    return {};
}
// With no result to give, the empty body tells the caller nothing, and the exit code is not kept.
void PostQuitMessage(int) {}
// Zero is also what Win32 gives for WM_QUIT, so a loop that runs while the result is above 0 ends
// before its first pass.
BOOL GetMessageA(LPMSG, HWND, UINT, UINT) {
    return {};
}
// Reads as an empty queue, and comes back at once without waiting.
BOOL PeekMessageA(LPMSG, HWND, UINT, UINT, UINT) {
    return {};
}
BOOL TranslateMessage(const MSG*) {
    return {};
}
LRESULT DispatchMessageA(const MSG*) {
    return {};
}
BOOL WaitMessage() {
    return {};
}
DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD, DWORD) {
    return {};
}
BOOL SetMessageQueue(int) {
    return {};
}
// Zero means that no timer was made: there is no id to pass to KillTimer, and the callback is not
// called.
UINT_PTR SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) {
    return {};
}
BOOL KillTimer(HWND, UINT_PTR) {
    return {};
}
DWORD GetMessageTime() {
    return {};
}
DWORD GetMessagePos() {
    return {};
}
BOOL BringWindowToTop(HWND) {
    return {};
}
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) {
    return {};
}
HWND SetActiveWindow(HWND) {
    return {};
}
HWND GetActiveWindow() {
    return {};
}
BOOL SetForegroundWindow(HWND) {
    return {};
}
HWND GetForegroundWindow() {
    return {};
}
HWND SetFocus(HWND) {
    return {};
}
HWND GetFocus() {
    return {};
}
HWND SetCapture(HWND) {
    return {};
}
BOOL ReleaseCapture() {
    return {};
}
HWND GetCapture() {
    return {};
}
// In Win32 this result is the window's earlier visibility, not success, so FALSE reads as "was
// hidden".
BOOL ShowWindow(HWND, int) {
    return {};
}
BOOL IsWindowVisible(HWND) {
    return {};
}
BOOL IsIconic(HWND) {
    return {};
}
BOOL IsZoomed(HWND) {
    return {};
}
BOOL UpdateWindow(HWND) {
    return {};
}
BOOL InvalidateRect(HWND, const RECT*, BOOL) {
    return {};
}
BOOL ValidateRect(HWND, const RECT*) {
    return {};
}
BOOL GetUpdateRect(HWND, LPRECT, BOOL) {
    return {};
}
// The PAINTSTRUCT is not filled, so its rectangle may be used only after the returned context has
// been found not null.
HDC BeginPaint(HWND, PAINTSTRUCT*) {
    return {};
}
BOOL EndPaint(HWND, const PAINTSTRUCT*) {
    return {};
}
BOOL GetClientRect(HWND, LPRECT) {
    return {};
}
BOOL GetWindowRect(HWND, LPRECT) {
    return {};
}
// The point keeps the coordinates it came with; only the result tells that they were not
// converted.
BOOL ClientToScreen(HWND, LPPOINT) {
    return {};
}
BOOL ScreenToClient(HWND, LPPOINT) {
    return {};
}
BOOL MoveWindow(HWND, int, int, int, int, BOOL) {
    return {};
}
int GetSystemMetrics(int) {
    return {};
}
BOOL GetCursorPos(LPPOINT) {
    return {};
}
SHORT GetAsyncKeyState(int) {
    return {};
}
// Both parts of the answer are clear: the high bit (key down) and the low bit (toggled on).
SHORT GetKeyState(int) {
    return {};
}
BOOL OpenClipboard(HWND) {
    return {};
}
BOOL CloseClipboard() {
    return {};
}
BOOL EmptyClipboard() {
    return {};
}
HANDLE SetClipboardData(UINT, HANDLE) {
    return {};
}
HANDLE GetClipboardData(UINT) {
    return {};
}
BOOL IsClipboardFormatAvailable(UINT) {
    return {};
}
HWND SetClipboardViewer(HWND) {
    return {};
}
BOOL ChangeClipboardChain(HWND, HWND) {
    return {};
}
// Null, as when memory runs out, so code that handles a failed allocation also covers this answer.
HGLOBAL GlobalAlloc(UINT, size_t) {
    return {};
}
LPVOID GlobalLock(HGLOBAL) {
    return {};
}
BOOL GlobalUnlock(HGLOBAL) {
    return {};
}
HGLOBAL GlobalFree(HGLOBAL) {
    return {};
}
size_t GlobalSize(HGLOBAL) {
    return {};
}
void DragAcceptFiles(HWND, BOOL) {}
// Zero also answers the request for the number of files, so a loop over the dropped files makes no
// pass.
UINT DragQueryFileA(HDROP, UINT, LPSTR, UINT) {
    return {};
}
void DragFinish(HDROP) {}
HMENU CreateMenu() {
    return {};
}
HMENU CreatePopupMenu() {
    return {};
}
BOOL DestroyMenu(HMENU) {
    return {};
}
BOOL AppendMenuA(HMENU, UINT, UINT_PTR, LPCSTR) {
    return {};
}
BOOL ModifyMenuA(HMENU, UINT, UINT, UINT_PTR, LPCSTR) {
    return {};
}
HMENU GetMenu(HWND) {
    return {};
}
BOOL SetMenu(HWND, HMENU) {
    return {};
}
BOOL DrawMenuBar(HWND) {
    return {};
}
BOOL EnableMenuItem(HMENU, UINT, UINT) {
    return {};
}
DWORD CheckMenuItem(HMENU, UINT, UINT) {
    return {};
}
int GetMenuItemCount(HMENU) {
    return {};
}
HMENU GetSubMenu(HMENU, int) {
    return {};
}
UINT GetMenuItemID(HMENU, int) {
    return {};
}
UINT GetMenuState(HMENU, UINT, UINT) {
    return {};
}
int GetMenuStringA(HMENU, UINT, LPSTR, int, UINT) {
    return {};
}
BOOL IsMenu(HMENU) {
    return {};
}
// Zero lies below IDOK, so it equals none of the button ids: comparisons with IDYES and IDNO are
// both false.
int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return {};
}
HDC GetDC(HWND) {
    return {};
}
int ReleaseDC(HWND, HDC) {
    return {};
}
int GetDeviceCaps(HDC, int) {
    return {};
}
HBRUSH CreateSolidBrush(COLORREF) {
    return {};
}
BOOL DeleteObject(HGDIOBJ) {
    return {};
}
COLORREF SetBkColor(HDC, COLORREF) {
    return {};
}
DWORD GetSysColor(int) {
    return {};
}
BOOL win32_get_surface(HWND, win32_surface*) {
    return {};
}
HWND win32_dc_window(HDC) {
    return {};
}
void win32_present() {}
// The width and height behind the two pointers are not written, so test the returned pointer
// before using them.
const uint32_t* win32_frame_pixels(int*, int*) {
    return {};
}
UINT win32_track_menu_bar(HWND, POINT, int*, int*) {
    return {};
}
int win32_menu_bar_title_at(HWND, POINT) {
    return {};
}
BOOL win32_menu_bar_title_rect(HWND, int, LPRECT) {
    return {};
}
void win32_pump_input() {}
int win32_wake_fd() {
    return {};
}
void win32_set_message_queue_limit(int) {}
void win32_set_display_caps(int, int, BOOL) {}
// A count of 0, with no record handed back through the pointer.
int win32_message_boxes(win32_message_box_record*) {
    return {};
}
LPTOP_LEVEL_EXCEPTION_FILTER win32_unhandled_exception_filter() {
    return {};
}
BOOL win32_start_instance_listener() {
    return {};
}
void win32_stop_instance_listener() {}
// Has nothing to clear, because no function in this file keeps anything between calls.
void win32_reset() {}
