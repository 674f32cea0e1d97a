#pragma once
// What the tests' suite plug-in module tells a test: it is handed a probe record once ("Test Plug-in
// Probe") and then writes every selector it receives into it, with the resource file that was current for
// the call, until it is unloaded. Shared by the module and the tests; it needs nothing of the program.
#include <cstdint>

inline constexpr char kSelectorTestProbe[] = "Test Plug-in Probe";
// The selector the host runs a filter plug-in with.
inline constexpr char kSelectorTestFilterGo[] = "Plugin Filter Go";
// The selectors the module answers as a plug-in layer plug-in, and its masks.
inline constexpr char kSelectorTestLayerMenuHit[] = "Plugin Floater Menu Hit";
inline constexpr char kSelectorTestLayerOptions[] = "Plugin Floater Options";
inline constexpr char kSelectorTestLayerRender[] = "Plugin Floater Render";
inline constexpr uint32_t kTestLayerFirstMask = 0x00FFFFFFu;
inline constexpr uint32_t kTestLayerMaskStep = 0x00FF0000u;

struct test_plugin_probe {
    static constexpr int kMostCalls = 32;
    int16_t (*current_resource_file)(); // the host's, asked on every call
    int32_t count;                      // calls written (at most kMostCalls)
    char selectors[kMostCalls][40];
    int16_t resource_files[kMostCalls];
    uint8_t message_words_clear[kMostCalls]; // the words after the header were all 0
};

// The block of kSelectorTestProbe: the host's three header words, then the probe.
struct test_probe_message {
    void* header[3];
    test_plugin_probe* probe;
};
