/*
 * Moves the interface metrics between one shared record in memory and a 20-byte resource. The
 * record is a function-local static that starts with the struct's built-in values, so a caller
 * holding the reference sees a later load at once. Loading and saving both make the given file
 * current for their resource calls and then put the former one back.
 */
#include "Palettes/interface_metrics.h"

#include <cstring>
#include <string>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr uint32_t kMetricsType = 0x5033494E; // 'P3IN'
constexpr int16_t kMetricsId = 0;

// Copying field by field fixes the resource layout whatever padding the struct has: six 2-byte
// values at offsets 0 to 10, then two 4-byte values at 12 and 16. write_fields must keep the same
// offsets.
void read_fields(const uint8_t* p, interface_metrics* m) {
    std::memcpy(&m->knob_shadow_dh, p + 0, 2);
    std::memcpy(&m->knob_shadow_dv, p + 2, 2);
    std::memcpy(&m->shadow_width, p + 4, 2);
    std::memcpy(&m->kept_a, p + 6, 2);
    std::memcpy(&m->kept_b, p + 8, 2);
    std::memcpy(&m->kept_c, p + 10, 2);
    std::memcpy(&m->kept_color, p + 12, 4);
    std::memcpy(&m->outside_picture_color, p + 16, 4);
}

void write_fields(const interface_metrics& m, uint8_t* p) {
    std::memcpy(p + 0, &m.knob_shadow_dh, 2);
    std::memcpy(p + 2, &m.knob_shadow_dv, 2);
    std::memcpy(p + 4, &m.shadow_width, 2);
    std::memcpy(p + 6, &m.kept_a, 2);
    std::memcpy(p + 8, &m.kept_b, 2);
    std::memcpy(p + 10, &m.kept_c, 2);
    std::memcpy(p + 12, &m.kept_color, 4);
    std::memcpy(p + 16, &m.outside_picture_color, 4);
}

} // namespace

interface_metrics& current_interface_metrics() {
    static interface_metrics metrics;
    return metrics;
}

void load_interface_metrics(int16_t file) {
    std::string path;
    if (!get_resource_file_path(file, path)) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    if (Handle h = get_current_file_resource(kMetricsType, kMetricsId)) {
        if (get_handle_size(h) >= kInterfaceMetricsBytes)
            read_fields(reinterpret_cast<const uint8_t*>(*h), &current_interface_metrics());
        release_resource(h);
    }
    if (saved != -1) set_current_resource_file(saved);
}

void save_interface_metrics(int16_t file) {
    std::string path;
    if (!get_resource_file_path(file, path)) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    Handle h = get_current_file_resource(kMetricsType, kMetricsId);
    if (h && get_handle_size(h) == kInterfaceMetricsBytes) {
        mark_resource_changed(h);
    } else {
        if (h) delete_resource(h);
        h = NewHandle(kInterfaceMetricsBytes);
        if (h) {
            AddResource(h, kMetricsType, kMetricsId, nullptr);
            if (get_resource_error() != noErr) {
                // A block that could not be added still belongs to this function; the null then
                // skips the writing below.
                free_handle(h);
                h = nullptr;
            }
        }
    }
    if (h) {
        write_fields(current_interface_metrics(), reinterpret_cast<uint8_t*>(*h));
        write_resource(h);
        update_resource_file(file);
        // Detaching comes after the write and takes the block back from the resource file, so that
        // freeing it leaves no resource entry pointing at released memory.
        detach_resource(h);
        free_handle(h);
    }
    if (saved != -1) set_current_resource_file(saved);
}
