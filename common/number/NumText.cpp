/*
 * Converts extended-precision values (Extended, and where long double has a 64-bit mantissa also
 * long double, plus the software SoftExtended) to and from decimal text, rounds them to a power of
 * ten and narrows them to double. Writing decodes the 80-bit layout and turns a finite magnitude
 * into 18 decimal digits. A fast 128-bit multiply by an approximate power of ten does this,
 * falling back to big-integer division when the result sits near a rounding half; at most 15
 * significant digits are then laid out in plain or E notation. Reading trims spaces, checks the
 * grammar and packs up to 19 digits into an integer. When that integer and its power of ten are
 * both exact it does one rounded multiply or divide; otherwise it reads the text exactly with the
 * C library or with big integers.
 */
#include "number/NumText.h"

#include "base/Utf.h"

#include <locale.h>
#include <stdlib.h>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <algorithm>
#include <type_traits>
#include <vector>

#include "number/NumTextDetail.h"

namespace veltora {
namespace {

using u128 = unsigned __int128;
using std::int64_t;
using std::uint64_t;

// Bounds of the digit counts: an 18-digit significand lies in [10^17, 10^18), a 15-digit one in
// [10^14, 10^15).
constexpr uint64_t k1e17 = 100000000000000000ULL;
constexpr uint64_t k1e18 = 1000000000000000000ULL;
constexpr uint64_t k1e15 = 1000000000000000ULL;
constexpr uint64_t k1e14 = 100000000000000ULL;

// A power of ten from the included tables as a 128-bit mantissa hi:lo times 2^exponent2; Pow10
// combines a coarse and a fine entry of this shape.
struct Pow10Entry {
    uint64_t hi;
    uint64_t lo;
    int exponent2;
};
#include "number/Pow10Table.inc"

// floor(log10(2^b)) for |b| <= 16600 (checked against an exact table for
// that whole range when the constant was chosen).
inline int FloorLog10Pow2(int b) { return static_cast<int>((static_cast<int64_t>(b) * 169464822037455LL) >> 49); }

// Division rounded toward minus infinity, where C++ '/' truncates toward zero: FloorDiv(-7, 3)
// gets q = -2, remainder -1 with mixed signs, so it returns -3. Pow10 needs this so that the fine
// offset j never goes negative for negative p.
inline int FloorDiv(int a, int b) {
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// 10^p as m * 2^e with m in [2^127, 2^128) and m <= 10^p / 2^e < m + 3.
struct Pow10Approx {
    u128 m;
    int e;
};

// Splits p into p = i * kPow10Step + j with j in [0, kPow10Step), takes the coarse entry for i
// and, unless j is 0, multiplies it by the exact fine entry for j, so one coarse table and one
// short fine table cover every power in range.
inline Pow10Approx Pow10(int p) {
    const int i = FloorDiv(p, kPow10Step);
    const int j = p - i * kPow10Step;
    assert(i >= kPow10CoarseFirst && i <= kPow10CoarseLast);
    const Pow10Entry& a = kPow10Coarse[i - kPow10CoarseFirst];
    if (j == 0) return {(static_cast<u128>(a.hi) << 64) | a.lo, a.exponent2};
    const Pow10Entry& b = kPow10Fine[j];  // exact
    // The 128 x 128-bit product is built from four 64 x 64-bit partial products, each fitting a
    // u128.
    const u128 ll = static_cast<u128>(a.lo) * b.lo;
    const u128 lh = static_cast<u128>(a.lo) * b.hi;
    const u128 hl = static_cast<u128>(a.hi) * b.lo;
    const u128 hh = static_cast<u128>(a.hi) * b.hi;
    // The middle column: the carry out of ll plus the low halves of both cross products; three
    // values below 2^64 each cannot overflow a u128.
    const u128 mid = (ll >> 64) + static_cast<uint64_t>(lh) + static_cast<uint64_t>(hl);
    // The top 128 bits, taking in the high halves of the cross products and the carry out of the
    // middle column.
    const u128 high = hh + (lh >> 64) + (hl >> 64) + (mid >> 64);
    const uint64_t low = static_cast<uint64_t>(mid);  // bits 64..127 of the product
    // The product is in [2^254, 2^256); keep its top 128 bits, cutting the rest.
    // Cut-off error < 1, plus (a's own error < 1) * b / 2^127 < 2: below 3 in all.
    if (high >> 127) return {high, a.exponent2 + b.exponent2 + 128};
    // The product's top bit was clear, so one more bit, taken from bit 63 of the middle word, is
    // shifted in to keep m in [2^127, 2^128), and the exponent drops by one.
    return {(high << 1) | (low >> 63), a.exponent2 + b.exponent2 + 127};
}

// ---------------------------------------------------------------------------
// Big unsigned integers, only for the exact digit path.

class BigUInt {
public:
    // Magnitude held as 64-bit limbs, least significant first; zero is the empty vector, and Trim
    // keeps the top limb nonzero, which Compare relies on.
    explicit BigUInt(uint64_t v) {
        if (v != 0) limbs_.push_back(v);
    }

    // Multiply in place by a 64-bit factor; limb * f + carry stays below 2^128, so the high half
    // is the next carry and a last carry becomes a new top limb.
    void MulSmall(uint64_t f) {
        uint64_t carry = 0;
        for (uint64_t& limb : limbs_) {
            const u128 t = static_cast<u128>(limb) * f + carry;
            limb = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        if (carry != 0) limbs_.push_back(carry);
    }

    // 5^27 is the largest power of five in 64 bits, so n is consumed in steps of 27 and the rest
    // in one factor: n = 30 multiplies by 5^27 and then by 125.
    void MulPow5(int n) {
        constexpr uint64_t k5pow27 = 7450580596923828125ULL;
        for (; n >= 27; n -= 27) MulSmall(k5pow27);
        uint64_t f = 1;
        for (; n > 0; --n) f *= 5;
        if (f != 1) MulSmall(f);
    }

    // Shifts by the leftover bits first, then inserts the whole zero words at the low end; bits ==
    // 0 is skipped because a shift by 64 is undefined.
    void ShiftLeft(int n) {
        if (limbs_.empty() || n == 0) return;
        const int words = n / 64;
        const int bits = n % 64;
        if (bits != 0) {
            uint64_t carry = 0;
            for (uint64_t& limb : limbs_) {
                const uint64_t next = limb >> (64 - bits);
                limb = (limb << bits) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(words), 0);
    }

    // Each limb takes the lowest bit of the limb above as its new top bit; Trim drops a top limb
    // that became zero.
    void ShiftRight1() {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const uint64_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
            limbs_[i] = (limbs_[i] >> 1) | (next << 63);
        }
        Trim();
    }

    // Three-way compare: with trimmed limbs, more limbs means a larger number, else the highest
    // differing limb decides.
    friend int Compare(const BigUInt& a, const BigUInt& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // *this -= other; requires *this >= other.
    void Subtract(const BigUInt& other) {
        // A wrap in the u128 difference leaves the high half nonzero, which becomes the borrow
        // into the next limb; since *this >= other, other never has more limbs and no borrow is
        // left at the end.
        uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const uint64_t o = i < other.limbs_.size() ? other.limbs_[i] : 0;
            const u128 t = static_cast<u128>(limbs_[i]) - o - borrow;
            limbs_[i] = static_cast<uint64_t>(t);
            borrow = static_cast<uint64_t>(t >> 64) != 0 ? 1 : 0;
        }
        assert(borrow == 0);
        Trim();
    }

    bool IsZero() const { return limbs_.empty(); }

    // Adds v to the lowest limb; a sum that wrapped is smaller than what was added, so 1 carries
    // into the next limb, and a carry out of the top limb appends a new one.
    void AddSmall(uint64_t v) {
        for (uint64_t& limb : limbs_) {
            limb += v;
            if (limb >= v) return;
            v = 1;
        }
        if (v != 0) limbs_.push_back(v);
    }

    // Index of the highest set bit plus one; 0 for zero.
    int BitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<int>(limbs_.size()) * 64 - __builtin_clzll(limbs_.back());
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint64_t> limbs_;
};

// floor(num / den) when it is below 2^64; num becomes the remainder.
uint64_t DivideSmallQuotient(BigUInt& num, BigUInt den) {
    // Restoring binary long division: den is aligned 63 bits up, and each of 64 steps subtracts it
    // when it fits, sets that quotient bit and halves it. den is taken by value, so the caller's
    // divisor is untouched; a quotient of 2^64 or more would lose its high bits.
    den.ShiftLeft(63);
    uint64_t q = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (Compare(num, den) >= 0) {
            num.Subtract(den);
            q |= uint64_t{1} << bit;
        }
        den.ShiftRight1();
    }
    return q;
}

// Exact round-to-nearest-even of m * 2^e2 * 10^p, which must be below 2^64.
uint64_t ScaleExact(uint64_t m, int e2, int p) {
    // Forms the fraction num / den = m * 5^p * 2^(e2 + p), since 10^p = 5^p * 2^p; a negative
    // power goes into the divisor.
    BigUInt num(m);
    BigUInt den(1);
    if (p >= 0) {
        num.MulPow5(p);
    } else {
        den.MulPow5(-p);
    }
    const int twos = e2 + p;
    if (twos >= 0) {
        num.ShiftLeft(twos);
    } else {
        den.ShiftLeft(-twos);
    }
    uint64_t q = DivideSmallQuotient(num, den);
    num.ShiftLeft(1);  // twice the remainder against the divisor
    const int c = Compare(num, den);
    // Rounds by comparing twice the remainder with the divisor: above means more than half, equal
    // means exactly half, which is rounded to an even quotient.
    if (c > 0 || (c == 0 && (q & 1) != 0)) ++q;
    return q;
}

inline void Normalize(detail::Binary& v) {
    // Shifts the mantissa up until bit 63 is set, keeping the value; the mantissa must be nonzero,
    // as clzll of 0 is undefined.
    const int lz = __builtin_clzll(v.mantissa);
    v.mantissa <<= lz;
    v.exponent2 -= lz;
}

// ---------------------------------------------------------------------------
// Text layout.

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 15 digits of d (10^14 <= d < 10^15) to out[0..15).
inline void Write15Digits(uint64_t d, char* out) {
    // 15 = 1 + 7 pairs.
    for (int pos = 13; pos >= 1; pos -= 2) {
        // Fills pairs from the right, out[13..14] first, then out[11..12] down to out[1..2]; for d
        // = 123456789012345 the first pair written is "45", and the last quotient, 1, becomes
        // out[0].
        const unsigned pair = static_cast<unsigned>(d % 100);
        d /= 100;
        std::memcpy(out + pos, kDigitPairs + 2 * pair, 2);
    }
    out[0] = static_cast<char>('0' + d);
}

// Writes the decimal exponent with a leading '-' only; digits are gathered least significant first
// in tmp, then copied out in reverse. Returns the count written, no terminator.
inline std::size_t WriteExponent(int e, char* out) {
    std::size_t n = 0;
    unsigned u;
    if (e < 0) {
        out[n++] = '-';
        u = static_cast<unsigned>(-e);
    } else {
        u = static_cast<unsigned>(e);
    }
    char tmp[8];
    int len = 0;
    do {
        tmp[len++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (len > 0) out[n++] = tmp[--len];
    return n;
}

// ---------------------------------------------------------------------------
// Reading.

[[noreturn]] void ThrowConvertError(std::string utf8Text) {
    // The text comes back quoted inside the message, e.g. "'1,5' is not a valid floating point
    // value".
    throw ConvertError("'" + utf8Text + "' is not a valid floating point value");
}

constexpr int kMaxExactPow10 = 27;  // 5^27 < 2^64 <= 5^28

// 10^0 to 10^27, each exact in extended precision (5^k * 2^k, 5^k < 2^64).
template <class T>
struct ExactPow10Table {
    // 10^k is built as 5^k * 2^k; with 5^k below 2^64 the product is exact in a 64-bit mantissa,
    // for SoftExtended by setting its parts directly.
    T value[kMaxExactPow10 + 1];
    constexpr ExactPow10Table() : value() {
        uint64_t five = 1;
        for (int k = 0; k <= kMaxExactPow10; ++k) {
            if constexpr (std::is_same_v<T, SoftExtended>) {
                value[k] = SoftExtended::FromParts(false, five, k);
            } else {
                value[k] = static_cast<T>(five) * static_cast<T>(uint64_t{1} << k);
            }
            five *= 5;
        }
    }
};
// Computed at compile time for each number type.
template <class T>
constexpr ExactPow10Table<T> kExactPow10{};

// Exact 64-bit powers 10^0 through 10^18, for scaling a short mantissa in Parse's fast path.
constexpr uint64_t kPow10U64[] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL};

// A C locale created on the first call and kept, so strtold_l reads '.' as the separator whatever
// the process locale is.
locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

enum class ParseResult { Ok, Invalid };

// Reads text[begin, end) (already known to match the grammar) exactly: with
// the C library for the hardware type, by big-integer arithmetic otherwise.
template <class T, class Ch>
T ReadExactly(const Ch* text, std::size_t begin, std::size_t end) {
    // Every character in the range has passed Parse's grammar and is ASCII, so narrowing each code
    // unit to char keeps it as it is.
    std::string ascii;
    ascii.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) ascii += static_cast<char>(text[i]);
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return detail::soft::ReadDecimal(ascii);
    } else {
        return strtold_l(ascii.c_str(), nullptr, CLocale());
    }
}

// Only the ASCII digits 0-9 count.
template <class Ch>
inline bool IsDigit(Ch c) {
    return c >= Ch('0') && c <= Ch('9');
}

// Accepts spaces*, an optional sign, digits with an optional '.', an optional e or E with an
// optional sign and at least one digit, and spaces*. Only U+0020 is trimmed, so a tab makes the
// text invalid. "." alone gives zero; "1e" and "e5" are invalid.
template <class T, class Ch>
ParseResult Parse(const Ch* s, std::size_t n, T& result) {
    std::size_t i = 0;
    while (i < n && s[i] == Ch(' ')) ++i;
    std::size_t end = n;
    while (end > i && s[end - 1] == Ch(' ')) --end;
    if (i == end) return ParseResult::Invalid;
    const std::size_t numberBegin = i;

    bool negative = false;
    if (s[i] == Ch('+') || s[i] == Ch('-')) {
        negative = s[i] == Ch('-');
        ++i;
    }

    // Up to 19 significant digits in an integer; value = mant * 10^exp10.
    uint64_t mant = 0;
    // significant counts digits after any leading zeros; exp10 is a 64-bit count of the decimal
    // places to shift.
    int significant = 0;
    int64_t exp10 = 0;
    bool droppedNonZero = false;
    bool anyDigit = false;
    // One digit, before the separator (fraction false) or after it: the first
    // 19 significant ones go into mant; beyond them an integer digit scales the
    // value up and a fraction digit is dropped.
    auto take = [&](unsigned d, bool fraction) {
        anyDigit = true;
        // Leading zeros do not count toward the 19 digits, yet fraction zeros still lower exp10:
        // "0.005" gives mant 5, exp10 -3. Nineteen digits stay below 10^19 < 2^64.
        if (significant < 19) {
            if (mant != 0 || d != 0) {
                mant = mant * 10 + d;
                ++significant;
            }
            if (fraction) --exp10;
        } else {
            // A dropped integer digit still multiplies the value by ten; a dropped nonzero digit
            // makes mant inexact and rules out the fast path.
            if (!fraction) ++exp10;
            droppedNonZero |= d != 0;
        }
    };
    for (; i < end && IsDigit(s[i]); ++i) take(static_cast<unsigned>(s[i] - Ch('0')), false);
    bool separator = false;
    if (i < end && s[i] == Ch('.')) {
        separator = true;
        for (++i; i < end && IsDigit(s[i]); ++i) take(static_cast<unsigned>(s[i] - Ch('0')), true);
    }
    // No digit at all: only a lone separator, optionally signed, with nothing after it reads as
    // zero.
    if (!anyDigit) {
        if (separator && i == end) {  // ".", "+.", "-."
            result = T(negative ? -0.0 : 0.0);
            return ParseResult::Ok;
        }
        return ParseResult::Invalid;
    }

    // The exponent is clamped at 10^9 so that e * 10 cannot overflow; a clamped exponent forces
    // the exact reader, which gives infinity (rejected below) or zero.
    bool hugeExponent = false;
    if (i < end && (s[i] == Ch('e') || s[i] == Ch('E'))) {
        ++i;
        bool expNegative = false;
        if (i < end && (s[i] == Ch('+') || s[i] == Ch('-'))) {
            expNegative = s[i] == Ch('-');
            ++i;
        }
        if (i == end || !IsDigit(s[i])) return ParseResult::Invalid;
        int64_t e = 0;
        for (; i < end && IsDigit(s[i]); ++i) {
            e = e * 10 + (s[i] - Ch('0'));
            if (e > 1000000000) {
                hugeExponent = true;
                e = 1000000000;
            }
        }
        exp10 += expNegative ? -e : e;
    }
    // Any character left over, such as a second '.' or a letter, makes the text invalid.
    if (i != end) return ParseResult::Invalid;

    // A zero significand is zero whatever the exponent, so "0e999999" and "-0.0" give a signed
    // zero.
    if (mant == 0) {
        result = T(negative ? -0.0 : 0.0);
        return ParseResult::Ok;
    }
    if (!droppedNonZero && !hugeExponent) {
        // Both operands exact in extended precision: one correctly rounded operation.
        const auto& pow10 = kExactPow10<T>.value;
        // -1 marks that no branch ran: each branch yields a value of at least 0, since mant is
        // nonzero.
        T v = -1;
        if (exp10 >= 0 && exp10 <= kMaxExactPow10) {
            // mant has at most 19 digits and fits the 64-bit mantissa exactly, and the power is
            // exact, so the single operation is the only rounding.
            v = static_cast<T>(mant) * pow10[exp10];
        } else if (exp10 < 0 && exp10 >= -kMaxExactPow10) {
            v = static_cast<T>(mant) / pow10[-exp10];
        } else if (exp10 > kMaxExactPow10 && exp10 - kMaxExactPow10 <= 18 - significant) {
            // The surplus power still fits the integer: mant * 10^extra < 10^18.
            v = static_cast<T>(mant * kPow10U64[exp10 - kMaxExactPow10]) * pow10[kMaxExactPow10];
        }
        // The fast result; otherwise the text is read exactly below.
        if (v >= 0) {
            result = negative ? -v : v;
            return ParseResult::Ok;
        }
    }
    // Gets here when digits were dropped, the exponent was clamped or the power is beyond the
    // exact table.
    const T v = ReadExactly<T>(s, numberBegin, end);
    // A value too large for the extended range is an error; a value too small reads as zero or a
    // denormal.
    if (IsInf(v)) return ParseResult::Invalid;  // beyond the extended range
    result = v;
    return ParseResult::Ok;
}

}  // namespace

// ---------------------------------------------------------------------------

namespace detail {

namespace {
// Splits the 80-bit layout: bit 15 of signExponent is the sign, the low 15 bits are the exponent
// biased by 16383, and the mantissa carries an explicit integer bit 63. A finite magnitude is m *
// 2^exponent2, hence the extra -63. Exponent all ones is infinity only with the mantissa exactly
// 2^63; all other patterns there are NaN.
Decoded DecodeBits(ExtendedBits bits) {
    const uint64_t m = bits.mantissa;
    const uint16_t se = bits.signExponent;
    const bool negative = (se & 0x8000) != 0;
    const int biased = se & 0x7FFF;
    const bool integerBit = (m >> 63) != 0;
    if (biased == 0x7FFF) {
        if (m == (uint64_t{1} << 63)) return {Kind::Infinite, negative, {0, 0}};
        return {Kind::NaN, negative, {0, 0}};
    }
    if (biased == 0) {
        if (m == 0) return {Kind::Zero, negative, {0, 0}};
        // Exponent field 0 weighs like field 1, so denormals keep the exponent 1 - 16383 - 63.
        return {Kind::Finite, negative, {m, 1 - 16383 - 63}};  // denormal or pseudo-denormal
    }
    if (!integerBit) return {Kind::NaN, negative, {0, 0}};  // unnormal
    return {Kind::Finite, negative, {m, biased - 16383 - 63}};
}
}  // namespace

// Reads the bits of an Extended and classifies them as DecodeBits does.
Decoded Decode(Extended value) { return DecodeBits(BitsOf(value)); }

// Finds digits in [10^17, 10^18) and k with value near digits * 10^(k - 17), correctly rounded, or
// returns false when it cannot tell. After Normalize, value = m * 2^e with m in [2^63, 2^64); k
// starts at floor(log10(2^(e + 63))) and value * 10^(17 - k) is formed as m times the 128-bit
// approximation of the power.
bool ToDecimal18Fast(Binary value, Decimal18& out) {
    Normalize(value);
    const uint64_t m = value.mantissa;
    // value in [2^b, 2^(b+1)), so floor(log10(value)) is k or k + 1.
    int k = FloorLog10Pow2(value.exponent2 + 63);
    for (;;) {
        const Pow10Approx p = Pow10(17 - k);
        // P = m * p.m, a 192-bit number in [2^191, 2^192): top = P >> 64.
        const u128 lo = static_cast<u128>(m) * static_cast<uint64_t>(p.m);
        const u128 hi = static_cast<u128>(m) * static_cast<uint64_t>(p.m >> 64);
        const u128 top = hi + (lo >> 64);
        // value * 10^(17-k) = P * 2^-(s); its integer bits number 57..64.
        const int s = -(value.exponent2 + p.e);
        const int sh = s - 64;
        assert(sh >= 64 && sh <= 71);
        // The integer part of value * 10^(17 - k): the product shifted down by s in all, 64 of
        // which are already gone.
        const uint64_t whole = static_cast<uint64_t>(top >> sh);
        if (whole >= k1e18) {  // k was one too low
            // Rerun with a power one lower so that the integer part lands in [10^17, 10^18).
            ++k;
            continue;
        }
        // First 64 bits of the fraction. The exact fraction * 2^64 lies in
        // [f, f + 4): cut-off bits < 1, power error < 3 * m / 2^64 < 3.
        const uint64_t f = static_cast<uint64_t>((top << (128 - sh)) >> 64);
        constexpr uint64_t kHalf = uint64_t{1} << 63;
        uint64_t digits = whole;
        // f above one half means the exact fraction is above it too, so round up; f below half - 8
        // keeps the exact fraction below half, so truncate. In between, the rounding direction is
        // unclear.
        if (f > kHalf) {
            ++digits;
        } else if (f >= kHalf - 8) {
            return false;  // at or near an exact half: let the exact path decide
        }
        // 999999999999999999 rounded up becomes 10^17 at k + 1.
        if (digits == k1e18) {  // rounded up to the next power of ten
            digits = k1e17;
            ++k;
        }
        out = {digits, k};
        return true;
    }
}

// Same result as the fast path by exact big-integer scaling, rounding halves to even.
Decimal18 ToDecimal18Exact(Binary value) {
    Normalize(value);
    int k = FloorLog10Pow2(value.exponent2 + 63);
    uint64_t digits = ScaleExact(value.mantissa, value.exponent2, 17 - k);
    // The scaled value lies in [10^17, 10^19). Rounded above 10^18, k was one
    // too low; rounded to 10^18 exactly, it is 10^17 at k + 1 either way.
    if (digits > k1e18) {
        ++k;
        digits = ScaleExact(value.mantissa, value.exponent2, 17 - k);
    }
    if (digits == k1e18) {
        digits = k1e17;
        ++k;
    }
    return {digits, k};
}

// Tries the fast path and only falls back to big integers when it declines.
Decimal18 ToDecimal18(Binary value) {
    Decimal18 d;
    if (ToDecimal18Fast(value, d)) return d;
    return ToDecimal18Exact(value);
}

// Rounds the 18 digits to 15 by adding 500 and dropping three: 123456789012345500 gives
// 123456789012346. A carry to 10^15 becomes 10^14 with the exponent raised. Trailing zeros are
// cut; at least one digit stays, as the first is nonzero.
std::size_t FormatDecimal18(bool negative, Decimal18 value, char* out) {
    // A 16th digit of 5 or more rounds the 15th up.
    uint64_t d = (value.digits + 500) / 1000;
    int e = value.exponent10;
    if (d == k1e15) {
        d = k1e14;
        ++e;
    }
    char digits[16];
    Write15Digits(d, digits);
    std::size_t count = 15;
    while (digits[count - 1] == '0') --count;

    std::size_t n = 0;
    if (negative) out[n++] = '-';
    // Exponents from 15 up or below -4 use E notation: 1.5E20, 1E-5.
    if (e >= 15 || e < -4) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            std::memcpy(out + n, digits + 1, count - 1);
            n += count - 1;
        }
        out[n++] = 'E';
        n += WriteExponent(e, out + n);
    } else if (e >= 0) {
        // e = 2 with digits "12345" writes "123.45"; e = 4 with digits "12" pads to "12000" with
        // no separator.
        const std::size_t whole = static_cast<std::size_t>(e) + 1;
        if (count <= whole) {
            std::memcpy(out + n, digits, count);
            n += count;
            for (std::size_t z = count; z < whole; ++z) out[n++] = '0';
        } else {
            std::memcpy(out + n, digits, whole);
            n += whole;
            out[n++] = '.';
            std::memcpy(out + n, digits + whole, count - whole);
            n += count - whole;
        }
    } else {
        // e = -3 with digits "25" writes "0." then two zeros then "0025"'s last digits, i.e.
        // "0.0025".
        out[n++] = '0';
        out[n++] = '.';
        for (int z = -1; z > e; --z) out[n++] = '0';
        std::memcpy(out + n, digits, count);
        n += count;
    }
    return n;
}

}  // namespace detail

