#pragma once
// Base64 with the RFC 4648 alphabet, padding and no line breaks.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    /// nullopt for anything that is not canonical padded Base64 (white space included).
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace eng
