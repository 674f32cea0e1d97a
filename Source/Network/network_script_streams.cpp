#include "Network/network_script_streams.h"

#include <mutex>
#include <new>
#include <vector>

#include "Network/network_critical_section.h"
#include "Network/session_core.h"
#include "Network/session_messages.h"
#include "Network/session_notices.h"

network_session_state network_script_state{};

namespace {

// The token being gathered for the other users.
struct outgoing_token {
    std::vector<uint8_t> bytes;
    uint32_t length = 0;
    bool open = false;
};
outgoing_token outgoing;

void drop_outgoing() {
    outgoing.open = false;
    outgoing.bytes.clear();
}

} // namespace

void net_send_script_bytes(const void* data, int32_t n, int32_t token_length, bool header) {
    if (data == nullptr || n <= 0) return;
    if (header) {
        if (outgoing.open) session_notice_text("network last token not finished");
        drop_outgoing();
        // A token longer than a message holds, or shorter than its own header, no reader would take.
        if (token_length < n || token_length > kNetMessageLimit - kNetMessageHeaderSize) return;
        try {
            outgoing.bytes.reserve(size_t(token_length));
        } catch (const std::bad_alloc&) {
            session_notice_message(kSessionOutOfMemoryMessage);
            return;
        }
        outgoing.length = uint32_t(token_length);
        outgoing.open = true;
    } else if (!outgoing.open) {
        session_notice_text("network last token not started");
        return;
    }
    if (outgoing.bytes.size() + size_t(n) > outgoing.length) {
        // More than the header announced: the token is broken and goes nowhere.
        drop_outgoing();
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    outgoing.bytes.insert(outgoing.bytes.end(), bytes, bytes + n);
    if (outgoing.bytes.size() < outgoing.length) return;
    // Outside a session there is no one to send to.
    if (session_core* core = running_session()) {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        (void)core->link.endpoint().send_message(kScriptBytesMessage, outgoing.bytes.data(),
                                                 int32_t(outgoing.bytes.size()));
    }
    drop_outgoing();
}
