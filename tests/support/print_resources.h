#pragma once
// The print resources file the separation tables are loaded from, for a test: the shipped file or one of
// the test's own, opened read-only as the program opens its contents item, with the program's byte-order
// conversion of resources. The shell's own hooks and no conversion come back at the end of the scope.
#include <string>

#include "AppShell/resource_byte_order.h"
#include "AppShell/shell_hooks.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace print_resources {

inline std::string shipped_path() {
    return std::string(GESSARY_BUILD_DIR) + "/Support/Print Resources.rsr";
}

class scope {
  public:
    explicit scope(const std::string& path) {
        file_path() = path;
        set_resource_converter(swap_resource_by_type, resource_type_table);
        set_separation_resource_hooks({.open_print_resources = open,
                                       .close_print_resources = close,
                                       .report_error = [](int16_t message) { report_error(message); }});
    }
    ~scope() {
        free_color_tables();
        install_shell_hooks();
        set_resource_converter(nullptr, nullptr);
    }
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;

    // How often the loader opened the file.
    static int& opened() {
        static int n = 0;
        return n;
    }

  private:
    static std::string& file_path() {
        static std::string p;
        return p;
    }
    static int16_t& ref() {
        static int16_t r = -1;
        return r;
    }
    static int16_t open() {
        ++opened();
        ref() = open_resource_file_path(file_path(), fsRdPerm);
        return ref();
    }
    static void close() {
        if (ref() != -1) close_resource_file(ref());
        ref() = -1;
    }
};

} // namespace print_resources
