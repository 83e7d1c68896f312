#pragma once
// JSON for every layer. Include this, never nlohmann directly: it makes 32-bit floats serialise in their
// shortest round-trip form (1.12, not 1.1200000047683716), which the console and the save record rely on.
#include <charconv>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

/// The double whose shortest decimal form is the float's shortest decimal form.
inline double ShortestDouble(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

/// Shortest round-trip decimal text of a float ("1.12", "205", "1e-05").
inline std::string FloatToString(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

}  // namespace eng

namespace nlohmann {
template <>
struct adl_serializer<float, void> {
    template <class BasicJson>
    static void to_json(BasicJson& j, float f) {
        j = static_cast<typename BasicJson::number_float_t>(eng::ShortestDouble(f));
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, float& f) {
        f = static_cast<float>(j.template get<double>());
    }
};
}  // namespace nlohmann

namespace eng {
using Json = nlohmann::ordered_json;
}  // namespace eng
