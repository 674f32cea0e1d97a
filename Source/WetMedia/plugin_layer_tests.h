#pragma once
// What the plug-in layer and plug-in brush commands ask before they run.
#include <cstdint>

struct plugin_layer_test_results {
    int16_t plugin_index;   // the current plug-in layer's plug-in among the loaded plug-ins, -1 when absent
    bool plugin_loaded;     // that plug-in's module is loaded
    bool plugin_flag_0;     // that plug-in's flag bit 0
    uint8_t watercolour_state; // the state byte of the current watercolour layer
};

// The watercolour layer's state is not kept yet: state 0.
plugin_layer_test_results plugin_layer_tests();