namespace {

// Zero prints "0" for either sign, NaN prints "NAN" for either sign, and only a negative infinity
// carries a '-'. out needs room for the longest text; no terminator is written.
template <class T>
std::size_t FloatToStrT(T value, char* out) {
    const detail::Decoded d = detail::DecodeBits(BitsOf(value));
    switch (d.kind) {
        case detail::Kind::Zero:
            out[0] = '0';
            return 1;
        case detail::Kind::NaN:
            std::memcpy(out, "NAN", 3);
            return 3;
        case detail::Kind::Infinite:
            if (d.negative) {
                std::memcpy(out, "-INF", 4);
                return 4;
            }
            std::memcpy(out, "INF", 3);
            return 3;
        case detail::Kind::Finite:
            break;
    }
    return detail::FormatDecimal18(d.negative, detail::ToDecimal18(d.magnitude), out);
}

// On a parse failure the message quotes the input converted to well-formed UTF-8, from UTF-16 or
// from possibly malformed UTF-8.
template <class T, class Ch>
T StrToFloatT(const Ch* text, std::size_t size) {
    T v;
    if (Parse(text, size, v) != ParseResult::Ok) {
        if constexpr (std::is_same_v<Ch, char16_t>) {
            ThrowConvertError(utf::toUtf8(std::u16string_view(text, size)));
        } else {
            ThrowConvertError(utf::wellFormedUtf8(std::string_view(text, size)));
        }
    }
    return v;
}

// The extended values nearest to 10^-n: one correctly rounded division of
// exact operands.
template <class T>
struct NearestInversePow10Table {
    // Entry n is the extended value nearest 10^-n, got by one rounded division of two exact
    // operands.
    T value[1 - kRoundToMinDigit];
    NearestInversePow10Table() {
        for (int n = 0; n <= -kRoundToMinDigit; ++n) value[n] = T(1) / kExactPow10<T>.value[n];
    }
};
// The digit range is symmetric and fits the exact table, so every index RoundToT uses exists in
// both tables.
static_assert(kRoundToMaxDigit == -kRoundToMinDigit && -kRoundToMinDigit <= kMaxExactPow10);

template <class T>
const T* NearestInversePow10() {
    // Built on the first call for each number type and reused.
    static const NearestInversePow10Table<T> table;
    return table.value;
}

template <class T>
double ToDoubleT(T value) {
    // Every operand of the program's formulas is a finite number read from a
    // cell, so a result that is infinite has overflowed the extended range on
    // the way, and a NaN can only come from such an infinity.
    if (IsNaN(value)) throw Error("Invalid floating point operation");
    // A finite extended value beyond the double range turns infinite here, as does an infinite
    // input, and is reported as overflow.
    const double d = static_cast<double>(value);
    if (std::isinf(d)) throw OverflowError();
    return d;
}

template <class T>
double RoundToT(T value, int digit) {
    if (digit < kRoundToMinDigit || digit > kRoundToMaxDigit) {
        throw std::invalid_argument("RoundTo: digit out of range");
    }
    if (!IsFinite(value)) return static_cast<double>(value);
    const auto& exact = kExactPow10<T>.value;
    const T* const nearest = NearestInversePow10<T>();
    T result;
    if (digit <= 0) {
        result = Rint(value * exact[-digit]) * nearest[-digit];
    } else {
        result = Rint(value * nearest[digit]) * exact[digit];
    }
    return ToDoubleT(result);  // an overflow of the extended product included
}

}  // namespace

