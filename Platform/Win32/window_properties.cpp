// Window properties by name, and the global atom table.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Win32/name_case.h"

#include <map>
#include <string>

using namespace win32;

namespace {
// A property named by an atom is kept under "#<atom>".
std::string property_key(LPCSTR name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : lower_name(name);
}
} // namespace

BOOL SetPropA(HWND h, LPCSTR name, HANDLE value) {
    window* w = find_live_window(h);
    if (!w || !name) return FALSE;
    std::string key = property_key(name);
    w->props[key] = value;
    return TRUE;
}

HANDLE GetPropA(HWND h, LPCSTR name) {
    window* w = find_live_window(h);
    if (!w || !name) return nullptr;
    std::string key = property_key(name);
    auto it = w->props.find(key);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND h, LPCSTR name) {
    window* w = find_live_window(h);
    if (!w || !name) return nullptr;
    std::string key = property_key(name);
    auto it = w->props.find(key);
    if (it == w->props.end()) return nullptr;
    HANDLE v = it->second;
    w->props.erase(it);
    return v;
}

namespace {
std::map<std::string, ATOM> g_atoms;
// Global atoms live above the class atoms, in a range of their own.
ATOM g_next_global_atom = 0xE000;
} // namespace

ATOM GlobalAddAtomA(LPCSTR name) {
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) return ATOM(reinterpret_cast<uintptr_t>(name));
    std::string key = lower_name(name);
    if (key.empty() || key.size() > 255) return 0;
    auto it = g_atoms.find(key);
    if (it != g_atoms.end()) return it->second;
    if (g_next_global_atom == 0xFFFF) return 0;
    return g_atoms[key] = g_next_global_atom++;
}
