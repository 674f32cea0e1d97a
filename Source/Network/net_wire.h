#pragma once
// The session's datagrams as they travel. Every datagram starts with a clear 18-byte header, big-endian:
// 'RUVI', the session id (32 bits), the sender's node (16 bits), the sequence number of a reliable frame
// (32 bits, 0 for none) and the highest sequence received in order from the addressee (32 bits). Two
// clear datagrams open a join (a hello and its challenge); every other one is sealed: a 24-byte random
// nonce, then the frame sealed with the session key (XChaCha20-Poly1305, the clear header as its
// additional data): the receiver's node (8 bits), the frame kind (8 bits), the sender's datagram counter
// to this receiver (64 bits, for the replay window) and the frame's body.
#include <cstdint>

constexpr int32_t kDatagramLimit = 512;
constexpr uint32_t kDatagramMagic = 0x52555649; // 'RUVI'
constexpr int32_t kDatagramHeaderSize = 18;
constexpr int32_t kNonceSize = 24;
constexpr int32_t kSealTagSize = 16;
constexpr int32_t kFrameHeaderSize = 10;
// The most body bytes one sealed datagram holds.
constexpr int32_t kFrameBodyLimit =
    kDatagramLimit - kDatagramHeaderSize - kNonceSize - kSealTagSize - kFrameHeaderSize;

constexpr int32_t kChallengeNonceSize = 32;
constexpr int32_t kSaltSize = 16;
constexpr int32_t kSessionKeySize = 32;
// A hello is padded so that the challenge it earns is never larger than it was: an address that has
// not proven the password gets fewer bytes back than it sent.
constexpr int32_t kHelloSize = 128;
constexpr int32_t kChallengeSize = kDatagramHeaderSize + kSaltSize + 2 * kChallengeNonceSize;
static_assert(kChallengeSize <= kHelloSize);

// Nodes 0 (the host) to 15; the senders of the join's datagrams are outside that range.
constexpr int kMaxNodes = 16;
constexpr uint16_t kSenderHello = 0xFFF0;
constexpr uint16_t kSenderChallenge = 0xFFF1;
constexpr uint16_t kSenderJoining = 0xFFF2;

enum frame_kind : uint8_t {
    frame_join = 1,        // Nc, Ns: the joiner proves the password over both challenges
    frame_welcome = 2,     // Nc, Ns, the ring: the host proves it back and lists the joiner
    frame_piece_first = 3, // the message's whole length (32 bits), then its first bytes
    frame_piece_next = 4,  // further bytes of the message in progress
    frame_ack = 5,         // nothing: carries the acknowledgement and shows the sender is alive
    frame_leave = 6,       // the sender leaves the session
};

struct datagram_header {
    uint32_t session = 0;
    uint16_t sender = 0;
    uint32_t sequence = 0;
    uint32_t ack = 0;
};

struct session_key {
    uint8_t bytes[kSessionKeySize];
};

struct sealed_frame {
    uint8_t receiver = 0;
    uint8_t kind = 0;
    uint64_t counter = 0;
    const uint8_t* body = nullptr;
    int32_t body_size = 0;
};

// False unless the bytes hold at least a header with the magic, within a datagram's size.
bool read_datagram_header(const uint8_t* bytes, int32_t n, datagram_header* header);
void write_datagram_header(uint8_t* out, const datagram_header& header);

// The session key from the typed password and the session's salt; false when the library cannot run.
bool derive_session_key(const char* password, const uint8_t* salt, session_key* key);
// Random bytes from the system's source.
void fill_random(uint8_t* out, int32_t n);

// Seals a frame into `out` (kDatagramLimit bytes); the datagram's length, 0 when the body is too long.
int32_t seal_datagram(const session_key& key, const datagram_header& header, uint8_t receiver, uint8_t kind,
                      uint64_t counter, const uint8_t* body, int32_t body_size, uint8_t* out);
// Opens a sealed datagram; `plain` (kDatagramLimit bytes) holds the frame, whose body points into it.
// False when the datagram is not a whole sealed one or does not open with the key.
bool open_datagram(const session_key& key, const uint8_t* bytes, int32_t n, datagram_header* header,
                   sealed_frame* frame, uint8_t* plain);
