#include "Platform/Tollix/tollix_platform.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>

extern char** environ;

void* TWIN_QXGlobals::ghInstance = nullptr;
void* TWIN_QXGlobals::ghMainFrame = nullptr;
uint8_t TWIN_QXGlobals::gbMMX = 0;
uint8_t TWIN_QXGlobals::gbExtendedMMX = 0;

namespace {

// The opener's state outlives the program's statics: a reaper thread may still be waiting on an opener
// while the process ends, and it must not touch a destroyed lock or list.
struct opener_state {
    std::mutex lock;
    std::string program = "xdg-open";
    // Guarded by lock: the URLs whose opener failed, oldest first, and who hears of them.
    std::deque<std::string> unopened;
    void (*unopened_notice)() = nullptr;
};
opener_state& opener() {
    static opener_state* const state = new opener_state;
    return *state;
}

bool starts_with_scheme(const char* url, const char* scheme) {
    return strncasecmp(url, scheme, std::strlen(scheme)) == 0;
}

} // namespace

void TQXByteSwap::SwapInt16(int16_t* p) {
    SwapUInt16(reinterpret_cast<uint16_t*>(p));
}
void TQXByteSwap::SwapUInt16(uint16_t* p) {
    *p = static_cast<uint16_t>((*p >> 8) | (*p << 8));
}
void TQXByteSwap::SwapInt32(int32_t* p) {
    SwapUInt32(reinterpret_cast<uint32_t*>(p));
}
void TQXByteSwap::SwapUInt32(uint32_t* p) {
    *p = __builtin_bswap32(*p);
}

uint32_t TQXPlatformUtilities::TickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void TQXPlatformUtilities::SetURLOpener(const char* program) {
    std::lock_guard<std::mutex> guard(opener().lock);
    opener().program = program && *program ? program : "xdg-open";
}

int32_t TQXPlatformUtilities::OpenURLInBrowser(const char* url) {
    if (!url) return EINVAL;
    size_t length = strnlen(url, 4097);
    if (length == 0 || length > 4096) return EINVAL;
    if (!starts_with_scheme(url, "http://") && !starts_with_scheme(url, "https://") &&
        !starts_with_scheme(url, "file://"))
        return EINVAL;
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(url[i]) < 0x20 || url[i] == 0x7F) return EINVAL;
    std::string program;
    {
        std::lock_guard<std::mutex> guard(opener().lock);
        program = opener().program;
    }
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid;
    int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) return result;
    // The opener is reaped in the background so the caller never waits on the browser; one that fails is
    // told, since the caller has long returned by then.
    std::thread([pid, argument] {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (done != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
        void (*notice)() = nullptr;
        {
            std::lock_guard<std::mutex> guard(opener().lock);
            opener().unopened.push_back(argument);
            notice = opener().unopened_notice;
        }
        if (notice) notice();
    }).detach();
    return 0;
}

void TQXPlatformUtilities::SetUnopenedURLNotice(void (*notice)()) {
    std::lock_guard<std::mutex> guard(opener().lock);
    opener().unopened_notice = notice;
}

bool TQXPlatformUtilities::TakeUnopenedURL(std::string* url) {
    std::lock_guard<std::mutex> guard(opener().lock);
    if (opener().unopened.empty()) return false;
    if (url) *url = opener().unopened.front();
    opener().unopened.pop_front();
    return true;
}
