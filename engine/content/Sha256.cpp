/*
 * Computes SHA-256 digests with OpenSSL and returns them as 64 lower-case hex characters. Memory
 * and file input go through the same helper, which accepts data in pieces, so equal bytes give
 * equal text either way.
 */
#include "engine/content/Sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Files.h"

namespace engine {

namespace {
struct Digest {
    Digest() : ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free) { EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr); }
    void Update(const void* data, std::size_t n) { EVP_DigestUpdate(ctx.get(), data, n); }
    // Finalizes the context, so call it once, after the last Update.
    std::string Hex() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx.get(), out, &len);
        static const char* digits = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < len; ++i) {
            // High four bits first: byte 0xa7 becomes "a7".
            hex.push_back(digits[out[i] >> 4]);
            hex.push_back(digits[out[i] & 15]);
        }
        return hex;
    }
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx;
};
} // namespace

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    Digest d;
    d.Update(bytes.data(), bytes.size());
    return d.Hex();
}

std::string Sha256HexOfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("cannot read " + path.string());
    Digest d;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the fail state, yet its bytes still count
        // and must be hashed before the loop ends.
        if (in.gcount() > 0) d.Update(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end of the file does not set bad(), so only a real read error throws here.
    if (in.bad()) throw IoError("read failed for " + path.string());
    return d.Hex();
}

} // namespace engine
