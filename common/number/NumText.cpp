#include "number/NumText.h"

#include <locale.h>
#include <stdlib.h>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "number/NumTextDetail.h"

namespace veltora {
namespace {

using u128 = unsigned __int128;
using std::int64_t;
using std::uint64_t;

constexpr uint64_t k1e17 = 100000000000000000ULL;
constexpr uint64_t k1e18 = 1000000000000000000ULL;
constexpr uint64_t k1e15 = 1000000000000000ULL;
constexpr uint64_t k1e14 = 100000000000000ULL;

struct Pow10Entry {
  uint64_t hi;
  uint64_t lo;
  int exponent2;
};
#include "number/Pow10Table.inc"

// floor(log10(2^b)) for |b| <= 16600 (checked against an exact table for
// that whole range when the constant was chosen).
inline int FloorLog10Pow2(int b) {
  return static_cast<int>((static_cast<int64_t>(b) * 169464822037455LL) >> 49);
}

inline int FloorDiv(int a, int b) {
  int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// 10^p as m * 2^e with m in [2^127, 2^128) and m <= 10^p / 2^e < m + 3.
struct Pow10Approx {
  u128 m;
  int e;
};

inline Pow10Approx Pow10(int p) {
  const int i = FloorDiv(p, kPow10Step);
  const int j = p - i * kPow10Step;
  assert(i >= kPow10CoarseFirst && i <= kPow10CoarseLast);
  const Pow10Entry& a = kPow10Coarse[i - kPow10CoarseFirst];
  if (j == 0) return {(static_cast<u128>(a.hi) << 64) | a.lo, a.exponent2};
  const Pow10Entry& b = kPow10Fine[j];  // exact
  const u128 ll = static_cast<u128>(a.lo) * b.lo;
  const u128 lh = static_cast<u128>(a.lo) * b.hi;
  const u128 hl = static_cast<u128>(a.hi) * b.lo;
  const u128 hh = static_cast<u128>(a.hi) * b.hi;
  const u128 mid = (ll >> 64) + static_cast<uint64_t>(lh) + static_cast<uint64_t>(hl);
  const u128 high = hh + (lh >> 64) + (hl >> 64) + (mid >> 64);
  const uint64_t low = static_cast<uint64_t>(mid);  // bits 64..127 of the product
  // The product is in [2^254, 2^256); keep its top 128 bits, cutting the rest.
  // Cut-off error < 1, plus (a's own error < 1) * b / 2^127 < 2: below 3 in all.
  if (high >> 127) return {high, a.exponent2 + b.exponent2 + 128};
  return {(high << 1) | (low >> 63), a.exponent2 + b.exponent2 + 127};
}

// ---------------------------------------------------------------------------
// Big unsigned integers, only for the exact digit path.

class BigUInt {
 public:
  explicit BigUInt(uint64_t v) {
    if (v != 0) limbs_.push_back(v);
  }

  void MulSmall(uint64_t f) {
    uint64_t carry = 0;
    for (uint64_t& limb : limbs_) {
      const u128 t = static_cast<u128>(limb) * f + carry;
      limb = static_cast<uint64_t>(t);
      carry = static_cast<uint64_t>(t >> 64);
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  void MulPow5(int n) {
    constexpr uint64_t k5pow27 = 7450580596923828125ULL;
    for (; n >= 27; n -= 27) MulSmall(k5pow27);
    uint64_t f = 1;
    for (; n > 0; --n) f *= 5;
    if (f != 1) MulSmall(f);
  }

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

  void ShiftRight1() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const uint64_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> 1) | (next << 63);
    }
    Trim();
  }

  friend int Compare(const BigUInt& a, const BigUInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // *this -= other; requires *this >= other.
  void Subtract(const BigUInt& other) {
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

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint64_t> limbs_;
};

// floor(num / den) when it is below 2^64; num becomes the remainder.
uint64_t DivideSmallQuotient(BigUInt& num, BigUInt den) {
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
  if (c > 0 || (c == 0 && (q & 1) != 0)) ++q;
  return q;
}

inline void Normalize(detail::Binary& v) {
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
    const unsigned pair = static_cast<unsigned>(d % 100);
    d /= 100;
    std::memcpy(out + pos, kDigitPairs + 2 * pair, 2);
  }
  out[0] = static_cast<char>('0' + d);
}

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

const char16_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

// Copies valid UTF-8 through; each byte that does not start a valid
// sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
      out += static_cast<char>(b0);
      ++i;
      continue;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4, c = b0 & 0x07, min = 0x10000;
    }
    bool ok = len != 0 && i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
      } else {
        c = (c << 6) | (b & 0x3F);
      }
    }
    ok = ok && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (ok) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      AppendUtf8(out, kReplacement);
      ++i;
    }
  }
  return out;
}