std::size_t FloatToStr(Extended value, char* out) { return FloatToStrT(value, out); }

std::string FloatToStr(Extended value) {
    // The buffer is sized for the longest text FloatToStr can write.
    char buffer[kFloatToStrMaxLength];
    return std::string(buffer, FloatToStr(value, buffer));
}

Extended StrToFloat(std::u16string_view text) { return StrToFloatT<Extended>(text.data(), text.size()); }

Extended StrToFloat(std::string_view utf8Text) { return StrToFloatT<Extended>(utf8Text.data(), utf8Text.size()); }

double RoundTo(Extended value, int digit) { return RoundToT(value, digit); }

double ToDouble(Extended value) { return ToDoubleT(value); }

#if LDBL_MANT_DIG == 64
namespace detail::hard {
// Here long double has the 64-bit mantissa of the extended format, so the same templates run on
// the hardware type.
long double StrToFloat(std::string_view utf8Text) { return StrToFloatT<long double>(utf8Text.data(), utf8Text.size()); }
std::size_t FloatToStr(long double value, char* out) { return FloatToStrT(value, out); }
double RoundTo(long double value, int digit) { return RoundToT(value, digit); }
double ToDouble(long double value) { return ToDoubleT(value); }
}  // namespace detail::hard
#endif

namespace detail::soft {

// The same conversions for the software extended type.
SoftExtended StrToFloat(std::string_view utf8Text) {
    return StrToFloatT<SoftExtended>(utf8Text.data(), utf8Text.size());
}
std::size_t FloatToStr(SoftExtended value, char* out) { return FloatToStrT(value, out); }
double RoundTo(SoftExtended value, int digit) { return RoundToT(value, digit); }
double ToDouble(SoftExtended value) { return ToDoubleT(value); }

// Reads text Parse has already checked, so nothing is validated here. Leading zeros are skipped
// but still counted as fraction places, and trailing zeros are moved into exp10, so "0.0500" gives
// digits "5" with exp10 -2.
SoftExtended ReadDecimal(std::string_view ascii) {
    std::size_t i = 0;
    bool negative = false;
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) negative = ascii[i++] == '-';
    // The significant digits, without leading zeros; value = digits * 10^exp10.
    std::string digits;
    int64_t exp10 = 0;
    bool fraction = false;
    for (; i < ascii.size() && ascii[i] != 'e' && ascii[i] != 'E'; ++i) {
        if (ascii[i] == '.') {
            fraction = true;
            continue;
        }
        if (fraction) --exp10;
        if (digits.empty() && ascii[i] == '0') continue;
        digits += ascii[i];
    }
    if (i < ascii.size()) {
        ++i;
        bool expNegative = false;
        if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) expNegative = ascii[i++] == '-';
        int64_t e = 0;
        for (; i < ascii.size(); ++i) e = std::min<int64_t>(e * 10 + (ascii[i] - '0'), 1000000000);
        exp10 += expNegative ? -e : e;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp10;
    }
    if (digits.empty()) return SoftExtended::Zero(negative);
    // The value lies in [10^(count - 1 + exp10), 10^(count + exp10)); the largest
    // extended value is below 1.2E4932, half the smallest denormal above 1.8E-4951.
    const int64_t count = static_cast<int64_t>(digits.size());
    // A value of at least 10^(count - 1 + exp10) overflows when that power is 10^4933 or more, and
    // one below 10^-4951 rounds to zero: "1e4933" has count 1 and exp10 4933, 4934 in all, so it
    // is infinite.
    if (count + exp10 > 4933) return SoftExtended::Infinity(negative);
    if (count + exp10 < -4951) return SoftExtended::Zero(negative);

    BigUInt num(0);
    for (char c : digits) {
        num.MulSmall(10);
        num.AddSmall(static_cast<uint64_t>(c - '0'));
    }
    BigUInt den(1);
    // The value is now digits * 5^e * 2^e, with 5^e moved into den for negative e.
    const int e = static_cast<int>(exp10);  // value = num / den * 2^e
    if (e >= 0) {
        num.MulPow5(e);
    } else {
        den.MulPow5(-e);
    }
    // q = floor(num * 2^k / den) with 64 bits, or fewer where the lowest bit
    // would weigh less than the smallest denormal.
    const auto quotient = [&](int k, BigUInt& remainder, BigUInt& divisor) {
        remainder = num;
        divisor = den;
        if (k >= 0) {
            remainder.ShiftLeft(k);
        } else {
            divisor.ShiftLeft(-k);
        }
        return DivideSmallQuotient(remainder, divisor);
    };
    // Estimates the shift that puts num * 2^k / den in [2^62, 2^64); num 512 against den 1000 have
    // equal bit lengths, so k = 63, and 512/1000 * 2^63 is below 2^63, so k becomes 64 on the
    // retry.
    int k = 63 - (num.BitLength() - den.BitLength());
    BigUInt rem(0), div(0);
    uint64_t q = quotient(k, rem, div);
    if ((q >> 63) == 0) q = quotient(++k, rem, div);
    // When the lowest bit of q would weigh less than the smallest denormal, k is reset so that the
    // exponent equals kDenormalExponent and q keeps fewer bits.
    if (e - k < SoftExtended::kDenormalExponent) {
        k = e - SoftExtended::kDenormalExponent;
        q = quotient(k, rem, div);
    }
    rem.ShiftLeft(1);  // twice the remainder against the divisor
    const int c = Compare(rem, div);
    int exponent2 = e - k;
    // Rounds halves to even; q = 2^64 - 1 rounding up wraps to 0 and becomes 2^63 with the
    // exponent one higher.
    if (c > 0 || (c == 0 && (q & 1) != 0)) {
        if (++q == 0) {  // 2^64
            q = uint64_t{1} << 63;
            ++exponent2;
        }
    }
    return SoftExtended::FromParts(negative, q, exponent2);  // exact, or infinite past the range
}

}  // namespace detail::soft

}  // namespace veltora
