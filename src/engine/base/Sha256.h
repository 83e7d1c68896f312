#pragma once
#include <string>
#include <string_view>

namespace eng {

class Sha256 {
public:
    /// Lower-case hex digest of the bytes.
    static std::string Hex(std::string_view bytes);
    /// The 32 raw digest bytes.
    static std::string Raw(std::string_view bytes);
};

}  // namespace eng
