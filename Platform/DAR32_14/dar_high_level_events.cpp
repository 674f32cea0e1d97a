/*
 * Keeps the program's event handlers in one list in order of installation and offers them the
 * events the layer sends. send_layer_event wraps the caller's class, kind and parameter array in a
 * dar_event on its own stack, then asks the handlers from newest to oldest until one gives an
 * answer other than eventNotHandledErr. Inside its procedure a handler reads the event through the
 * get_event calls. Since the event and its parameters are borrowed, an EventRef must not be kept
 * after the handler returns.
 */
#include "Platform/DAR32_14/dar_high_level_events.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

struct dar_event {
    uint32_t event_class = 0;
    uint32_t event_kind = 0;
    const layer_event_parameter* params = nullptr;
    uint32_t param_count = 0;
};

// The address of this record is the EventHandlerRef the program holds, so each record is allocated
// separately and stays put when the list grows.
struct dar_event_handler {
    EventHandlerProcPtr proc = nullptr;
    std::vector<EventTypeSpec> types;
    void* user_data = nullptr;
};

namespace {

// Only the address counts, as the identity of the application's target; the value is never read.
int application_target = 0;

// Allocated once and never freed, so the list is still usable by code that runs while static
// objects are destroyed.
std::vector<std::unique_ptr<dar_event_handler>>& handlers() {
    static auto* list = new std::vector<std::unique_ptr<dar_event_handler>>;
    return *list;
}

// Class and kind must both match the same entry. A handler installed with no types therefore takes
// no events.
bool takes(const dar_event_handler& h, uint32_t event_class, uint32_t event_kind) {
    return std::any_of(h.types.begin(), h.types.end(), [&](const EventTypeSpec& t) {
        return t.event_class == event_class && t.event_kind == event_kind;
    });
}

} // namespace

EventTargetRef get_application_event_target() {
    return &application_target;
}

OSStatus install_event_handler(EventTargetRef target, EventHandlerProcPtr handler, uint32_t type_count,
                               const EventTypeSpec* types, void* user_data, EventHandlerRef* out) {
    // Cleared before the checks, so a failed installation leaves a null reference and not an old
    // one.
    if (out) *out = nullptr;
    if (target != &application_target || !handler || (type_count && !types)) return eventInternalErr;
    auto h = std::make_unique<dar_event_handler>();
    h->proc = handler;
    h->types.assign(types, types + type_count);
    h->user_data = user_data;
    if (out) *out = h.get();
    handlers().push_back(std::move(h));
    return 0;
}

OSStatus remove_event_handler(EventHandlerRef handler) {
    auto& list = handlers();
    // The reference is only compared by address, never read through, so null or an already removed
    // handler ends in eventInternalErr.
    auto it = std::find_if(list.begin(), list.end(), [handler](const auto& h) { return h.get() == handler; });
    if (it == list.end()) return eventInternalErr;
    list.erase(it);
    return 0;
}

void remove_all_event_handlers() {
    handlers().clear();
}

uint32_t get_event_class(EventRef event) {
    return event ? event->event_class : 0;
}

uint32_t get_event_kind(EventRef event) {
    return event ? event->event_kind : 0;
}

// The first parameter with the name decides: if its type differs from the desired one, the search
// stops there. actual_size is the full size even when less was copied; an 8-byte parameter read
// into a 4-byte buffer copies 4 bytes and reports 8. With data null the call just asks for type
// and size.
OSStatus get_event_parameter(EventRef event, OSType name, OSType desired_type, OSType* actual_type,
                             uint32_t buffer_size, uint32_t* actual_size, void* data) {
    if (!event) return eventInternalErr;
    for (uint32_t i = 0; i < event->param_count; ++i) {
        const layer_event_parameter& p = event->params[i];
        if (p.name != name) continue;
        if (desired_type && desired_type != p.type) return eventParameterNotFoundErr;
        if (actual_type) *actual_type = p.type;
        if (actual_size) *actual_size = p.size;
        if (data && p.data) std::memcpy(data, p.data, std::min(buffer_size, p.size));
        return 0;
    }
    return eventParameterNotFoundErr;
}

OSStatus send_layer_event(uint32_t event_class, uint32_t event_kind, const layer_event_parameter* params,
                          uint32_t param_count) {
    dar_event event{event_class, event_kind, params, param_count};
    // A handler may install or remove handlers: walk a copy, asking only those still installed.
    std::vector<dar_event_handler*> order;
    for (const auto& h : handlers())
        order.push_back(h.get());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto& list = handlers();
        // This must come before the handler is read: a removed one is already freed, and its
        // pointer may only be compared. A handler installed during the send is not in the copy, so
        // it first sees the next event.
        const bool live =
            std::any_of(list.begin(), list.end(), [p = *it](const auto& h) { return h.get() == p; });
        if (!live || !takes(**it, event_class, event_kind)) continue;
        // The handler may remove itself here, because its record is not touched again after the
        // call. Its first argument is always null.
        const OSStatus result = (*it)->proc(nullptr, &event, (*it)->user_data);
        if (result != eventNotHandledErr) return result;
    }
    return eventNotHandledErr;
}
