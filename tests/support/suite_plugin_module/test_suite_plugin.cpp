// The tests' own suite plug-in module: a filter that inverts the colours of the selected area through the
// host's suites when it runs, answers every selector with its result (0 for the others) and writes what it
// receives into the probe a test hands it (test_plugin_probe.h), and, for a test that runs the program as a
// process of its own, a line per selector to the file GESSARY_TEST_PLUGIN_LOG names when it is set. The host
// loads it from a plug-in folder with its resource file test_suite_plugin.r beside it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "PlugIns/basic_suite.h"
#include "test_plugin_probe.h"

namespace {

test_plugin_probe* g_probe = nullptr;

void note(const char* selector, const void* message) {
    if (g_probe == nullptr || g_probe->count >= test_plugin_probe::kMostCalls) return;
    const int n = g_probe->count++;
    std::strncpy(g_probe->selectors[n], selector, sizeof g_probe->selectors[n] - 1);
    g_probe->resource_files[n] = g_probe->current_resource_file ? g_probe->current_resource_file() : -1;
    // A filter's block: the header, then two words the host clears.
    uint8_t clear = 1;
    if (std::strcmp(selector, kSelectorTestFilterGo) == 0) {
        const auto* words = static_cast<void* const*>(message);
        clear = words[3] == nullptr && words[4] == nullptr;
    }
    g_probe->message_words_clear[n] = clear;
}

// Inverts the colours of the host's filter area: what a filter does with the basic suite.
int32_t invert_area(const void* message) {
    const auto* suite = static_cast<const basic_suite*>(static_cast<void* const*>(message)[2]);
    if (suite == nullptr || suite->version != kBasicSuiteVersion || suite->size < sizeof(basic_suite))
        return -1;
    suite_rect area{};
    // Without a document there is nothing to filter, which is no failure.
    if (const int32_t found = suite->get_target(nullptr, &area); found != 0)
        return found == kSuiteNoDocument ? 0 : found;
    const int32_t count = (area.bottom - area.top) * (area.right - area.left);
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    if (const int32_t read = suite->read_pixels(&area, pixels.data(), count); read != 0) return read;
    for (uint32_t& p : pixels)
        p = ~p & 0x00FFFFFFu;
    if (const int32_t stop = suite->progress(1, 2); stop != 0) return stop;
    return suite->write_pixels(&area, pixels.data(), count);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char* selector, void* message) {
    if (selector == nullptr || message == nullptr) return -1;
    if (std::strcmp(selector, kSelectorTestProbe) == 0) {
        g_probe = static_cast<test_probe_message*>(message)->probe;
        if (g_probe) g_probe->count = 0;
    }
    note(selector, message);
    if (const char* log = std::getenv("GESSARY_TEST_PLUGIN_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", selector);
            std::fclose(f);
        }
    }
    if (std::strcmp(selector, "AI Unload Plug-in") == 0) g_probe = nullptr;
    if (std::strcmp(selector, kSelectorTestFilterGo) == 0) return invert_area(message);
    return 0;
}
