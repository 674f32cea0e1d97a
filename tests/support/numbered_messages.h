#pragma once
// Which message of string list 1 a piece of code shows: a resource file of the test's own holds the list
// with every entry reading "message <n>" and the alert templates, so the alert the code shows names its
// message. Alerts are shown (not silenced) only while the code runs.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/alert_templates.h"

namespace numbered_messages {

constexpr int kNoSingleMessage = -1;

// The message run shows, 0 when it shows none, kNoSingleMessage when it shows more than one or an alert
// that is no message of the list. The resource file is made as `strings_path` (replaced when present)
// and closed again; alerts are silenced again afterwards. With a tail, every entry ends with it (" ^1"
// shows parameter text 1 as the message was given it) and the whole text shown goes to *shown_text.
inline int shown_by(const std::string& strings_path, const std::function<void()>& run,
                    const std::string& tail = "", std::string* shown_text = nullptr) {
    const int16_t saved = get_current_resource_file();
    std::filesystem::remove(strings_path);
    if (create_resource_file_path(strings_path, four_cc("rsrc"), four_cc("RUVI")) != noErr) return kNoSingleMessage;
    const int16_t ref = open_resource_file_path(strings_path, fsRdWrPerm);
    if (ref == -1) return kNoSingleMessage;
    std::vector<uint8_t> list{0, 0};
    constexpr int kItems = 700;
    list[0] = kItems >> 8;
    list[1] = kItems & 0xFF;
    for (int n = 1; n <= kItems; ++n) {
        const std::string text = "message " + std::to_string(n) + tail;
        list.push_back(static_cast<uint8_t>(text.size()));
        list.insert(list.end(), text.begin(), text.end());
    }
    Handle h = NewHandle(static_cast<int32_t>(list.size()));
    std::memcpy(*h, list.data(), list.size());
    AddResource(h, four_cc("STR#"), kMessageList, nullptr);
    alert_templates::add_to_current_file({6});

    const int before = layer_alerts_shown(nullptr);
    set_alerts_silenced(false);
    run();
    set_alerts_silenced(true);
    layer_alert_record last{};
    const int shown = layer_alerts_shown(&last) - before;
    close_resource_file(ref);
    set_current_resource_file(saved);
    if (shown_text && shown == 1) *shown_text = last.text;
    if (shown == 0) return 0;
    if (shown != 1 || std::strncmp(last.text, "message ", 8) != 0) return kNoSingleMessage;
    return std::atoi(last.text + 8);
}

} // namespace numbered_messages
