#include "progression/ConcealedInt.h"

#include <cstdint>

namespace {
// Its own generator: drawing masks must not shift the game's seeded random sequence.
std::uint32_t NextMask() {
    static std::uint64_t state = 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(&state);
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 16) | 1u;
}
}  // namespace

int ConcealedInt::Get() const {
    return static_cast<int>(held_ ^ mask_);
}

void ConcealedInt::Set(int v) {
    mask_ = NextMask();
    held_ = static_cast<std::uint32_t>(v) ^ mask_;
}
