#pragma once
// The two roundings of the game's arithmetic. Values are floats; the results are floats.
class Rounding {
public:
    /// To `digits` decimals through double, halves to the even neighbour.
    static float HalfEven(float v, int digits);
    /// Through a 7-significant-digit decimal form of v, to `digits` decimals, halves away from zero.
    static float DecimalAwayFromZero(float v, int digits);
};
