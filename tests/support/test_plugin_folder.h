#pragma once
// The tests' own suite plug-in module (built beside the tests, GESSARY_TEST_PLUGIN_DIR) put into a plug-in
// folder of a test's: the module and its resource file as plain files that only their owner may write, as
// the host takes them.
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace test_plugin_folder {

inline std::string built_module() {
    return std::string(GESSARY_TEST_PLUGIN_DIR) + "/TestPlugIn.so";
}
inline std::string built_resources() {
    return std::string(GESSARY_TEST_PLUGIN_DIR) + "/TestPlugIn.rsr";
}

// The resource file that makes a copy of the module a plug-in layer plug-in ("TestLayerPlugIn").
inline std::string built_layer_resources() {
    return std::string(GESSARY_TEST_PLUGIN_DIR) + "/TestLayerPlugIn.rsr";
}

// Copies the file to that path with that mode; false when it cannot.
inline bool copy_with_mode(const std::string& from, const std::string& to, mode_t mode) {
    std::error_code error;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error))
        return false;
    return ::chmod(to.c_str(), mode) == 0;
}

// The module and its resource file, as the build made them, in the folder.
inline bool install(const std::string& folder) {
    return copy_with_mode(built_module(), folder + "/TestPlugIn.so", 0755) &&
           copy_with_mode(built_resources(), folder + "/TestPlugIn.rsr", 0644);
}

// The module's copy and the resource file of the plug-in layer plug-in in the folder.
inline bool install_layer_plugin(const std::string& folder) {
    return copy_with_mode(built_module(), folder + "/TestLayerPlugIn.so", 0755) &&
           copy_with_mode(built_layer_resources(), folder + "/TestLayerPlugIn.rsr", 0644);
}

} // namespace test_plugin_folder
