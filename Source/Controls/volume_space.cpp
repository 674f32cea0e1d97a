#include "Controls/volume_space.h"

#include <limits>
#include <string>

#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Tollix/tollix_volume.h"

namespace {

constexpr uint32_t kVolumeNameOption = 0x4000;

// The mount point of the volume, read with the layer's volume-name option set for the call.
bool volume_root(int16_t volume, std::string& root) {
    const uint32_t before = set_platform_flags(0, 0, kVolumeNameOption, kVolumeNameOption);
    VolumeInfo info{};
    const OSErr err = get_volume_info(volume, &info);
    set_platform_flags(0, 0, kVolumeNameOption, before & kVolumeNameOption);
    if (err != noErr) return false;
    root = info.root;
    return true;
}

int64_t clamped(uint64_t bytes) {
    constexpr uint64_t most = uint64_t(std::numeric_limits<int64_t>::max());
    return bytes > most ? int64_t(most) : int64_t(bytes);
}

} // namespace

int64_t get_volume_size(int16_t volume) {
    std::string root;
    if (!volume_root(volume, root)) return 0;
    TQXVolume v(root.c_str());
    return v.IsValid() ? clamped(v.GetSize()) : 0;
}

int64_t get_volume_free_space(int16_t volume) {
    std::string root;
    if (!volume_root(volume, root)) return 0;
    TQXVolume v(root.c_str());
    return v.IsValid() ? clamped(v.GetFreeSpace()) : 0;
}

bool is_volume_locked(int16_t volume) {
    // The layer reports the attributes' locked bit as read_only.
    VolumeInfo info{};
    return get_volume_info(volume, &info) == noErr && info.read_only;
}
