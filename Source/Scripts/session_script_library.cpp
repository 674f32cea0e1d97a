/*
 * Sets up, feeds and closes the script streams of a networked session. One library, created
 * afresh, is shared by two sessions: play_peer_token appends acceptable tokens through the writer,
 * and the reader follows it from the bottom of the playback stack. A third session takes what this
 * user sends out and is not tied to the library. The streams are published only when all three
 * exist, and on closing the sessions end before the library they use.
 */
#include "Scripts/session_script_library.h"

#include <mutex>

#include "Base/byte_fields.h"
#include "Base/current_document.h"
#include "Network/network_critical_section.h"
#include "Network/network_script_streams.h"
#include "Network/session_folder.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

namespace {

// Null while no streams are open. library_session hands it to both the writer and the reader, so
// it must be set before they are made and closed after them.
script_library* session_library = nullptr;

script_session* new_record() {
    return reinterpret_cast<script_session*>(alloc_ptr_clear(sizeof(script_session)));
}

// Releases the memory alone; a session that has been set up on the library goes through
// dispose_session instead.
void free_record(script_session* session) {
    free_ptr(reinterpret_cast<Ptr>(session));
}

// A library session of the session library; writing or following the writer.
script_session* library_session(bool writing) {
    script_session* session = new_record();
    if (session == nullptr) return nullptr;
    session->kind = session_kind_library_script;
    session->chain_kind = writing ? chain_kind_script : -1;
    session->entry = -1;
    if (!setup_library_session(session, session_library)) {
        free_record(session);
        return nullptr;
    }
    if (writing) {
        session->flags = session_writing | session_first_chunk_pending | session_chunk_loaded;
        if (!start_library_script(session_library, session)) {
            // Cleared first, so that dispose_session does not meet a session marked as writing
            // whose script never started.
            session->flags &= ~session_writing;
            (void)dispose_session(session);
            return nullptr;
        }
    } else {
        session->flags = session_last_chunk | session_chunk_loaded;
    }
    return session;
}

// The outgoing stream: a session of the networked kind that hands every byte to the session's sender,
// never linked into the recorder list.
script_session* outgoing_session() {
    script_session* session = new_record();
    if (session == nullptr) return nullptr;
    session->kind = session_kind_network;
    session->chain_kind = chain_kind_script;
    session->flags = session_writing | session_first_chunk_pending | session_active_recorder;
    return session;
}

playback_node* network_node() {
    // The whole stack is searched, because the network node may lie under scripts this user is
    // playing.
    for (playback_node* node = playback_stack; node != nullptr; node = node->next)
        if (node->session == network_script_state.incoming) return node;
    return nullptr;
}

// Puts the incoming reader's playback under any script this user is playing, which ends first; the player
// never ends it, the session's close does.
bool push_network_playback() {
    if (playback_node* playing_node = network_node()) {
        // The tokens work on the document in front, as this user's own would.
        if (playing_node->document == nullptr) playing_node->document = current_canvas;
        return true;
    }
    auto* node = reinterpret_cast<playback_node*>(alloc_ptr_clear(sizeof(playback_node)));
    if (node == nullptr) return false;
    node->session = network_script_state.incoming;
    node->document = current_canvas;
    node->chain_kind = chain_kind_script;
    node->saved_forward = forward_to_network;
    // Walking the links rather than the nodes lets an empty stack take the same path: bottom then
    // still points at playback_stack itself, and the new node becomes the top.
    playback_node** bottom = &playback_stack;
    while (*bottom != nullptr)
        bottom = &(*bottom)->next;
    *bottom = node;
    return true;
}

// Takes the incoming reader's playback off the stack; true when it was there (the node owned the reader).
bool pop_network_playback() {
    for (playback_node** at = &playback_stack; *at != nullptr; at = &(*at)->next) {
        playback_node* node = *at;
        if (node->session != network_script_state.incoming) continue;
        *at = node->next;
        (void)dispose_session(node->session);
        free_ptr(reinterpret_cast<Ptr>(node));
        // Other scripts may still be on the stack, so playing ends only when this was the last
        // node.
        if (playback_stack == nullptr) playing = 0;
        return true;
    }
    return false;
}

} // namespace

bool open_session_script_streams() {
    close_session_script_streams();
    if (!network_file_folder.on) return false;
    Str255 name;
    set_pstring(name, kSessionScriptLibraryName);
    // Each session starts from an empty library: what another session left is no token of this one.
    if (create_script_library(network_file_folder.vRefNum, network_file_folder.dirID, name) != noErr)
        return false;
    session_library = open_script_library(name, network_file_folder.vRefNum, network_file_folder.dirID, 3);
    if (session_library == nullptr) return false;
    script_session* writer = library_session(true);
    // Each session is tried only if the one before it was made, so a null outgoing stands for a
    // failure at any of the three steps.
    script_session* reader = writer ? library_session(false) : nullptr;
    script_session* outgoing = reader ? outgoing_session() : nullptr;
    if (outgoing == nullptr) {
        if (reader) (void)dispose_session(reader);
        if (writer) (void)dispose_session(writer);
        close_script_library(session_library);
        session_library = nullptr;
        return false;
    }
    // The pointers are set under one lock, so code that takes the same lock sees all of them or
    // none.
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    attach_library_reader(reader, writer);
    live_library_recording = writer;
    network_script_state.incoming = reader;
    network_script_state.outgoing = outgoing;
    return true;
}

void close_session_script_streams() {
    script_session* reader = network_script_state.incoming;
    // The node is found by comparing with incoming, so this has to run before incoming is cleared.
    // When a node held the reader, popping it has disposed of the reader too, and a second
    // disposal here would act on a dead session.
    if (reader != nullptr && !pop_network_playback()) (void)dispose_session(reader);
    script_session* writer = live_library_recording;
    script_session* outgoing = network_script_state.outgoing;
    {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        network_script_state.incoming = nullptr;
        network_script_state.outgoing = nullptr;
    }
    if (writer != nullptr) (void)dispose_session(writer);
    // This session was never set up on the library, so freeing its record is enough.
    if (outgoing != nullptr) free_record(outgoing);
    if (session_library != nullptr) {
        close_script_library(session_library);
        session_library = nullptr;
    }
}

// Accepts exactly one whole token in the full header form: with opcode 5 and a length of 12, n
// must be 12, and 14 bytes are refused.
bool peer_token_acceptable(const uint8_t* bytes, int32_t n) {
    if (bytes == nullptr || n < kScriptTokenHeaderSize) return false;
    const uint16_t opcode = be_get16(bytes);
    const int32_t length = int32_t(be_get32(bytes + 4));
    // The range test comes first, so the registry is asked only about opcodes below the count.
    if (opcode >= kScriptOpcodeCount || script_opcode_entry_of(opcode) == nullptr) return false;
    if ((length & 1) || length < kScriptTokenHeaderSize || length >= kScriptTokenLengthLimit) return false;
    if (length != n) return false;
    return opcode != kPlaybackSessionOpcode;
}

bool play_peer_token(const uint8_t* bytes, int32_t n) {
    if (live_library_recording == nullptr || network_script_state.incoming == nullptr) return false;
    if (!peer_token_acceptable(bytes, n)) return false;
    {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        // The bytes are already in stream order and go in unchanged, without the conversion of
        // session_put_bytes.
        write_library_script(live_library_recording, bytes, n, true);
    }
    if (!push_network_playback()) return false;
    // Nothing is run here: the token waits in the library, and this marks playback as on once its
    // node is on the stack.
    playing = 1;
    return true;
}
