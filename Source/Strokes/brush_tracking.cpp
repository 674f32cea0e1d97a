/*
 * Keeps the four live tracking values, moves them to and from a resource file, and derives new
 * ones from a sample stroke. Loading puts the defaults in first and then the stored record over
 * them; setting takes the values, rebuilds the pressure table and saves. Measuring works only on
 * the packets and the settings passed in, so its result takes effect only once it is given to
 * set_tracking_settings.
 */
#include "Strokes/brush_tracking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/fixed_math.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/stroke_startup.h"
#include "Strokes/tablet_input.h"

int32_t velocity_scale = kDefaultTracking.velocity_scale;
int32_t velocity_power = kDefaultTracking.velocity_power;
int32_t pressure_scale = kDefaultTracking.pressure_scale;
int32_t pressure_power = kDefaultTracking.pressure_power;

namespace {

constexpr ResType kTrackingType = 0x42545354; // 'BTST'
// Four values of 4 bytes each.
constexpr int32_t kTrackingSize = 16;

// The sliders' ranges.
constexpr int32_t kVelocityScaleMin = 0x199A, kVelocityScaleMax = 100 << 16;
constexpr int32_t kPowerMin = -(4 << 16), kPowerMax = 4 << 16;
constexpr int32_t kPressureScaleMin = 0x28F, kPressureScaleMax = 0x10000;

// Gives -1 when there is no initialised contents manager; saving then does nothing and loading
// leaves the defaults.
int16_t preferences_file() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents != nullptr && contents->IsInitialised() ? contents->prefsFile.GetRefNum() : -1;
}

void take(const tracking_settings& s) {
    velocity_scale = s.velocity_scale;
    velocity_power = s.velocity_power;
    pressure_scale = s.pressure_scale;
    pressure_power = s.pressure_power;
}

// Adding a half before truncating rounds positive values to the nearest step: 0.34375 gives 22528,
// which is 0x5800.
int32_t fixed_of(double v) {
    return static_cast<int32_t>(std::trunc(v * 65536.0 + 0.5));
}

// A top value and an average: the scale is the top, the power takes the average to half.
void propose(double top, double average, int32_t scale_min, int32_t scale_max, int32_t* scale,
             int32_t* power) {
    // An average equal to the top would make the logarithm below 0 and divide by it. Otherwise the
    // power p solves (average / top)^p = 0.5: top 20 and average 10 give scale 20.0 and power 1.0,
    // while average 5 gives power 0.5.
    if (average == top || top <= 0.0) return;
    *scale = std::clamp(fixed_of(top), scale_min, scale_max);
    const double p = std::log(0.5) / std::log(average / top);
    // p is clamped before the conversion, since an average close to the top gives a huge power: a
    // ratio of 0.99 gives about 69, held to 4.0. A p that is not finite leaves the power alone,
    // though the scale has already been set.
    if (std::isfinite(p)) *power = std::clamp(fixed_of(std::clamp(p, -4.0, 4.0)), kPowerMin, kPowerMax);
}

} // namespace

void get_tracking_settings(tracking_settings* out) {
    if (out == nullptr) return;
    *out = tracking_settings{velocity_scale, velocity_power, pressure_scale, pressure_power};
}

// The globals must be set first, because the save writes them and not the argument.
void set_tracking_settings(const tracking_settings* settings) {
    if (settings == nullptr) return;
    take(*settings);
    build_pressure_table(1);
    save_tracking_settings();
}

// Makes the given file current for the work and puts the previous one back at the end. The old
// resource is deleted only once the new handle exists, so a failed allocation leaves the stored
// record in place.
void save_tracking_settings_to(int16_t file) {
    if (file < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    Handle old = get_current_file_resource(kTrackingType, 0);
    Handle h = NewHandleClear(kTrackingSize);
    if (h != nullptr) {
        // In memory order: the resource layer turns the four values big-endian as it writes them.
        const int32_t values[4] = {velocity_scale, velocity_power, pressure_scale, pressure_power};
        std::memcpy(*h, values, sizeof values);
        if (old != nullptr) delete_resource(old);
        AddResource(h, kTrackingType, 0, nullptr);
        if (get_resource_error() == noErr) {
            // Once added, the handle belongs to the resource map: it has to be written while still
            // attached, then detached before it can be freed here. After a failed add it is still
            // ours and is simply freed.
            write_resource(h);
            detach_resource(h);
            free_handle(h);
            update_resource_file(file);
        } else {
            free_handle(h);
        }
    } else if (old != nullptr) {
        release_resource(old);
    }
    if (saved != -1) set_current_resource_file(saved);
}

// The defaults go in first, so each way out without a usable record leaves them. Only the four
// values change here; the pressure table is not rebuilt.
void load_tracking_settings_from(int16_t file) {
    take(kDefaultTracking);
    if (file < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    if (Handle h = get_current_file_resource(kTrackingType, 0)) {
        // Only a whole record is taken; a short one leaves the defaults.
        if (get_handle_size(h) >= kTrackingSize) {
            int32_t values[4];
            std::memcpy(values, *h, sizeof values);
            take(tracking_settings{values[0], values[1], values[2], values[3]});
        }
        release_resource(h);
    }
    if (saved != -1) set_current_resource_file(saved);
}

void save_tracking_settings() {
    save_tracking_settings_to(preferences_file());
}

void load_tracking_settings() {
    load_tracking_settings_from(preferences_file());
}

// Each counted packet is measured against the previous one, so the first serves only as a starting
// point and its pressure is not counted.
bool measure_tracking_sample(const tracking_sample* samples, int32_t count, tracking_settings* settings) {
    if (samples == nullptr || settings == nullptr || count <= 0) return false;
    double speed_sum = 0, pressure_sum = 0, top_speed = -1.0, top_pressure = -1.0;
    int32_t counted = 0;
    const tracking_sample* previous = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const tracking_sample& s = samples[i];
        if (previous == nullptr) {
            previous = &s;
            continue;
        }
        // A packet in the same tick is passed over without becoming the previous one, which avoids
        // dividing by 0 and lets the next distance span the whole move.
        if (s.time == previous->time) continue;
        const int32_t dt = s.time - previous->time;
        // When time runs backwards, measuring starts afresh from this packet.
        if (dt < 0) {
            previous = &s;
            continue;
        }
        // Distance per tick: a distance of 30.0 over 2 ticks gives 15.0.
        const double speed = fast_distance(s.x - previous->x, s.y - previous->y) / 65536.0 / dt;
        const double pressure = s.pressure / 65536.0;
        speed_sum += speed;
        pressure_sum += pressure;
        top_speed = std::max(top_speed, speed);
        top_pressure = std::max(top_pressure, pressure);
        ++counted;
        previous = &s;
    }
    // Guards the divisions below; the settings are still untouched here.
    if (counted == 0) return false;
    propose(top_speed, speed_sum / counted, kVelocityScaleMin, kVelocityScaleMax, &settings->velocity_scale,
            &settings->velocity_power);
    propose(top_pressure, pressure_sum / counted, kPressureScaleMin, kPressureScaleMax,
            &settings->pressure_scale, &settings->pressure_power);
    return true;
}
