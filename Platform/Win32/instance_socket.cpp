// The per-user socket through which a second process finds the running program and hands it a drop.
// Only a fixed set of operations crosses it (a drop, bringing a top-level window forward, showing it,
// asking whether it is minimised, placing it in the z-order, activating it); nothing else can reach
// the running program this way, in particular not an arbitrary message such as the fatal escape.
#include "Platform/Win32/win32_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <strings.h>
#include <unistd.h>

namespace win32 {

namespace {
constexpr char magic[4] = {'G', 'S', 'I', '1'};
constexpr size_t max_name = 256;
constexpr size_t max_drop_block = 64 * 1024;
// A drop waits for the running program's window to handle it, as a sent message does.
constexpr int reply_timeout_s = 30;

int g_listen_fd = -1;
pid_t g_listen_pid = 0; // a forked child inherits the descriptor but is not the listener
std::string g_socket_path;
ino_t g_socket_inode = 0;
bool g_handling = false;
bool g_atexit_registered = false;

// ---- byte layout helpers: little-endian, field by field ----
void put_u8(std::string& b, uint8_t v) {
    b.push_back(char(v));
}
void put_u16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}
void put_u32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(char((v >> (8 * i)) & 0xFF));
}
void put_u64(std::string& b, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        b.push_back(char((v >> (8 * i)) & 0xFF));
}

