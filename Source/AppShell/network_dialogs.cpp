/*
 * Runs two modal dialogs through one shared event loop and asks for a file through the open
 * dialog. Each network dialog is created, filled from the caller's structure and passed to the
 * loop with a callback that reads and checks the fields on OK; a false result from the callback
 * keeps the dialog up. The loop also closes the dialog, so fields must be read inside the callback
 * and not after the loop returns.
 */
#include "AppShell/network_dialogs.h"

#include <cstdlib>
#include <cstring>

#include "AppShell/file_dialogs.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kSetupDialog = 197;
constexpr int16_t kSetupSiteItem = 3, kSetupPortItem = 4, kSetupUserItem = 5;
constexpr int16_t kConnectDialog = 198;
constexpr int16_t kNetworkHostItem = 3, kConnectSiteItem = 5, kNetworkPasswordItem = 6;
constexpr int16_t kNetworkOkItem = 1, kNetworkCancelItem = 2;
constexpr int16_t kNetworkPortOutOfRange = 13; // a number outside the range allowed

// The site the connect dialog offers when none was kept: the 'STR ' resource "Network Site".
std::string default_network_site() {
    static const uint8_t kName[] = "\x0CNetwork Site";
    Handle h = get_named_resource(four_cc("STR "), kName);
    if (h == nullptr) return {};
    const int32_t size = get_handle_size(h);
    std::string site;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
    // The resource is a Pascal string: byte 0 holds the length, so a 12-character site needs a
    // handle of at least 13 bytes. A length that does not fit leaves the site empty instead of
    // reading past the end.
    if (size > 0 && bytes[0] < size) site.assign(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    release_resource(h);
    return site;
}

// Runs the shown dialog until OK is taken (and `accept` agrees) or Cancel; radio pairs from `first_radio`.
template <typename Accept> bool run_network_dialog(WindowPtr dialog, int16_t first_radio, Accept accept) {
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr);
        // Leaves accepted false, so a dialog that ends without a button counts as cancelled but is
        // still closed below.
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        // With first_radio 3, item 3 chooses index 0 and item 4 index 1; a first_radio of 0 means
        // the dialog has no pair.
        if (first_radio > 0 && (item == first_radio || item == first_radio + 1))
            choose_dialog_radio(dialog, first_radio, 2, int16_t(item - first_radio));
        else if (item == kNetworkCancelItem)
            done = true;
        else if (item == kNetworkOkItem && accept())
            accepted = done = true;
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    return accepted;
}

WindowPtr open_network_dialog(int16_t id) {
    WindowPtr dialog = open_centered_dialog(id, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) report_error(message_out_of_memory);
    return dialog;
}

} // namespace

bool run_network_setup_dialog(network_settings* settings) {
    WindowPtr dialog = open_network_dialog(kSetupDialog);
    if (dialog == nullptr) return false;
    set_dialog_item_string(dialog, kSetupSiteItem, settings->site);
    set_dialog_item_number(dialog, kSetupPortItem, settings->port);
    set_dialog_item_string(dialog, kSetupUserItem, settings->user);
    select_dialog_field(dialog, kSetupSiteItem);
    // OK fills this copy, and the caller's settings are replaced only once the whole dialog has
    // been accepted.
    network_settings read = *settings;
    const bool accepted = run_network_dialog(dialog, 0, [&] {
        const std::string port = dialog_item_string(dialog, kSetupPortItem);
        char* end = nullptr;
        const unsigned long value = std::strtoul(port.c_str(), &end, 10);
        // strtoul stops at the first character it cannot use, so "80x" leaves end on the x and is
        // refused, as are 0 and 65536. Empty text has its own test because end then already stands
        // on the terminator.
        if (port.empty() || *end != '\0' || value == 0 || value > 65535) {
            report_error(kNetworkPortOutOfRange);
            select_dialog_field(dialog, kSetupPortItem);
            return false;
        }
        read.site = dialog_item_string(dialog, kSetupSiteItem);
        read.port = uint16_t(value);
        read.user = dialog_item_string(dialog, kSetupUserItem);
        return true;
    });
    if (accepted) *settings = read;
    return accepted;
}

bool run_network_connect_dialog(network_choice* choice) {
    WindowPtr dialog = open_network_dialog(kConnectDialog);
    if (dialog == nullptr) return false;
    // Index 0 is the host button, item 3; index 1 is the button after it, item 4.
    choose_dialog_radio(dialog, kNetworkHostItem, 2, choice->host ? 0 : 1);
    set_dialog_item_string(dialog, kConnectSiteItem,
                           choice->site.empty() ? default_network_site() : choice->site);
    set_dialog_item_secret(dialog, kNetworkPasswordItem, true);
    select_dialog_field(dialog, kNetworkPasswordItem);
    return run_network_dialog(dialog, kNetworkHostItem, [&] {
        choice->host = dialog_item_checked(dialog, kNetworkHostItem);
        choice->site = dialog_item_string(dialog, kConnectSiteItem);
        choice->password = dialog_item_string(dialog, kNetworkPasswordItem);
        // Without a password there is no key: the field is asked for again.
        if (choice->password.empty()) {
            select_dialog_field(dialog, kNetworkPasswordItem);
            return false;
        }
        return true;
    });
}

bool choose_file_to_send(std::string* path) {
    Str255 prompt;
    get_indexed_pstring(prompt, 1, kSendFilePrompt);
    FSSpec spec{};
    // A cancelled choice returns here with the caller's path unchanged.
    if (!ask_open_file(&spec, nullptr, prompt, 0, nullptr, nullptr, nullptr, nullptr)) return false;
    return fsspec_to_path(spec, *path);
}
