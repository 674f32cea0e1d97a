#pragma once
// Small services of the core library: byte swapping, ticks, opening a URL in the browser, and the globals
// the program hands to the library at start-up.
#include <cstdint>
#include <string>

class TQXByteSwap {
  public:
    static void SwapInt16(int16_t* p);
    static void SwapUInt16(uint16_t* p);
    static void SwapInt32(int32_t* p);
    static void SwapUInt32(uint32_t* p);
};

class TQXPlatformUtilities {
  public:
    // Milliseconds since an arbitrary start, wrapping at 2^32.
    static uint32_t TickCount();
    // Hands an http, https or file URL to the desktop's opener ("xdg-open") as one argument, without a
    // shell, and does not wait for it. Other schemes, control characters and texts longer than 4096 bytes
    // are refused (EINVAL); otherwise the result of starting the opener (0 when it started).
    static int32_t OpenURLInBrowser(const char* url);
    // The program that OpenURLInBrowser starts (tests point it at a recorder); null restores "xdg-open".
    static void SetURLOpener(const char* program);
    // An opener that ends unsuccessfully (xdg-open finds no browser) leaves its URL to be taken here; the
    // notice, when set, is called on the opener's waiting thread as soon as one is left, so that the
    // caller's own thread can be woken to take it. TakeUnopenedURL answers false when none is left.
    static void SetUnopenedURLNotice(void (*notice)());
    static bool TakeUnopenedURL(std::string* url);
};

struct TWIN_QXGlobals {
    static void* ghInstance;      // the program's instance
    static void* ghMainFrame;     // the frame window
    static uint8_t gbMMX;         // the processor has MMX
    static uint8_t gbExtendedMMX; // the processor has the extended MMX instructions
};
