/*
 * Answers a handful of Windows shell and registry calls on top of POSIX and the file system.
 * Registry reads come from a text file that is parsed into memory again at each RegOpenKeyA;
 * queries then use that copy, and nothing is written back. An open key is remembered by its path,
 * so it outlives a reload. The other calls find the user's folders from the environment, start
 * programs and look for a network link that is up. The registry file and the network folder can be
 * redirected, and both fall back to a default while empty. The shared state has no locking.
 */
#include "Platform/Win32/win32_shell_services.h"
#include "Platform/Win32/name_case.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

extern char** environ;

namespace {

// ---- the registry ----

using value_map = std::map<std::string, std::string>;

// The keys map goes from a normalised path to its values, whose names are lowered too. Lookups
// must lower their names in the same way or they find nothing.
struct registry_state {
    std::string file; // empty: the support folder's
    std::map<std::string, value_map> keys;
    // The address of each string serves as the HKEY. Holding them by pointer keeps those addresses
    // fixed while the vector grows or shrinks.
    std::vector<std::unique_ptr<std::string>> open_keys; // each open key's full path
};

registry_state& registry() {
    static registry_state state;
    return state;
}

std::string executable_folder() {
    // readlink adds no terminating zero, so the returned length is what bounds the text.
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string folder(path, static_cast<size_t>(n));
    const size_t slash = folder.rfind('/');
    // A program directly in the root folder gives an empty string, which still forms a valid path
    // once "/Support" is appended.
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

// Key paths compare without regard to case, as the registry's do; no empty parts.
std::string normal_key(const std::string& path) {
    std::string out;
    for (char ch : path) {
        if (ch == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += ch;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return win32::lower_name(out);
}

// A quoted text from the start of line at pos; false when it is not one.
bool read_quoted(const std::string& line, size_t& pos, std::string& out) {
    // On success pos is just past the closing quote, ready for the '=' or the end of the line. On
    // failure pos and out may already have changed.
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] == '\\' && pos + 1 < line.size()) {
            out += line[++pos];
        } else if (line[pos] == '"') {
            ++pos;
            return true;
        } else {
            out += line[pos];
        }
    }
    return false;
}

void load_registry() {
    registry_state& r = registry();
    // Emptied first, so keys deleted from the file disappear, and a file that cannot be read
    // leaves an empty registry.
    r.keys.clear();
    const std::string file = r.file.empty() ? executable_folder() + "/Support/registry.txt" : r.file;
    std::ifstream in(file);
    std::string line, key;
    bool in_key = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t end = line.rfind(']');
            // A malformed heading such as [] switches reading off, so the values under it do not
            // land in the key before it.
            in_key = end != std::string::npos && end > 1;
            if (in_key) {
                key = normal_key(line.substr(1, end - 1));
                // Creates the entry even if no values follow, so that an empty key can still be
                // opened.
                r.keys[key];
            }
            continue;
        }
        size_t pos = 0;
        std::string name, value;
        // Only lines of the form "name"="text" count; a value without quotes is skipped. When a
        // name occurs twice in a key, the later line wins.
        if (!in_key || !read_quoted(line, pos, name) || pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        if (!read_quoted(line, pos, value)) continue;
        r.keys[key][win32::lower_name(name)] = value;
    }
}

const char* root_name(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    return nullptr;
}

// The full path of an open key or root; null for anything else.
const std::string* key_path(HKEY key, std::string& root) {
    // The roots are fixed values, not addresses, so they are tested first. Their name goes into
    // the caller's string, which must live as long as the returned pointer is used.
    if (const char* name = root_name(key)) {
        root = name;
        return &root;
    }
    // The handle is only compared with the open ones and never followed, so a closed or invented
    // key is refused without touching memory.
    for (const auto& open : registry().open_keys)
        if (reinterpret_cast<HKEY>(open.get()) == key) return open.get();
    return nullptr;
}

} // namespace

void win32_set_registry_file(const std::string& path) {
    registry().file = path;
}

