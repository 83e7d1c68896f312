/*
 * Converts between raw bytes and padded Base64 text, three bytes to four characters. Encode
 * indexes kAlphabet, and Decode uses kTable, the inverse built from it at compile time, so both
 * directions share one alphabet. Decode is strict: it gives the bytes of the whole text or
 * nullopt, and empty text decodes to an empty string.
 */
#include "engine/Base64.h"

#include <array>

namespace eng {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Bytes outside the alphabet stay at -1, which Decode needs to tell them from 'A', whose value is
// 0.
constexpr std::array<signed char, 256> MakeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kTable = MakeTable();
}  // namespace

std::string Base64::Encode(std::string_view in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                     static_cast<unsigned char>(in[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. The single byte 0x4D splits into 19 and 16 and becomes
    // "TQ==".
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        bool two = i + 1 < in.size();
        if (two) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += two ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view in) {
    if (in.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            unsigned char ch = static_cast<unsigned char>(in[i + k]);
            if (ch == '=') {
                // Padding only at the very end, in the last one or two places.
                if (i + 4 != in.size() || k < 2) return std::nullopt;
                v[k] = 0;
                ++pad;
            } else {
                if (pad) return std::nullopt;
                v[k] = kTable[ch];
                if (v[k] < 0) return std::nullopt;
            }
        }
        // Padding counts as zero bits here. "TQ==" gives 0x4D0000 and yields one byte, while
        // "TR==" gives 0x4D1000, whose leftover bits get it rejected below.
        unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((bits >> 16) & 0xff);
        if (pad < 2) out += static_cast<char>((bits >> 8) & 0xff);
        if (pad < 1) out += static_cast<char>(bits & 0xff);
        // Non-canonical padding bits mean the text was not written by an encoder.
        if ((pad == 1 && (bits & 0xff)) || (pad == 2 && (bits & 0xffff))) return std::nullopt;
    }
    return out;
}

}  // namespace eng
