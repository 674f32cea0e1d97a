#pragma once
// The read-only registry, the user's special folders and the shell's launching of a program, as the
// program calls them on Windows, answered from this machine.
//
// The registry is a text file in the support folder ("Support/registry.txt" beside the executable):
// lines "[key path]" open a key (a root such as HKEY_LOCAL_MACHINE first, then the subkey, '\' between
// parts) and lines "name"="value" give its string values (REG_SZ). Blank lines and lines starting with
// ';' are ignored; a value line outside a key is ignored.
#include <string>

#include "Platform/Win32/win32_constants.h"
#include "Platform/Win32/win32_types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using LPBYTE = unsigned char*;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t(0x80000000));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t(0x80000002));

constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr DWORD REG_SZ = 1;

// Opens the key subkey of an open key or root; ERROR_FILE_NOT_FOUND when the file has no such key.
LONG RegOpenKeyA(HKEY key, LPCSTR subkey, PHKEY result);
// Reads a value: its type (REG_SZ) and its text with the terminating zero. A buffer too small gives
// ERROR_MORE_DATA with the size needed in *size and nothing written.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegCloseKey(HKEY key);
// Tests give the registry a file of their own (empty: the support folder's again).
void win32_set_registry_file(const std::string& path);

constexpr int CSIDL_MYPICTURES = 0x27;
constexpr int CSIDL_PERSONAL = 0x05;
constexpr int MAX_PATH = 260;
using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
// The user's pictures folder (XDG_PICTURES_DIR, else "Pictures" in the home folder) or home folder into
// a buffer of MAX_PATH bytes, without a trailing '/'; E_FAIL for other folders or a path too long.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

constexpr int SW_HIDE_LAUNCH = 0;
// Starts the program file (an absolute path) with the parameters as its one argument: the text goes to
// the program as it stands, never through a command interpreter, so blanks and quotes in it are part of
// the argument. No parameters: no argument. The verb is "open" or null. Answers a value above 32 when
// the program was started, 2 (not found) when the file is not an executable file, 31 when it could not
// be started. The program runs on its own; the caller does not wait for it.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

constexpr DWORD NETWORK_ALIVE_LAN = 0x1;
// Whether the machine has a network connection: some interface other than the loopback is up (from the
// interfaces' states under /sys/class/net). The kind found (NETWORK_ALIVE_LAN) goes into *flags.
BOOL IsNetworkAlive(LPDWORD flags);
// Tests give the interfaces' folder a stand-in of their own (empty: the system's again).
void win32_set_network_folder(const std::string& path);
