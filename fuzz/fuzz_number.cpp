// Fuzz target for the number texts. Each input is read twice:
//  - as text (UTF-8 bytes, and the same bytes widened to UTF-16): it must
//    either give a number or throw ConvertError naming the text, both
//    readings must agree, and the number must survive FloatToStr and back;
//  - when it has 10 bytes or more, its first 10 bytes as an extended bit
//    pattern: the text shown for it must have the documented shape and read
//    back within the rounding of its last digit.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "HostLongDouble.h"
#include "number/NumText.h"

namespace {

using veltora::Extended;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "number fuzz check failed: %s [%s]\n", what, detail.c_str());
    std::abort();
}

constexpr std::string_view kSuffix = "' is not a valid floating point value";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -?(0 | plain with <= 15 significant digits, no trailing zero after '.' |
//    d[.ddd]E-?n), and returns the decimal exponent of the first digit.
bool ShownShape(const std::string& t, int& exponent) {
    std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
    const std::string_view s(t.data() + i, t.size() - i);
    if (s == "0") return i == 0 ? (exponent = 0, true) : false;
    const std::size_t e = s.find('E');
    const std::string_view mant = s.substr(0, e);
    if (mant.empty() || mant.back() == '.') return false;
    const std::size_t point = std::min(mant.find('.'), mant.size());
    if (mant.find('.', point + 1) != std::string_view::npos) return false;
    int significant = 0;
    std::size_t first = std::string_view::npos;
    for (std::size_t k = 0; k < mant.size(); ++k) {
        if (k == point) continue;
        if (!IsDigit(mant[k])) return false;
        if (first == std::string_view::npos && mant[k] != '0') first = k;
        if (first != std::string_view::npos) ++significant;
    }
    if (first == std::string_view::npos || significant > 15) return false;
    if (point < mant.size() && mant.back() == '0') return false;
    if (e != std::string_view::npos) {
        if (mant.size() > 1 && point != 1) return false;  // d or d.ddd
        if (first != 0) return false;
        std::string_view x = s.substr(e + 1);
        const bool negative = !x.empty() && x[0] == '-';
        if (negative) x.remove_prefix(1);
        if (x.empty() || x[0] == '0') return false;
        int v = 0;
        for (char c : x) {
            if (!IsDigit(c)) return false;
            v = v * 10 + (c - '0');
        }
        exponent = negative ? -v : v;
        return exponent < -4 || exponent >= 15;
    }
    if (first > point && first > 1) {  // 0.000ddd
        if (mant[0] != '0' || point != 1) return false;
    } else if (first != 0) {
        return false;  // no leading zeros in front of the integer digits
    }
    exponent = first < point ? static_cast<int>(point - first) - 1 : static_cast<int>(point) - static_cast<int>(first);
    return exponent >= -4 && exponent < 15;
}

void CheckShown(Extended x) {
    using veltora::testing::ToLong;
    const std::string text = veltora::FloatToStr(x);
    if (veltora::IsNaN(x)) {
        if (text != "NAN") Fail("NaN text", text);
        return;
    }
    if (veltora::IsInf(x)) {
        if (text != (x < 0 ? "-INF" : "INF")) Fail("infinity text", text);
        return;
    }
    int exponent = 0;
    if (!ShownShape(text, exponent)) Fail("shape", text);
    if ((text[0] == '-') != (x < 0)) Fail("sign", text);
    Extended y;
    try {
        y = veltora::StrToFloat(text);
    } catch (const veltora::Error&) {
        Fail("shown text does not read back", text);
    }
    // Half a unit of the 15th digit, plus the 18-digit rounding before it,
    // plus one unit in x's last place.
    // Measured in the host's long double, which holds every extended value.
    const long double lx = ToLong(x), ly = ToLong(y);
    const long double unit15 = std::pow(10.0L, static_cast<long double>(exponent - 14));
    const Extended ax = x < 0 ? -x : x;
    const long double ulp = ToLong(veltora::testing::NextUp(ax)) - ToLong(ax);
    if (!(std::fabs(ly - lx) <= unit15 * 0.5005L + ulp)) Fail("read back too far", text);
    if (std::fabs(ly) >= ToLong(std::numeric_limits<Extended>::min()) && veltora::FloatToStr(y) != text) {
        Fail("shown text changes on the second round", text);
    }
    try {
        const double r = veltora::RoundTo(x, -2);
        if (!(std::fabs(r - lx) <= 0.0051L + std::fabs(lx) * 1e-15L)) Fail("RoundTo moved too far", text);
    } catch (const veltora::OverflowError&) {
        if (std::fabs(lx) < DBL_MAX / 2) Fail("RoundTo overflow", text);
    }
}

void CheckText(std::string_view text) {
    std::u16string wide(text.begin(), text.end());
    for (auto& c : wide) c = static_cast<unsigned char>(c);
    bool ok8 = true;
    bool ok16 = true;
    Extended v8 = 0;
    Extended v16 = 0;
    try {
        v8 = veltora::StrToFloat(text);
    } catch (const veltora::ConvertError& e) {
        ok8 = false;
        const std::string_view m = e.what();
        if (m.size() < kSuffix.size() + 1 || m[0] != '\'' || m.substr(m.size() - kSuffix.size()) != kSuffix) {
            if (text.find('\0') == std::string_view::npos) Fail("message", std::string(m));
        }
    }
    try {
        v16 = veltora::StrToFloat(wide);
    } catch (const veltora::ConvertError&) {
        ok16 = false;
    }
    if (ok8 != ok16) Fail("UTF-8 and UTF-16 readings disagree", std::string(text));
    if (!ok8) return;
    if (!(v8 == v16 && veltora::testing::SignBit(v8) == veltora::testing::SignBit(v16))) {
        Fail("values disagree", std::string(text));
    }
    if (!veltora::IsFinite(v8)) Fail("non-finite value read", std::string(text));
    CheckShown(v8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= 10) {
        std::uint64_t mantissa;
        std::uint16_t signExponent;
        std::memcpy(&mantissa, data, 8);
        std::memcpy(&signExponent, data + 8, 2);
        Extended x = veltora::ExtendedFromBits(mantissa, signExponent);
        if ((signExponent & 0x7FFF) == 0 && (mantissa >> 63) != 0) {
            // A pseudo-denormal shows the value it stands for; the checks need
            // the canonical form of that value (the C library's nextafter does not
            // expect the other one).
            Extended canonical = veltora::testing::ToExtended(std::ldexp(static_cast<long double>(mantissa), -16445));
            if (signExponent & 0x8000) canonical = -canonical;
            if (veltora::FloatToStr(x) != veltora::FloatToStr(canonical)) {
                Fail("pseudo-denormal", veltora::FloatToStr(x));
            }
            x = canonical;
        }
        CheckShown(x);
    }
    return 0;
}