LONG RegOpenKeyA(HKEY key, LPCSTR subkey, PHKEY result) {
    if (!result) return ERROR_FILE_NOT_FOUND;
    *result = nullptr;
    std::string root;
    const std::string* base = key_path(key, root);
    if (!base) return ERROR_FILE_NOT_FOUND;
    // A null or empty subkey leads to the base key itself, as the separator left at the end is
    // stripped.
    const std::string path = normal_key(*base + "\\" + (subkey ? subkey : ""));
    // The file is read at each open, so that a changed configuration is seen without a restart.
    load_registry();
    // A key needs a heading of its own: [HKEY_CURRENT_USER\A\B] alone does not make
    // HKEY_CURRENT_USER\A openable.
    if (!registry().keys.count(path)) return ERROR_FILE_NOT_FOUND;
    // Every open makes a new handle, even for the same path, and each needs its own RegCloseKey.
    registry().open_keys.push_back(std::make_unique<std::string>(path));
    *result = reinterpret_cast<HKEY>(registry().open_keys.back().get());
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    std::string root;
    const std::string* path = key_path(key, root);
    if (!path) return ERROR_FILE_NOT_FOUND;
    // An open key's path is already normalised, but a root's name comes in capitals and has to be
    // lowered here.
    const auto found = registry().keys.find(normal_key(*path));
    if (found == registry().keys.end()) return ERROR_FILE_NOT_FOUND;
    const auto value = found->second.find(win32::lower_name(name ? name : ""));
    if (value == found->second.end()) return ERROR_FILE_NOT_FOUND;
    if (type) *type = REG_SZ;
    // Counts the terminating zero, so "abc" needs 4 bytes. A caller can pass null data to learn
    // the size first.
    const DWORD needed = static_cast<DWORD>(value->second.size() + 1);
    if (!size) return data ? ERROR_MORE_DATA : ERROR_SUCCESS;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    *size = needed;
    if (data) std::memcpy(data, value->second.c_str(), needed);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    auto& open = registry().open_keys;
    for (auto it = open.begin(); it != open.end(); ++it)
        if (reinterpret_cast<HKEY>(it->get()) == key) {
            open.erase(it);
            return ERROR_SUCCESS;
        }
    // Closing a root succeeds and changes nothing, while closing an ordinary key twice fails the
    // second time.
    return root_name(key) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (!path) return E_FAIL;
    // Every failure from here on leaves the caller with an empty string. The folder is neither
    // created nor checked for existence.
    path[0] = 0;
    const char* home = std::getenv("HOME");
    std::string result;
    if (folder == CSIDL_PERSONAL) {
        if (!home || !*home) return E_FAIL;
        result = home;
    } else if (folder == CSIDL_MYPICTURES) {
        const char* pictures = std::getenv("XDG_PICTURES_DIR");
        // A relative setting is ignored in favour of Pictures under the home folder.
        if (pictures && *pictures == '/') {
            result = pictures;
        } else {
            if (!home || !*home) return E_FAIL;
            result = std::string(home) + "/Pictures";
        }
    } else {
        return E_FAIL;
    }
    // Trailing slashes go, but a lone "/" is kept.
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    // MAX_PATH includes the terminating zero, so a path of exactly that length is already too
    // long.
    if (result.size() >= static_cast<size_t>(MAX_PATH)) return E_FAIL;
    std::memcpy(path, result.c_str(), result.size() + 1);
    return S_OK;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, int) {
    // ShellExecute reports through a fake instance handle, where a value above 32 means success.
    auto answer = [](uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); };
    if (verb && std::strcmp(verb, "open") != 0) return answer(31);
    struct stat info {};
    // Only the absolute path of an executable regular file is accepted; documents and web
    // addresses are turned down.
    if (!file || file[0] != '/' || stat(file, &info) != 0 || !S_ISREG(info.st_mode) ||
        access(file, X_OK) != 0)
        return answer(2);
    std::vector<char*> argv;
    // Local copies, because argv needs writable text that lasts until the spawn. The parameters
    // are passed as one argument and not split at spaces: "a b" arrives whole.
    std::string program = file, argument = parameters ? parameters : "";
    argv.push_back(program.data());
    if (parameters && *parameters) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Programs started earlier that have ended are reaped now, so none stays a zombie; only our own.
    static std::vector<pid_t> launched;
    for (auto it = launched.begin(); it != launched.end();)
        it = waitpid(*it, nullptr, WNOHANG) != 0 ? launched.erase(it) : it + 1;
    pid_t child = 0;
    // posix_spawn returns an error number directly, with 0 for success. The child inherits this
    // environment and is not waited for.
    if (posix_spawn(&child, file, nullptr, nullptr, argv.data(), environ) != 0) return answer(31);
    launched.push_back(child);
    return answer(42);
}

namespace {

std::string& network_folder() {
    static std::string folder;
    return folder;
}

} // namespace

void win32_set_network_folder(const std::string& path) {
    network_folder() = path;
}

BOOL IsNetworkAlive(LPDWORD flags) {
    if (flags) *flags = 0;
    const std::string folder = network_folder().empty() ? "/sys/class/net" : network_folder();
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and the answer is no network.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The loopback interface says nothing about a link to other machines.
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string word;
        // One interface whose state reads "up" is enough; an unreadable state or any other word,
        // such as "down", moves on to the next.
        if (state >> word && word == "up") {
            if (flags) *flags = NETWORK_ALIVE_LAN;
            return 1;
        }
    }
    return 0;
}
