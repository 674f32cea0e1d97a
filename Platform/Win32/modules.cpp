// Our own libraries loaded by their original names ("X.dll" is libX.so), the resources of the
// localisation library read through its C interface, and small process services.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Win32/name_case.h"
#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/Display/display.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {
// One loaded library, stored in g_modules under the id its HMODULE carries. The dlopen handle
// stays open until FreeLibrary takes references to zero or reset_modules closes it.
struct module {
    void* handle = nullptr;
    std::string name; // lower case, as asked for
    int references = 0;
};
// A std::map keeps its elements in place, so a pointer from find_module survives the loading of
// other libraries and dies only when its own entry is erased.
std::map<uint32_t, module> g_modules;
std::map<uint32_t, icon_record> g_icons;
std::map<uint32_t, std::vector<ACCEL>> g_accels;
std::map<uint32_t, int> g_system_cursors; // cursor handle -> IDC number
constexpr uint32_t program_instance = 0x00400000;
LPTOP_LEVEL_EXCEPTION_FILTER g_filter = nullptr;
std::vector<win32_message_box_record> g_boxes;
HCURSOR g_current_cursor = nullptr;

// "X.dll" names libX.so; only a plain file name is accepted, so a name can never reach outside the
// folders searched.
std::string shared_object_name(const char* name) {
    // Trace: "Sound.DLL" gives "libSound.so"; the suffix matches in any case while the stem keeps
    // its own. An empty result means the name was refused.
    std::string n = name ? name : "";
    if (n.empty() || n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n == "." ||
        n == "..")
        return {};
    std::string base = n;
    if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".dll") == 0)
        base.resize(base.size() - 4);
    if (base.empty()) return {};
    return "lib" + base + ".so";
}

std::string executable_folder() {
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte of the buffer is held back for the zero added
    // below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    std::string s(path);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

module* find_module(HMODULE h) {
    auto it = g_modules.find(handle_id(h));
    return it == g_modules.end() ? nullptr : &it->second;
}

// The caller supplies the function type and dlsym cannot check it. An unknown handle and a missing
// symbol both give null, so every result is tested before it is called.
template <typename F> F lookup(HINSTANCE h, const char* symbol) {
    module* m = find_module(h);
    if (!m) return nullptr;
    return reinterpret_cast<F>(dlsym(m->handle, symbol));
}

// A resource named by number is looked up as "#<number>".
std::string resource_name(LPCSTR name) {
    if (!name) return {};
    // Number 101 becomes "#101"; a real pointer is taken as a C string.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

// Checked before any other entry point of the library is called, because the lookups cast symbols
// to fixed signatures that hold only for this interface version. An unknown handle or a library
// without the version symbol fails here too.
bool interface_ok(HINSTANCE h) {
    auto version = lookup<int32_t (*)()>(h, "gessary_intl_version");
    return version && version() == gessary_intl_interface_version;
}
} // namespace

icon_record* find_icon(HICON h) {
    auto it = g_icons.find(handle_id(h));
    return it == g_icons.end() ? nullptr : &it->second;
}

// Each entry is closed once whatever its reference count, since LoadLibraryA calls dlopen only
// once per entry. Function pointers taken from these libraries must not be called afterwards.
void reset_modules() {
    for (auto& [id, m] : g_modules)
        if (m.handle) dlclose(m.handle);
    g_modules.clear();
    g_icons.clear();
    g_accels.clear();
    g_system_cursors.clear();
    g_filter = nullptr;
    g_boxes.clear();
    g_current_cursor = nullptr;
}

} // namespace win32

using namespace win32;