[[noreturn]] void ThrowConvertError(std::string utf8Text) {
  throw ConvertError("'" + utf8Text + "' is not a valid floating point value");
}

constexpr long double kExactPow10[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kMaxExactPow10 = 27;  // 5^27 < 2^64 <= 5^28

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

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

enum class ParseResult { Ok, Invalid };

// Reads text[begin, end) (already known to match the grammar) with the C library.
template <class Ch>
long double ReadExactly(const Ch* text, std::size_t begin, std::size_t end) {
  std::string ascii;
  ascii.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) ascii += static_cast<char>(text[i]);
  return strtold_l(ascii.c_str(), nullptr, CLocale());
}

template <class Ch>
inline bool IsDigit(Ch c) {
  return c >= Ch('0') && c <= Ch('9');
}

template <class Ch>
ParseResult Parse(const Ch* s, std::size_t n, long double& result) {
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
  int significant = 0;
  int64_t exp10 = 0;
  bool droppedNonZero = false;
  bool anyDigit = false;
  // One digit, before the separator (fraction false) or after it: the first
  // 19 significant ones go into mant; beyond them an integer digit scales the
  // value up and a fraction digit is dropped.
  auto take = [&](unsigned d, bool fraction) {
    anyDigit = true;
    if (significant < 19) {
      if (mant != 0 || d != 0) {
        mant = mant * 10 + d;
        ++significant;
      }
      if (fraction) --exp10;
    } else {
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
  if (!anyDigit) {
    if (separator && i == end) {  // ".", "+.", "-."
      result = negative ? -0.0L : 0.0L;
      return ParseResult::Ok;
    }
    return ParseResult::Invalid;
  }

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
  if (i != end) return ParseResult::Invalid;

  if (mant == 0) {
    result = negative ? -0.0L : 0.0L;
    return ParseResult::Ok;
  }
  if (!droppedNonZero && !hugeExponent) {
    // Both operands exact in extended precision: one correctly rounded operation.
    long double v = -1;
    if (exp10 >= 0 && exp10 <= kMaxExactPow10) {
      v = static_cast<long double>(mant) * kExactPow10[exp10];
    } else if (exp10 < 0 && exp10 >= -kMaxExactPow10) {
      v = static_cast<long double>(mant) / kExactPow10[-exp10];
    } else if (exp10 > kMaxExactPow10 && exp10 - kMaxExactPow10 <= 18 - significant) {
      // The surplus power still fits the integer: mant * 10^extra < 10^18.
      v = static_cast<long double>(mant * kPow10U64[exp10 - kMaxExactPow10]) *
          kExactPow10[kMaxExactPow10];
    }
    if (v >= 0) {
      result = negative ? -v : v;
      return ParseResult::Ok;
    }
  }
  const long double v = ReadExactly(s, numberBegin, end);
  if (std::isinf(v)) return ParseResult::Invalid;  // beyond the extended range
  result = v;
  return ParseResult::Ok;
}

}  // namespace

// ---------------------------------------------------------------------------

namespace detail {

Decoded Decode(Extended value) {
  uint64_t m;
  uint16_t se;
  std::memcpy(&m, &value, sizeof m);
  std::memcpy(&se, reinterpret_cast<const unsigned char*>(&value) + 8, sizeof se);
  const bool negative = (se & 0x8000) != 0;
  const int biased = se & 0x7FFF;
  const bool integerBit = (m >> 63) != 0;
  if (biased == 0x7FFF) {
    if (m == (uint64_t{1} << 63)) return {Kind::Infinite, negative, {0, 0}};
    return {Kind::NaN, negative, {0, 0}};
  }
  if (biased == 0) {
    if (m == 0) return {Kind::Zero, negative, {0, 0}};
    return {Kind::Finite, negative, {m, 1 - 16383 - 63}};  // denormal or pseudo-denormal
  }
  if (!integerBit) return {Kind::NaN, negative, {0, 0}};  // unnormal
  return {Kind::Finite, negative, {m, biased - 16383 - 63}};
}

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
    const uint64_t whole = static_cast<uint64_t>(top >> sh);
    if (whole >= k1e18) {  // k was one too low
      ++k;
      continue;
    }
    // First 64 bits of the fraction. The exact fraction * 2^64 lies in
    // [f, f + 4): cut-off bits < 1, power error < 3 * m / 2^64 < 3.
    const uint64_t f = static_cast<uint64_t>((top << (128 - sh)) >> 64);
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    uint64_t digits = whole;
    if (f > kHalf) {
      ++digits;
    } else if (f >= kHalf - 8) {
      return false;  // at or near an exact half: let the exact path decide
    }
    if (digits == k1e18) {  // rounded up to the next power of ten
      digits = k1e17;
      ++k;
    }
    out = {digits, k};
    return true;
  }
}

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

