#include "Network/session_core.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Network/network_critical_section.h"
#include "Network/network_session.h"
#include "Network/network_script_streams.h"
#include "Network/session_connect.h"
#include "Network/session_flags.h"
#include "Network/session_folder.h"
#include "Network/session_lights.h"
#include "Network/session_messages.h"
#include "Network/session_notices.h"

namespace {

std::unique_ptr<session_core> current;

// A main loop held up (a modal alert, a long effect) catches up this many ticks at most, so that the
// links are not judged silent for the time this copy itself stood still.
constexpr uint32_t kTickCatchUp = 60;

} // namespace

session_core* running_session() {
    return current.get();
}

session_core* begin_session_core(uint32_t ip, uint16_t port) {
    end_session_core();
    auto core = std::make_unique<session_core>();
    if (!core->link.open(ip, port)) return nullptr;
    current = std::move(core);
    // A new session knows nothing of its speed yet.
    session_speed = kDefaultSessionSpeed;
    return current.get();
}

void session_core_running(session_core& core) {
    {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        core.token.begin(core.link.endpoint().node());
        session_state = kSessionRunning;
        session_joined = core.link.endpoint().node() != 0;
        network_script_state.in_session = 1;
        refresh_session_lights(core.token.light());
    }
    reset_session_messages();
    // Without its folder the session still paints; the others' files and tokens have nowhere to go.
    if (open_network_file_folder() && session_scripts().open != nullptr) (void)session_scripts().open();
    if (!network_setup_values.user.empty()) (void)send_user_name(network_setup_values.user);
}

void end_session_core() {
    if (!current) return;
    current->link.stop_threads();
    if (session_scripts().close != nullptr) session_scripts().close();
    remove_session_script_library();
    close_network_file_folder();
    reset_session_messages();
    {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        current.reset();
    }
    session_state = kSessionIdle;
    session_joined = 0;
    network_script_state.in_session = 0;
    // No light is lit outside a session; the commands that need one go grey.
    refresh_session_lights(light_red);
}

void begin_session_leave(session_core& core, uint32_t now) {
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    if (core.leaving) return;
    core.leaving = true;
    core.leave_started = now;
    core.link.endpoint().leave_session();
}

bool session_leave_done(session_core& core, uint32_t now) {
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    return core.leaving &&
           (core.link.endpoint().all_acknowledged() || now - core.leave_started >= kLeaveTicks);
}

void pump_session_core(session_core& core, uint32_t now) {
    int silent = 0;
    std::vector<uint16_t> gone;
    {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        net_endpoint& endpoint = core.link.endpoint();
        // Frames on their way since the last pass make the ticks between busy ones.
        const bool busy = !endpoint.all_acknowledged();
        core.link.pump();
        uint32_t ticks = core.ticking ? now - core.last_tick : 0;
        core.ticking = true;
        core.last_tick = now;
        if (ticks > kTickCatchUp) ticks = kTickCatchUp;
        for (uint32_t i = 0; i < ticks; ++i)
            endpoint.tick();
        const uint64_t acknowledged = endpoint.acknowledged_bytes();
        (void)meter_session_speed(core.speed_meter, acknowledged - core.acknowledged_seen, busy ? ticks : 0,
                                  &session_speed);
        core.acknowledged_seen = acknowledged;
        const session_light before = core.token.light();
        net_message m;
        while (endpoint.take_message(&m))
            if (!core.token.take(m, endpoint) && core.messages.size() < kSessionMessageLimit)
                core.messages.push_back(std::move(m));
        for (uint16_t node : endpoint.take_departures()) {
            core.token.node_left(node, endpoint.ring());
            core.departed.push_back(node);
            gone.push_back(node);
            ++silent;
        }
        // A node that left otherwise takes its name and its hold on the token with it, unannounced.
        for (uint16_t node : endpoint.take_leavers()) {
            core.token.node_left(node, endpoint.ring());
            gone.push_back(node);
        }
        core.token.step(endpoint);
        if (core.token.light() != before) refresh_session_lights(core.token.light());
    }
    // A joiner's session runs once the host has listed it.
    if (session_state == kSessionJoining && core.link.endpoint().in_ring()) session_core_running(core);
    if (session_state == kSessionRunning) {
        size_t ring_size = 0;
        {
            std::lock_guard<std::recursive_mutex> hold(network_critical_section());
            ring_size = core.link.endpoint().ring().size();
        }
        if (ring_size > core.ring_size && !network_setup_values.user.empty())
            (void)send_user_name(network_setup_values.user);
        core.ring_size = ring_size;
    }
    for (uint16_t node : gone)
        forget_session_node(node);
    // Alerts wait for the user: shown with the section free, so that the receive thread and the timer
    // go on meanwhile.
    for (int i = 0; i < silent; ++i)
        session_notice_message(kSessionSilentMessage);
}