// Adds no reference: the handle lasts only as long as the loads that LoadLibraryA counted. A null
// name gives the program's own pseudo handle without making an entry for it.
HMODULE GetModuleHandleA(LPCSTR name) {
    if (!name) return to_handle<HMODULE>(program_instance);
    std::string key = lower_name(name);
    for (auto& [id, m] : g_modules)
        if (m.name == key) return to_handle<HMODULE>(id);
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR name) {
    // Only a leading slash makes a path. A relative one such as "sub/x.dll" goes to
    // shared_object_name, which refuses it.
    const bool full_path = name && name[0] == '/';
    std::string file = full_path ? std::string(name) : shared_object_name(name);
    if (file.empty()) return nullptr;
    // A path names its file exactly; a plain name in any case.
    std::string key = full_path ? file : lower_name(name);
    // A repeated load returns the same handle with one more reference, so each successful load
    // needs its own FreeLibrary.
    for (auto& [id, m] : g_modules)
        if (m.name == key) {
            ++m.references;
            return to_handle<HMODULE>(id);
        }
    // A plain name is looked for beside the executable and nowhere else: handed to the loader bare, it
    // would search the library path, where any file of that name would run in the program.
    void* handle = nullptr;
    if (full_path) {
        // RTLD_NOW makes an unresolved symbol fail the load here instead of at the first call;
        // RTLD_LOCAL keeps the library's symbols from satisfying those of libraries loaded later.
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
        const std::string folder = executable_folder();
        if (!folder.empty()) handle = dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) return nullptr;
    uint32_t id = new_handle_id();
    g_modules[id] = module{handle, key, 1};
    return to_handle<HMODULE>(id);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    const std::string folder = executable_folder();
    // The size must leave room for the terminator: a folder of 12 characters needs 13. If it falls
    // short, 13 is returned and nothing is written; on success the result is 12.
    if (!buffer || size <= folder.size()) return UINT(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return UINT(folder.size());
}

// Answers only the question whether a regular file exists; any other style, or a directory, gives
// HFILE_ERROR.
HFILE OpenFile(LPCSTR path, OFSTRUCT* of_struct, UINT style) {
    struct stat st {};
    if (!path || !(style & OF_EXIST) || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return HFILE_ERROR;
    if (of_struct) {
        of_struct->cBytes = sizeof *of_struct;
        of_struct->nErrCode = 0;
        std::snprintf(of_struct->szPathName, sizeof of_struct->szPathName, "%s", path);
    }
    // Means found. No descriptor was opened, so there is nothing to close.
    return 1;
}

FARPROC GetProcAddress(HMODULE h, LPCSTR name) {
    module* m = find_module(h);
    // dlsym finds symbols by name only, so a lookup by ordinal is refused.
    if (!m || !name || IS_INTRESOURCE(name)) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(m->handle, name));
}

BOOL FreeLibrary(HMODULE h) {
    module* m = find_module(h);
    if (!m) return FALSE;
    if (--m->references <= 0) {
        // Closed before the erase, because m points into the map entry that the erase destroys.
        dlclose(m->handle);
        g_modules.erase(handle_id(h));
    }
    return TRUE;
}

int LoadStringA(HINSTANCE h, UINT id, LPSTR buffer, int buffer_max) {
    if (!buffer || buffer_max <= 0) return 0;
    // Emptied first, so every later failure leaves the caller a valid empty string.
    buffer[0] = 0;
    if (!interface_ok(h)) return 0;
    auto get = lookup<const char* (*)(uint32_t)>(h, "gessary_intl_string");
    const char* s = get ? get(id) : nullptr;
    if (!s) return 0;
    // One byte is kept for the terminator: "Hello" with buffer_max 5 is cut to "Hell" and 4 is
    // returned.
    size_t n = std::min(std::strlen(s), size_t(buffer_max - 1));
    std::memcpy(buffer, s, n);
    buffer[n] = 0;
    return int(n);
}

// Builds the menu from a flat list in one pass. Level 0 opens a new popup on the bar, and any
// other level adds to the popup opened last: levels 0, 1, 1, 0, 1 give two popups with two items
// and one. Entries ahead of the first popup are dropped.
HMENU LoadMenuA(HINSTANCE h, LPCSTR name) {
    if (!interface_ok(h)) return nullptr;
    auto get = lookup<const gessary_intl_menu_entry* (*)(const char*, int32_t*)>(h, "gessary_intl_menu");
    int32_t count = 0;
    const gessary_intl_menu_entry* entries = get ? get(resource_name(name).c_str(), &count) : nullptr;
    if (!entries || count <= 0) return nullptr;
    HMENU bar = CreateMenu();
    HMENU current = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const gessary_intl_menu_entry& e = entries[i];
        if (e.level == 0) {
            current = CreatePopupMenu();
            // The mask lets through only the state bits that suit a popup; here the id argument
            // carries the popup's handle.
            AppendMenuA(bar, MF_POPUP | (e.flags & (MF_GRAYED | MF_DISABLED)),
                        reinterpret_cast<UINT_PTR>(current), e.text ? e.text : "");
        } else if (current) {
            AppendMenuA(current, e.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED), e.id,
                        e.text ? e.text : "");
        }
    }
    return bar;
}

