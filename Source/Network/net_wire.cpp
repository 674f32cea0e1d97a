/*
 * Turns frames into sealed datagrams and back, reading and writing big-endian fields at fixed
 * offsets. seal_datagram gathers the inner frame on the stack, writes the clear header and a fresh
 * nonce to the output and encrypts behind them; open_datagram follows the same offsets to undo
 * this. The clear header is authenticated as additional data, so a header changed on the way makes
 * opening fail. Key derivation, random bytes, sealing and opening all depend on sodium_ready.
 */
#include "Network/net_wire.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

#include "Base/byte_fields.h"

namespace {

// The local static runs sodium_init once, even when threads race to be first. The library answers
// 1 when it was already initialised, so any result from 0 up counts as ready.
bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void put64(uint8_t* p, uint64_t v) {
    be_put32(p, static_cast<uint32_t>(v >> 32));
    be_put32(p + 4, static_cast<uint32_t>(v));
}

uint64_t get64(const uint8_t* p) {
    return uint64_t(be_get32(p)) << 32 | be_get32(p + 4);
}

static_assert(kNonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kSealTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(kSessionKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(kSaltSize == crypto_pwhash_SALTBYTES);

} // namespace

bool read_datagram_header(const uint8_t* bytes, int32_t n, datagram_header* header) {
    if (bytes == nullptr || n < kDatagramHeaderSize || n > kDatagramLimit) return false;
    if (be_get32(bytes) != kDatagramMagic) return false;
    header->session = be_get32(bytes + 4);
    header->sender = be_get16(bytes + 8);
    header->sequence = be_get32(bytes + 10);
    header->ack = be_get32(bytes + 14);
    return true;
}

void write_datagram_header(uint8_t* out, const datagram_header& header) {
    be_put32(out, kDatagramMagic);
    be_put32(out + 4, header.session);
    be_put16(out + 8, header.sender);
    be_put32(out + 10, header.sequence);
    be_put32(out + 14, header.ack);
}

// Both ends must use the same password and salt to reach the same key. The hash is deliberately
// slow and memory-hungry, and fails when that memory cannot be had.
bool derive_session_key(const char* password, const uint8_t* salt, session_key* key) {
    if (!sodium_ready() || password == nullptr) return false;
    return crypto_pwhash(key->bytes, sizeof key->bytes, password, std::strlen(password), salt,
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

void fill_random(uint8_t* out, int32_t n) {
    if (!sodium_ready()) std::abort(); // without a random source no session can be safe
    randombytes_buf(out, static_cast<size_t>(n));
}

int32_t seal_datagram(const session_key& key, const datagram_header& header, uint8_t receiver, uint8_t kind,
                      uint64_t counter, const uint8_t* body, int32_t body_size, uint8_t* out) {
    if (body_size < 0 || body_size > kFrameBodyLimit || !sodium_ready()) return 0;
    uint8_t plain[kFrameHeaderSize + kFrameBodyLimit];
    plain[0] = receiver;
    plain[1] = kind;
    put64(plain + 2, counter);
    if (body_size > 0) std::memcpy(plain + kFrameHeaderSize, body, static_cast<size_t>(body_size));
    write_datagram_header(out, header);
    uint8_t* nonce = out + kDatagramHeaderSize;
    randombytes_buf(nonce, kNonceSize);
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kDatagramHeaderSize + kNonceSize, &sealed, plain,
                                               static_cast<unsigned long long>(kFrameHeaderSize + body_size),
                                               out, kDatagramHeaderSize, nullptr, nonce, key.bytes);
    // A 100-byte body makes 110 plain bytes and 126 sealed ones, so 18 + 24 + 126 = 168 is
    // returned.
    return kDatagramHeaderSize + kNonceSize + static_cast<int32_t>(sealed);
}

bool open_datagram(const session_key& key, const uint8_t* bytes, int32_t n, datagram_header* header,
                   sealed_frame* frame, uint8_t* plain) {
    // The header is filled in before anything is authenticated: its values count only once this
    // function returns true.
    if (!read_datagram_header(bytes, n, header) || !sodium_ready()) return false;
    const int32_t sealed = n - kDatagramHeaderSize - kNonceSize;
    // The least sealed part is 16 + 10 = 26 bytes, which keeps body_size from going negative
    // below; a datagram under 68 bytes is refused.
    if (sealed < kSealTagSize + kFrameHeaderSize) return false;
    unsigned long long opened = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain, &opened, nullptr, bytes + kDatagramHeaderSize + kNonceSize,
            static_cast<unsigned long long>(sealed), bytes, kDatagramHeaderSize, bytes + kDatagramHeaderSize,
            key.bytes) != 0)
        return false;
    frame->receiver = plain[0];
    frame->kind = plain[1];
    frame->counter = get64(plain + 2);
    frame->body = plain + kFrameHeaderSize;
    frame->body_size = static_cast<int32_t>(opened) - kFrameHeaderSize;
    return true;
}
