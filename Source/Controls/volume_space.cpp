#include "Controls/volume_space.h"

#include <limits>

int64_t get_volume_free_space(const FSSpec& spec) {
    VolumeInfo info{};
    if (get_volume_info(spec.vRefNum, &info) != noErr) return 0;
    if (info.free_bytes > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(info.free_bytes);
}