HACCEL LoadAcceleratorsA(HINSTANCE h, LPCSTR name) {
    if (!interface_ok(h)) return nullptr;
    auto get =
        lookup<const gessary_intl_accel_entry* (*)(const char*, int32_t*)>(h, "gessary_intl_accelerators");
    int32_t count = 0;
    const gessary_intl_accel_entry* entries = get ? get(resource_name(name).c_str(), &count) : nullptr;
    if (!entries || count <= 0) return nullptr;
    // The entries are copied, so the table stays usable after the library is freed.
    std::vector<ACCEL> table;
    for (int32_t i = 0; i < count; ++i)
        table.push_back(ACCEL{entries[i].virt, entries[i].key, entries[i].command});
    uint32_t id = new_handle_id();
    g_accels[id] = std::move(table);
    return to_handle<HACCEL>(id);
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int max_entries) {
    auto it = g_accels.find(handle_id(table));
    if (it == g_accels.end()) return 0;
    // A null buffer asks for the number of entries, so a caller can size its array first.
    if (!out) return int(it->second.size());
    int n = std::min(max_entries, int(it->second.size()));
    for (int i = 0; i < n; ++i)
        out[i] = it->second[size_t(i)];
    return n;
}

int TranslateAcceleratorA(HWND h, HACCEL table, LPMSG msg) {
    auto it = g_accels.find(handle_id(table));
    if (it == g_accels.end() || !msg || !h) return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
    // A WM_SYSKEYDOWN counts as Alt held, whatever the key state says.
    bool shift = key_is_down(VK_SHIFT), control = key_is_down(VK_CONTROL),
         alt = msg->message == WM_SYSKEYDOWN || key_is_down(VK_MENU);
    for (const ACCEL& a : it->second) {
        if (!(a.fVirt & FVIRTKEY) || a.key != msg->wParam) continue;
        // Modifiers must match exactly both ways: an entry for Ctrl+S does not fire on
        // Ctrl+Shift+S.
        if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != control ||
            bool(a.fVirt & FALT) != alt)
            continue;
        // The high word 1 marks the command as coming from an accelerator. It is sent, not posted,
        // so the window has handled it before 1 is returned.
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

HICON LoadIconA(HINSTANCE h, LPCSTR name) {
    icon_record icon;
    if (!h) {
        // The system's own application icon: a plain framed square.
        icon.width = icon.height = 32;
        icon.pixels.assign(32 * 32, 0xFF808080u);
    } else {
        if (!interface_ok(h)) return nullptr;
        auto get = lookup<const uint32_t* (*)(const char*, int32_t*, int32_t*)>(h, "gessary_intl_icon");
        int32_t w = 0, ht = 0;
        const uint32_t* px = get ? get(resource_name(name).c_str(), &w, &ht) : nullptr;
        // The size limits come before the multiplication below, which therefore covers at most 256
        // * 256 pixels.
        if (!px || w <= 0 || ht <= 0 || w > 256 || ht > 256) return nullptr;
        icon.width = w;
        icon.height = ht;
        icon.pixels.assign(px, px + size_t(w) * size_t(ht));
    }
    uint32_t id = new_handle_id();
    g_icons[id] = std::move(icon);
    return to_handle<HICON>(id);
}

HCURSOR LoadCursorA(HINSTANCE h, LPCSTR name) {
    if (h || !IS_INTRESOURCE(name)) return nullptr; // cursors of modules are drawn by the window layer
    int number = int(reinterpret_cast<uintptr_t>(name));
    // The same number gives the same handle again, so cursor handles can be compared and repeated
    // loads do not grow the table.
    for (auto& [id, n] : g_system_cursors)
        if (n == number) return to_handle<HCURSOR>(id);
    if (number < 32512 || number > 32651) return nullptr;
    uint32_t id = new_handle_id();
    g_system_cursors[id] = number;
    return to_handle<HCURSOR>(id);
}

// Only records the handle and returns the previous one, which lets a caller restore it later.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_current_cursor;
    g_current_cursor = cursor;
    return old;
}

