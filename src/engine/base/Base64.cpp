/*
 * Converts between bytes and Base64 text with tables built at compile time. Encode turns three
 * bytes into 24 bits and writes them as two lookups of two characters each, then handles a tail of
 * one or two bytes. Decode maps characters back to 6-bit values, where -1 marks a foreign one, and
 * treats a padded last group separately.
 */
#include "engine/base/Base64.h"

#include <array>
#include <cstring>

namespace eng {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::array<signed char, 256> MakeTable() {
    std::array<signed char, 256> t{};
    // A negative mark lets Decode test a whole group at once: OR-ing the values is negative if any
    // of them is.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kTable = MakeTable();
// Two output characters for every 12 bits of input.
constexpr std::array<char, 8192> MakePairs() {
    std::array<char, 8192> t{};
    for (int i = 0; i < 4096; ++i) {
        t[2 * i] = kAlphabet[i >> 6];
        t[2 * i + 1] = kAlphabet[i & 63];
    }
    return t;
}
constexpr auto kPairs = MakePairs();
}  // namespace

// Both directions write into a string sized up front: a save encodes and a load decodes a whole record.
std::string Base64::Encode(std::string_view in) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((in.size() + 2) / 3 * 4, '\0');
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    char* o = out.data();
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for short input.
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        std::memcpy(o, &kPairs[2 * (v >> 12)], 2);
        std::memcpy(o + 2, &kPairs[2 * (v & 0xfff)], 2);
        o += 4;
    }
    if (i < in.size()) {
        unsigned v = p[i] << 16;
        bool two = i + 1 < in.size();
        if (two) v |= p[i + 1] << 8;
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = two ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view in) {
    if (in.size() % 4 != 0) return std::nullopt;
    // Must come before the padding test, which reads the last two characters.
    if (in.empty()) return std::string();
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    // Padding only at the very end, in the last one or two places.
    const int pad = p[n - 1] == '=' ? (p[n - 2] == '=' ? 2 : 1) : 0;
    // Eight characters with two padding signs give 6 - 2 = 4 bytes.
    std::string out(n / 4 * 3 - static_cast<size_t>(pad), '\0');
    char* o = out.data();
    const size_t full = pad ? n - 4 : n;
    for (size_t i = 0; i < full; i += 4) {
        int a = kTable[p[i]], b = kTable[p[i + 1]], c = kTable[p[i + 2]], d = kTable[p[i + 3]];
        // The padding sign is not in the alphabet, so one that appears too early fails here too.
        if ((a | b | c | d) < 0) return std::nullopt;
        unsigned bits = (a << 18) | (b << 12) | (c << 6) | d;
        *o++ = static_cast<char>(bits >> 16);
        *o++ = static_cast<char>(bits >> 8);
        *o++ = static_cast<char>(bits);
    }
    if (pad) {
        int a = kTable[p[n - 4]], b = kTable[p[n - 3]];
        int c = pad == 2 ? 0 : kTable[p[n - 2]];
        if ((a | b | c) < 0) return std::nullopt;
        // "TQ==" gives 0x4D0000, the byte 0x4D with clear low bits. "TR==" gives 0x4D1000 and is
        // refused.
        unsigned bits = (a << 18) | (b << 12) | (c << 6);
        // Non-canonical padding bits mean the text was not written by an encoder.
        if ((pad == 1 && (bits & 0xff)) || (pad == 2 && (bits & 0xffff))) return std::nullopt;
        *o++ = static_cast<char>(bits >> 16);
        if (pad == 1) *o++ = static_cast<char>(bits >> 8);
    }
    return out;
}

}  // namespace eng
