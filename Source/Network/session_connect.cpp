/*
 * Packs and unpacks the saved settings, and starts a session as host or as joiner. Both starts
 * make the core first, then set its endpoint going, and start the threads last; when a step after
 * the core fails, the core is ended again. A host is running at once, while a joiner stays in
 * kSessionJoining until pump_session_core finds its endpoint in the ring.
 */
#include "Network/session_connect.h"

#include <sodium.h>

#include <cstring>

#include "Network/session_core.h"
#include "Network/session_flags.h"

network_settings network_setup_values;

namespace {

constexpr size_t kSettingsTextLimit = 255;
constexpr uint8_t kSettingsVersion = 1;

void put_text(std::string& out, const std::string& text) {
    // The length goes into one byte, so longer text is cut to 255 bytes.
    const std::string cut = text.substr(0, kSettingsTextLimit);
    out.push_back(char(uint8_t(cut.size())));
    out += cut;
}

bool get_text(const uint8_t* bytes, size_t n, size_t* at, std::string* text) {
    // The length byte is read only once *at is known to be inside. At 4, a text of 3 bytes needs n
    // to be at least 8.
    if (*at >= n || *at + 1 + bytes[*at] > n) return false;
    text->assign(reinterpret_cast<const char*>(bytes + *at + 1), bytes[*at]);
    *at += 1 + bytes[*at];
    return true;
}

bool start_threads(session_core& core, bool threads) {
    if (!threads || core.link.start_threads()) return true;
    end_session_core();
    return false;
}

} // namespace

std::string network_settings_bytes(const network_settings& settings) {
    // The port is the one field the resource layer converts: in memory it is in host order.
    std::string out(4, '\0');
    out[0] = char(kSettingsVersion);
    std::memcpy(out.data() + 2, &settings.port, 2);
    put_text(out, settings.site);
    put_text(out, settings.user);
    return out;
}

bool read_network_settings(const uint8_t* bytes, size_t n, network_settings* settings) {
    if (bytes == nullptr || n < 4 || bytes[0] != kSettingsVersion) return false;
    // Filled apart from the caller's settings, which a failure half way must not touch.
    network_settings read;
    std::memcpy(&read.port, bytes + 2, 2);
    size_t at = 4;
    // Port 0 is refused, and the two texts must use up the bytes exactly.
    if (read.port == 0 || !get_text(bytes, n, &at, &read.site) || !get_text(bytes, n, &at, &read.user) ||
        at != n)
        return false;
    *settings = std::move(read);
    return true;
}

bool host_network_session(uint32_t ip, uint16_t port, const char* password, bool threads) {
    if (password == nullptr || sodium_init() < 0) return false;
    session_core* core = begin_session_core(ip, port);
    if (core == nullptr) return false;
    // randombytes_uniform stays below UINT32_MAX, so adding 1 gives a number that is never 0 and
    // cannot wrap.
    if (!core->link.endpoint().host_session(randombytes_uniform(UINT32_MAX) + 1, password)) {
        end_session_core();
        return false;
    }
    session_core_running(*core);
    return start_threads(*core, threads);
}

bool join_network_session(uint32_t ip, uint16_t port, const net_address& host, const char* password,
                          bool threads) {
    if (password == nullptr || sodium_init() < 0) return false;
    session_core* core = begin_session_core(ip, port);
    if (core == nullptr) return false;
    core->link.endpoint().join_session(host, password);
    // Set after begin_session_core, which puts the state back to idle when it ends an earlier
    // session.
    session_state = kSessionJoining;
    return start_threads(*core, threads);
}

void drop_network_session() {
    end_session_core();
}