HCURSOR GetCursor() {
    return g_current_cursor;
}

DWORD GetCurrentDirectoryA(DWORD buffer_size, LPSTR buffer) {
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path)) return 0;
    size_t n = std::strlen(path);
    // A short buffer gets the size needed with the terminator, success the length without it:
    // "/home" returns 6 or 5.
    if (!buffer || buffer_size < n + 1) return DWORD(n + 1);
    std::memcpy(buffer, path, n + 1);
    return DWORD(n);
}

// A Windows NT 5.1-like version: major 5, minor 1, build 2600, the high bit clear for NT.
DWORD GetVersion() {
    // Build in the high word, minor in the second byte, major in the lowest: 0x0A280105.
    return (DWORD(2600) << 16) | (DWORD(1) << 8) | DWORD(5);
}

UINT SetHandleCount(UINT count) {
    return count;
}

// Only stores the filter; win32_unhandled_exception_filter hands it to whoever is to call it.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    LPTOP_LEVEL_EXCEPTION_FILTER old = g_filter;
    g_filter = filter;
    return old;
}

LPTOP_LEVEL_EXCEPTION_FILTER win32_unhandled_exception_filter() {
    return g_filter;
}

BOOL WinHelpA(HWND, LPCSTR, UINT, ULONG_PTR) {
    return TRUE;
}

UINT GetDriveTypeA(LPCSTR root) {
    if (!root) return DRIVE_FIXED; // the current drive
    std::string r = root;
    // Accepts "/", "C:" and "C:\" in either case; "D:\" falls through to no root.
    if (r == "/" || ((r.size() == 3 || r.size() == 2) && (r[0] == 'C' || r[0] == 'c') && r[1] == ':'))
        return DRIVE_FIXED;
    return DRIVE_NO_ROOT_DIR;
}

namespace {
uint32_t g_message_beeps = 0;
}

BOOL MessageBeep(UINT) {
    ++g_message_beeps;
    return TRUE;
}

uint32_t win32_message_beeps() {
    return g_message_beeps;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT flags) {
    win32_message_box_record r{};
    std::snprintf(r.caption, sizeof r.caption, "%s", caption ? caption : "Error");
    std::snprintf(r.text, sizeof r.text, "%s", text ? text : "");
    r.flags = flags;
    // Recorded before the presenter is called, so the box is already counted while it is being
    // shown. The presenter gets the record's copies, cut to its field sizes.
    g_boxes.push_back(r);
    return display::current().message_box(r.caption, r.text, flags);
}

int win32_message_boxes(win32_message_box_record* last) {
    // With no box recorded yet, *last is left untouched and 0 is returned.
    if (last && !g_boxes.empty()) *last = g_boxes.back();
    return int(g_boxes.size());
}
