#include "ExtendedSum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Just enough of an unsigned 128-bit integer for one product and one aligned sum.
struct U128
{
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

int bitLength(U128 a)
{
    if (a.hi != 0)
        return 128 - std::countl_zero(a.hi);
    return 64 - std::countl_zero(a.lo);
}

bool bitAt(U128 a, int i)
{
    return i >= 64 ? ((a.hi >> (i - 64)) & 1) != 0 : ((a.lo >> i) & 1) != 0;
}

// Whether any of the bits below position n is set.
bool anyBelow(U128 a, int n)
{
    if (n <= 0)
        return false;
    if (n >= 128)
        return a.hi != 0 || a.lo != 0;
    if (n >= 64)
        return a.lo != 0 || (n > 64 && (a.hi << (128 - n)) != 0);
    return (a.lo << (64 - n)) != 0;
}

U128 shiftLeft(U128 a, int n)
{
    if (n == 0)
        return a;
    if (n >= 64)
        return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

U128 shiftRight(U128 a, int n)
{
    if (n == 0)
        return a;
    if (n >= 128)
        return {};
    if (n >= 64)
        return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

U128 add(U128 a, U128 b)
{
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

// a - b for a >= b.
U128 subtract(U128 a, U128 b)
{
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

bool less(U128 a, U128 b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

U128 multiply(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffu, bHi = b >> 32;
    const std::uint64_t low = aLo * bLo;
    const std::uint64_t cross1 = aHi * bLo;
    const std::uint64_t cross2 = aLo * bHi;
    const std::uint64_t middle = (low >> 32) + (cross1 & 0xffffffffu) + (cross2 & 0xffffffffu);
    return {aHi * bHi + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32), (middle << 32) | (low & 0xffffffffu)};
}

// A finite value: significand × 2^exponent, its sign apart (a zero keeps its sign too).
struct Exact
{
    bool negative = false;
    U128 significand;
    int exponent = 0;

    bool isZero() const { return significand.hi == 0 && significand.lo == 0; }
};

constexpr int kExtendedBits = 64;
constexpr int kDoubleBits = 53;
// The weight of a double's last bit never goes below 2^-1074 (subnormals); the x87 format's range
// is wide enough that nothing here comes near its own limit.
constexpr int kDoubleLeastExponent = -1074;
constexpr int kNoLeastExponent = std::numeric_limits<int>::min() / 2;

// To nearest, ties to even, keeping at most `bits` bits and no bit below 2^leastExponent.
Exact rounded(Exact v, int bits, int leastExponent)
{
    const int length = bitLength(v.significand);
    if (length == 0)
        return v;
    int shift = length - bits;
    if (v.exponent + shift < leastExponent)
        shift = leastExponent - v.exponent;
    if (shift <= 0)
        return v;
    const bool half = shift <= 128 && bitAt(v.significand, shift - 1);
    const bool rest = anyBelow(v.significand, std::min(shift - 1, 128));
    U128 kept = shiftRight(v.significand, shift);
    if (half && (rest || (kept.lo & 1) != 0))
        kept = add(kept, {0, 1});
    v.exponent += shift;
    // Rounding up may carry into one more bit: the value is then exactly 2^bits.
    if (bitLength(kept) > bits) {
        kept = shiftRight(kept, 1);
        ++v.exponent;
    }
    v.significand = kept;
    return v;
}

Exact exactDouble(double d)
{
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const int field = int((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    Exact e;
    e.negative = (bits >> 63) != 0;
    if (field == 0) {
        e.significand = {0, fraction};
        e.exponent = kDoubleLeastExponent;
    } else {
        e.significand = {0, fraction | (std::uint64_t(1) << 52)};
        e.exponent = field - 1075;
    }
    return e;
}

Exact exactInteger(qint64 n)
{
    Exact e;
    e.negative = n < 0;
    // The magnitude of the most negative value still fits the unsigned half.
    e.significand = {0, n < 0 ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n)};
    return e;
}

Exact product(qint32 codigo, double valor)
{
    const Exact v = exactDouble(valor);
    const Exact c = exactInteger(codigo);
    Exact p;
    p.negative = c.negative != v.negative;
    p.significand = multiply(c.significand.lo, v.significand.lo);
    p.exponent = v.exponent;
    return p;
}

// a + b exactly, then rounded to 64 bits. Both significands hold at most 64 bits.
Exact sumToExtended(const Exact& a, const Exact& b)
{
    if (a.isZero() && b.isZero()) {
        Exact zero;
        zero.negative = a.negative && b.negative;
        return zero;
    }
    if (a.isZero())
        return rounded(b, kExtendedBits, kNoLeastExponent);
    if (b.isZero())
        return rounded(a, kExtendedBits, kNoLeastExponent);

    // The operand whose top bit stands higher goes to bit 125 of the window. The other one fits
    // beside it; what it loses below bit 0 is kept as a sticky bit in bit 0, far below where the
    // result is rounded, since the larger operand alone reaches down to bit 62 at most.
    const int topA = a.exponent + bitLength(a.significand);
    const int topB = b.exponent + bitLength(b.significand);
    const Exact& big = topA >= topB ? a : b;
    const Exact& small = topA >= topB ? b : a;
    const int bigShift = 126 - bitLength(big.significand);
    const int windowExponent = big.exponent - bigShift;
    const U128 bigWindow = shiftLeft(big.significand, bigShift);
    const int offset = small.exponent - windowExponent;
    U128 smallWindow;
    if (offset >= 0) {
        smallWindow = shiftLeft(small.significand, offset);
    } else {
        const int drop = -offset;
        smallWindow = shiftRight(small.significand, drop);
        if (anyBelow(small.significand, std::min(drop, 128)))
            smallWindow.lo |= 1;
    }

    Exact sum;
    sum.exponent = windowExponent;
    if (big.negative == small.negative) {
        sum.negative = big.negative;
        sum.significand = add(bigWindow, smallWindow);
    } else if (less(bigWindow, smallWindow)) {
        sum.negative = small.negative;
        sum.significand = subtract(smallWindow, bigWindow);
    } else {
        sum.negative = big.negative;
        sum.significand = subtract(bigWindow, smallWindow);
        // An exact zero from two opposite values is +0 when rounding to nearest.
        if (sum.isZero())
            sum.negative = false;
    }
    return rounded(sum, kExtendedBits, kNoLeastExponent);
}

double toDouble(const Exact& e)
{
    const Exact d = rounded(e, kDoubleBits, kDoubleLeastExponent);
    // At most 53 bits are left, exact in a double; ldexp scales exactly or overflows to infinity,
    // as storing the x87 register would.
    const double magnitude = std::ldexp(double(d.significand.lo), d.isZero() ? 0 : d.exponent);
    return d.negative ? -magnitude : magnitude;
}

} // namespace

double extendedMultiplyAdd(qint32 codigo, double valor, double soma)
{
    if (!std::isfinite(valor)) {
        const double p = (codigo == 0 || std::isnan(valor)) ? std::numeric_limits<double>::quiet_NaN()
                                                            : ((codigo < 0) != std::signbit(valor) ? -1.0 : 1.0) *
                                                                  std::numeric_limits<double>::infinity();
        return p + soma;
    }
    if (!std::isfinite(soma))
        return soma;
    const Exact p = rounded(product(codigo, valor), kExtendedBits, kNoLeastExponent);
    return toDouble(sumToExtended(p, exactDouble(soma)));
}

double extendedAdd(qint64 base, double soma)
{
    if (!std::isfinite(soma))
        return soma;
    return toDouble(sumToExtended(exactInteger(base), exactDouble(soma)));
}
