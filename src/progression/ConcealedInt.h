#pragma once
// An int held in memory only in a masked form, so a memory scanner looking for the shown amount finds
// nothing. The mask changes on every write.
#include <cstdint>

class ConcealedInt {
public:
    ConcealedInt() { Set(0); }
    int Get() const;
    void Set(int v);

private:
    std::uint32_t held_ = 0;
    std::uint32_t mask_ = 0;
};