Decimal18 ToDecimal18(Binary value) {
  Decimal18 d;
  if (ToDecimal18Fast(value, d)) return d;
  return ToDecimal18Exact(value);
}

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
    out[n++] = '0';
    out[n++] = '.';
    for (int z = -1; z > e; --z) out[n++] = '0';
    std::memcpy(out + n, digits, count);
    n += count;
  }
  return n;
}

}  // namespace detail

std::size_t FloatToStr(Extended value, char* out) {
  const detail::Decoded d = detail::Decode(value);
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

std::string FloatToStr(Extended value) {
  char buffer[kFloatToStrMaxLength];
  return std::string(buffer, FloatToStr(value, buffer));
}

Extended StrToFloat(std::u16string_view text) {
  long double v;
  if (Parse(text.data(), text.size(), v) != ParseResult::Ok) ThrowConvertError(ToUtf8(text));
  return v;
}

Extended StrToFloat(std::string_view utf8Text) {
  long double v;
  if (Parse(utf8Text.data(), utf8Text.size(), v) != ParseResult::Ok) {
    ThrowConvertError(SanitizeUtf8(utf8Text));
  }
  return v;
}

namespace {
// The extended values nearest to 10^-n.
constexpr long double kNearestInversePow10[] = {
    1e0L,   1e-1L,  1e-2L,  1e-3L,  1e-4L,  1e-5L,  1e-6L,  1e-7L,  1e-8L,  1e-9L,  1e-10L,
    1e-11L, 1e-12L, 1e-13L, 1e-14L, 1e-15L, 1e-16L, 1e-17L, 1e-18L, 1e-19L, 1e-20L};
static_assert(sizeof kNearestInversePow10 / sizeof kNearestInversePow10[0] == 1 - kRoundToMinDigit);
static_assert(kRoundToMaxDigit == -kRoundToMinDigit);
}  // namespace

double RoundTo(Extended value, int digit) {
  if (digit < kRoundToMinDigit || digit > kRoundToMaxDigit) {
    throw std::invalid_argument("RoundTo: digit out of range");
  }
  if (!std::isfinite(value)) return static_cast<double>(value);
  long double result;
  if (digit <= 0) {
    result = rintl(value * kExactPow10[-digit]) * kNearestInversePow10[-digit];
  } else {
    result = rintl(value * kNearestInversePow10[digit]) * kExactPow10[digit];
  }
  return ToDouble(result);  // an overflow of the extended product included
}

double ToDouble(Extended value) {
  // Every operand of the program's formulas is a finite number read from a
  // cell, so a result that is infinite has overflowed the extended range on
  // the way, and a NaN can only come from such an infinity.
  if (std::isnan(value)) throw Error("Invalid floating point operation");
  const double d = static_cast<double>(value);
  if (std::isinf(d)) throw OverflowError();
  return d;
}

}  // namespace veltora
