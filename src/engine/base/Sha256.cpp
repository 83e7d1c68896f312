/*
 * Computes SHA-256 digests through OpenSSL, throwing std::runtime_error on failure; the hex form
 * spells each raw byte as two digits, high half first.
 */
#include "engine/base/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace eng {

std::string Sha256::Raw(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 digest failed");
    return std::string(reinterpret_cast<char*>(md), len);
}

std::string Sha256::Hex(std::string_view bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string raw = Raw(bytes), out;
    out.reserve(raw.size() * 2);
    // Unsigned, so bytes from 0x80 up cannot give a negative index.
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace eng