bool write_all(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n) {
        ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool read_all(int fd, void* data, size_t n) {
    char* p = static_cast<char*>(data);
    while (n) {
        ssize_t r = recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

bool read_u8(int fd, uint8_t& v) {
    return read_all(fd, &v, 1);
}
bool read_u16(int fd, uint16_t& v) {
    uint8_t b[2];
    if (!read_all(fd, b, 2)) return false;
    v = uint16_t(b[0] | (b[1] << 8));
    return true;
}
bool read_u32(int fd, uint32_t& v) {
    uint8_t b[4];
    if (!read_all(fd, b, 4)) return false;
    v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
}
bool read_u64(int fd, uint64_t& v) {
    uint8_t b[8];
    if (!read_all(fd, b, 8)) return false;
    v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[i];
    return true;
}

void set_timeouts(int fd, int seconds) {
    timeval tv{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool peer_is_same_user(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    return cred.uid == getuid();
}

// The private runtime folder: created 0700 when missing; refused unless it is a real directory owned
// by this user with mode 0700 exactly.
bool runtime_folder(std::string& out, bool create) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string folder =
        (xdg && xdg[0] == '/') ? std::string(xdg) + "/gessary" : "/tmp/gessary-" + std::to_string(getuid());
    if (create && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 07777) != 0700) return false;
    out = folder;
    return true;
}

// One running program per display and user folder: a start on another display, or with another HOME or
// data folder, is a program of its own even where the runtime folder is shared. The key is a hash of
// them, so that no outside text becomes part of the socket's name.
std::string instance_key() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string display = env("WAYLAND_DISPLAY") + "\n" + env("DISPLAY");
    const std::string key = display + "\n" + env("HOME") + "\n" + env("XDG_DATA_HOME");
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key)
        h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

bool socket_address(sockaddr_un& addr, std::string& path, bool create_folder) {
    std::string folder;
    if (!runtime_folder(folder, create_folder)) return false;
    path = folder + "/" + win32_instance_socket_name();
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connection to the running program, checked both ways: the socket file must be ours and the
// process behind it must run as this user.
int connect_to_running() {
    sockaddr_un addr;
    std::string path;
    if (!socket_address(addr, path, false)) return -1;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !peer_is_same_user(fd)) {
        close(fd);
        return -1;
    }
    set_timeouts(fd, reply_timeout_s);
    return fd;
}

struct fd_closer {
    int fd;
    ~fd_closer() {
        if (fd >= 0) close(fd);
    }
};

// Sends one request and reads the status byte and a 64-bit result.
bool round_trip(const std::string& request, int64_t& result) {
    fd_closer c{connect_to_running()};
    if (c.fd < 0 || !write_all(c.fd, request.data(), request.size())) return false;
    uint8_t status = 0;
    uint64_t value = 0;
    if (!read_u8(c.fd, status) || !read_u64(c.fd, value) || status != 1) return false;
    result = int64_t(value);
    return true;
}

std::string request_header(proxy_op op) {
    std::string b(magic, 4);
    put_u8(b, uint8_t(op));
    return b;
}

void unlink_our_socket() {
    if (g_socket_path.empty()) return;
    struct stat st {};
    // Only the socket this process made is removed, never one a later instance put in its place.
    if (lstat(g_socket_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == g_socket_inode)
        unlink(g_socket_path.c_str());
}

void at_exit_cleanup() {
    win32_stop_instance_listener();
}

// ---- the running program's side ----
window* local_top_level(uint32_t id) {
    window* w = find_live_window(to_handle<HWND>(id));
    if (!w || (w->style & WS_CHILD)) return nullptr;
    return w;
}

void reply(int fd, bool ok, int64_t result) {
    std::string b;
    put_u8(b, ok ? 1 : 0);
    put_u64(b, uint64_t(result));
    write_all(fd, b.data(), b.size());
}

void serve(int fd) {
    char m[4];
    uint8_t op = 0;
    if (!read_all(fd, m, 4) || std::memcmp(m, magic, 4) != 0 || !read_u8(fd, op)) return;
    switch (proxy_op(op)) {
    case proxy_op::find: {
        uint16_t class_len = 0, title_len = 0;
        std::string cls, title;
        uint8_t has_class = 0, has_title = 0;
        if (!read_u8(fd, has_class) || !read_u16(fd, class_len) || class_len > max_name) return;
        cls.resize(class_len);
        if (class_len && !read_all(fd, cls.data(), class_len)) return;
        if (!read_u8(fd, has_title) || !read_u16(fd, title_len) || title_len > max_name) return;
        title.resize(title_len);
        if (title_len && !read_all(fd, title.data(), title_len)) return;
        if (cls.find('\0') != std::string::npos || title.find('\0') != std::string::npos) return;
        // Only windows of this process answer: the lookup never asks a further program.
        HWND found = nullptr;
        for (HWND t : top_levels()) {
            window* w = find_live_window(t);
            if (!w) continue;
            if (has_class) {
                window_class* c = find_class(cls.c_str());
                if (!c || w->cls != c) continue;
            }
            if (has_title && strcasecmp(title.c_str(), w->title.c_str()) != 0) continue;
            found = t;
            break;
        }
        reply(fd, found != nullptr, int64_t(handle_id(found)));
        return;
    }
    case proxy_op::drop_send:
    case proxy_op::drop_post: {
        uint32_t id = 0, length = 0;
        if (!read_u32(fd, id) || !read_u32(fd, length)) return;
        if (length < DROPFILES_HEADER_SIZE || length > max_drop_block) return reply(fd, false, 0);
        std::vector<uint8_t> bytes(length);
        if (!read_all(fd, bytes.data(), length)) return;
        window* w = local_top_level(id);
        if (!w || !validate_drop_block(bytes.data(), bytes.size())) return reply(fd, false, 0);
        // The block delivered is our own copy; the sender's block stays the sender's.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
        if (!block) return reply(fd, false, 0);
        std::memcpy(GlobalLock(block), bytes.data(), length);
        GlobalUnlock(block);
        HWND h = to_handle<HWND>(id);
        if (proxy_op(op) == proxy_op::drop_post) {
            bool ok = PostMessageA(h, WM_DROPFILES, WPARAM(block), 0);
            if (!ok) GlobalFree(block);
            return reply(fd, ok, ok);
        }
        LRESULT r = SendMessageA(h, WM_DROPFILES, WPARAM(block), 0);
        // The window's DragFinish frees the block; one it left behind is freed here.
        if (find_global(block)) GlobalFree(block);
        return reply(fd, true, r);
    }
    case proxy_op::bring_to_top:
    case proxy_op::is_iconic:
    case proxy_op::set_active:
    case proxy_op::set_foreground: {
        uint32_t id = 0;
        if (!read_u32(fd, id)) return;
        if (!local_top_level(id)) return reply(fd, false, 0);
        HWND h = to_handle<HWND>(id);
        int64_t r = proxy_op(op) == proxy_op::bring_to_top ? BringWindowToTop(h)
                    : proxy_op(op) == proxy_op::is_iconic  ? IsIconic(h)
                    : proxy_op(op) == proxy_op::set_active ? int64_t(SetActiveWindow(h) != nullptr)
                                                           : SetForegroundWindow(h);
        return reply(fd, true, r);
    }
    case proxy_op::show: {
        uint32_t id = 0, command = 0;
        if (!read_u32(fd, id) || !read_u32(fd, command)) return;
        if (!local_top_level(id) || int32_t(command) < SW_HIDE || int32_t(command) > SW_SHOWDEFAULT)
            return reply(fd, false, 0);
        return reply(fd, true, ShowWindow(to_handle<HWND>(id), int(int32_t(command))));
    }
    case proxy_op::set_window_pos: {
        uint32_t id = 0, v[6];
        if (!read_u32(fd, id)) return;
        for (uint32_t& x : v)
            if (!read_u32(fd, x)) return;
        int32_t after = int32_t(v[0]);
        // Only the fixed places of the z-order, never a handle of ours the peer could not know.
        if (!local_top_level(id) || after < -2 || after > 1) return reply(fd, false, 0);
        return reply(fd, true,
                     SetWindowPos(to_handle<HWND>(id), reinterpret_cast<HWND>(intptr_t(after)), int32_t(v[1]),
                                  int32_t(v[2]), int32_t(v[3]), int32_t(v[4]), v[5]));
    }
    default:
        return;
    }
}
} // namespace

int instance_listen_fd() {
    return g_listen_fd >= 0 && g_listen_pid == getpid() ? g_listen_fd : -1;
}

void instance_handle_ready() {
    if (instance_listen_fd() < 0 || g_handling) return;
    g_handling = true;
    for (int served = 0; served < 8; ++served) {
        int fd = accept4(g_listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        fd_closer c{fd};
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        set_timeouts(fd, 1);
        if (!peer_is_same_user(fd)) continue; // another user's process gets nothing at all
        serve(fd);
    }
    g_handling = false;
}

HWND instance_find_remote(const char* class_name, const char* title) {
    if (instance_listen_fd() >= 0) return nullptr; // we are the running program: there is no other to ask
    if (class_name && IS_INTRESOURCE(class_name)) return nullptr; // an atom means nothing in another process
    std::string cls = class_name && !IS_INTRESOURCE(class_name) ? class_name : "";
    std::string t = title ? title : "";
    if (cls.size() > max_name || t.size() > max_name) return nullptr;
    std::string b = request_header(proxy_op::find);
    put_u8(b, class_name && !IS_INTRESOURCE(class_name) ? 1 : 0);
    put_u16(b, uint16_t(cls.size()));
    b += cls;
    put_u8(b, title ? 1 : 0);
    put_u16(b, uint16_t(t.size()));
    b += t;
    int64_t remote = 0;
    if (!round_trip(b, remote) || remote <= 0 || remote > 0xFFFFFFFF) return nullptr;
    for (auto& [id, w] : all_windows())
        if (w->proxy && w->remote_id == uint32_t(remote)) return to_handle<HWND>(id);
    auto p = std::make_unique<window>();
    p->id = new_handle_id();
    p->proxy = true;
    p->remote_id = uint32_t(remote);
    p->class_name = cls;
    p->title = t;
    uint32_t id = p->id;
    all_windows()[id] = std::move(p);
    return to_handle<HWND>(id);
}

LRESULT proxy_call(const window& proxy, proxy_op op, const int32_t* args, int nargs) {
    std::string b = request_header(op);
    put_u32(b, proxy.remote_id);
    for (int i = 0; i < nargs; ++i)
        put_u32(b, uint32_t(args[i]));
    int64_t result = 0;
    if (!round_trip(b, result)) return 0;
    return LRESULT(result);
}

LRESULT proxy_drop(const window& proxy, HGLOBAL block, bool post) {
    global_block* g = find_global(block);
    if (!g || g->size > max_drop_block || !validate_drop_block(g->data.get(), g->size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string b = request_header(post ? proxy_op::drop_post : proxy_op::drop_send);
    put_u32(b, proxy.remote_id);
    put_u32(b, uint32_t(g->size));
    b.append(reinterpret_cast<const char*>(g->data.get()), g->size);
    int64_t result = 0;
    if (!round_trip(b, result)) {
        // Nothing reached the running program: the caller may try another way.
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return LRESULT(result);
}

void maybe_start_listener_for(const window& w) {
    if (instance_listen_fd() >= 0 || (w.style & WS_CHILD) ||
        strcasecmp(w.class_name.c_str(), "VOVMainWndClass") != 0)
        return;
    win32_start_instance_listener();
}

} // namespace win32

using namespace win32;

BOOL win32_start_instance_listener() {
    if (instance_listen_fd() >= 0) return TRUE;
    if (g_listen_fd >= 0) { // inherited from the parent across fork: not ours to serve or remove
        close(g_listen_fd);
        g_listen_fd = -1;
        g_socket_path.clear();
    }
    sockaddr_un addr;
    std::string path;
    if (!socket_address(addr, path, true)) return FALSE;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return FALSE;
        int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0) return FALSE;
        bool alive = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(probe);
        if (alive) return FALSE; // another program is listening there
        unlink(path.c_str());    // stale: nobody listens
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return FALSE;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return FALSE;
    }
    if (lstat(path.c_str(), &st) != 0) {
        close(fd);
        return FALSE;
    }
    g_listen_fd = fd;
    g_listen_pid = getpid();
    g_socket_path = path;
    g_socket_inode = st.st_ino;
    if (!g_atexit_registered) {
        g_atexit_registered = true;
        std::atexit(at_exit_cleanup);
    }
    return TRUE;
}

std::string win32_instance_socket_name() {
    return "instance-" + instance_key() + ".sock";
}

void win32_stop_instance_listener() {
    if (g_listen_fd < 0) return;
    bool ours = g_listen_pid == getpid();
    close(g_listen_fd);
    g_listen_fd = -1;
    if (ours) unlink_our_socket();
    g_socket_path.clear();
    g_socket_inode = 0;
}
