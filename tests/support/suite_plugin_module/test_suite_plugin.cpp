// The tests' own suite plug-in module: a filter that inverts the colours of the selected area through the
// host's suites when it runs, answers every selector with its result (0 for the others) and writes what it
// receives into the probe a test hands it (test_plugin_probe.h), and, for a test that runs the program as a
// process of its own, a line per selector to the file GESSARY_TEST_PLUGIN_LOG names when it is set. The host
// loads it from a plug-in folder with its resource file test_suite_plugin.r beside it.
//
// Copied beside test_layer_plugin.r it is a plug-in layer plug-in: chosen from its menu it makes a layer
// over the current layer (or an empty one) whose pixels are its original's colours crossed with a mask
// (its parameter block, the inverse at first: kTestLayerFirstMask); its options change the mask
// (kTestLayerMaskStep), noting the change and the layer's pixels for undo.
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

// The layer messages' fields after the header, as the host lays them out.
struct layer_rect {
    int16_t top, left, bottom, right;
};
struct render_message {
    void* header[3];
    void* layer;
    layer_rect* rect;
};

const plugin_layer_suite* layer_suite(const void* message) {
    const auto* suite = static_cast<const basic_suite*>(static_cast<void* const*>(message)[2]);
    if (suite == nullptr || suite->version < 2 || suite->size < sizeof(basic_suite)) return nullptr;
    return suite->plugin_layers;
}

uint32_t mask_of(const plugin_layer_suite* layers) {
    uint32_t mask = kTestLayerFirstMask;
    int32_t size = 0;
    layers->get_data(&mask, sizeof mask, &size);
    return mask;
}

// The layer's pixels of the rectangle from its original's and its mask.
int32_t render(const plugin_layer_suite* layers, suite_rect r) {
    const uint32_t mask = mask_of(layers);
    const int32_t count = (r.bottom - r.top) * (r.right - r.left);
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    if (const int32_t read = layers->read_layer(1, &r, pixels.data(), count); read != 0) return read;
    for (uint32_t& p : pixels)
        p = (p & 0xFF000000u) | ((p ^ mask) & 0x00FFFFFFu);
    return layers->write_layer(&r, pixels.data(), count);
}

int32_t whole_layer(const plugin_layer_suite* layers, suite_rect* r) {
    int32_t height = 0, width = 0;
    if (const int32_t size = layers->get_layer_size(&height, &width); size != 0) return size;
    *r = suite_rect{0, 0, height, width};
    return 0;
}

int32_t make_layer(const void* message) {
    const plugin_layer_suite* layers = layer_suite(message);
    if (layers == nullptr) return -1;
    const uint32_t mask = kTestLayerFirstMask;
    plugin_layer_spec spec{kLayerOriginalCurrentLayer, 0, &mask, sizeof mask};
    int32_t made = layers->make_layer(&spec);
    if (made == kSuiteCannotNow) {
        spec.original = kLayerOriginalEmpty;
        made = layers->make_layer(&spec);
    }
    if (made != 0) return made;
    suite_rect r{};
    if (const int32_t size = whole_layer(layers, &r); size != 0) return size;
    return render(layers, r);
}

int32_t change_options(const void* message) {
    const plugin_layer_suite* layers = layer_suite(message);
    if (layers == nullptr) return -1;
    suite_rect r{};
    if (const int32_t size = whole_layer(layers, &r); size != 0) return size;
    const uint32_t before = mask_of(layers);
    const uint32_t after = before ^ kTestLayerMaskStep;
    if (const int32_t saved = layers->save_layer_planes(kLayerPlaneImage, &r); saved != 0) return saved;
    if (const int32_t noted = layers->note_change(&before, sizeof before, nullptr, 0, &r, 0); noted != 0)
        return noted;
    if (const int32_t set = layers->set_data(&after, sizeof after); set != 0) return set;
    return render(layers, r);
}

int32_t render_asked(const void* message) {
    const plugin_layer_suite* layers = layer_suite(message);
    const layer_rect* asked = static_cast<const render_message*>(message)->rect;
    if (layers == nullptr || asked == nullptr) return -1;
    suite_rect r{asked->top, asked->left, asked->bottom, asked->right};
    suite_rect whole{};
    if (const int32_t size = whole_layer(layers, &whole); size != 0) return size;
    r.top = r.top > 0 ? r.top : 0;
    r.left = r.left > 0 ? r.left : 0;
    r.bottom = r.bottom < whole.bottom ? r.bottom : whole.bottom;
    r.right = r.right < whole.right ? r.right : whole.right;
    if (r.top >= r.bottom || r.left >= r.right) return 0;
    return render(layers, r);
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
    if (std::strcmp(selector, kSelectorTestLayerMenuHit) == 0) return make_layer(message);
    if (std::strcmp(selector, kSelectorTestLayerOptions) == 0) return change_options(message);
    if (std::strcmp(selector, kSelectorTestLayerRender) == 0) return render_asked(message);
    return 0;
}
