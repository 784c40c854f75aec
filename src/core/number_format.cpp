/*
 * Formats long double values with std::to_chars, which writes a point whatever the locale.
 * SignificantDigits turns a rounded scientific rendering into a digit string and a decimal
 * exponent. The Exponent, General and rounded Fixed texts are assembled from these, while
 * FixedText takes the fixed rendering directly. FloatToStrF handles NaN and infinities first and
 * clamps precision to 1..18 and digits to 0..18, so the other helpers see only finite values.
 */
#include "core/number_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelvara::core {

namespace {

// Decimal digits of |value| rounded to n significant digits (1..20), and the
// position of the decimal point relative to the first digit (d.ddd x 10^(exp10)).
struct Digits {
    std::string digits; // exactly n digits
    int exp10 = 0;
};

Digits SignificantDigits(Extended value, int n) {
    char buf[128];
    // n - 1 fraction digits in scientific form give n significant digits. For example, 123.4 with
    // n = 3 is "1.23e+02", giving digits "123" and exp10 2.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             n - 1);
    std::string s(buf, res.ptr);
    Digits d;
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.exp10 = std::atoi(s.c_str() + e + 1);
    return d;
}

std::string FixedText(Extended value, int decimals) {
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    // No negative zero: "-0.00" becomes "0.00".
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string ExponentText(Extended value, int precision, int expDigits, bool plusSign) {
    // Zero has no exponent to derive, so its text is built by hand: precision 3 and expDigits 2
    // give "0.00E+00".
    if (value == 0) {
        std::string s = "0";
        if (precision > 1) s.append(1, '.').append(precision - 1, '0');
        s += plusSign ? "E+" : "E";
        return s.append(std::max(expDigits, 1), '0');
    }
    const Digits d = SignificantDigits(value, precision);
    std::string s = value < 0 ? "-" : "";
    s += d.digits.substr(0, 1);
    if (precision > 1) s.append(1, '.').append(d.digits, 1);
    std::string e = std::to_string(std::abs(d.exp10));
    if (static_cast<int>(e.size()) < expDigits) e.insert(0, expDigits - e.size(), '0');
    return s + "E" + (d.exp10 < 0 ? "-" : (plusSign ? "+" : "")) + e;
}

std::string NonFinite(Extended value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string FixedFormat(Extended value, int precision, int digits) {
    if (value == 0) return FixedText(0, digits);
    // This counts the digits before the point: 123.4 gives 3, and 0.05 gives -1.
    const int intDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // For example, 1234.5 at precision 3 gives "1.23E+3"; expDigits 0 leaves the exponent
    // unpadded.
    if (intDigits > precision) return ExponentText(value, precision, 0, true);
    if (intDigits + digits <= precision) return FixedText(value, digits);
    // More decimals requested than the precision carries: round to `precision`
    // significant digits and pad the remaining decimals with zeros.
    const Digits d = SignificantDigits(value, precision);
    // Rounding can add a digit. With precision 3 and 2 decimals, 999.96 becomes "1.00e+03", so
    // exp10 is 3 and the exponent form is used.
    if (d.exp10 + 1 > precision) return ExponentText(value, precision, 0, true);
    std::string intPart, frac;
    for (int i = 0; i <= d.exp10 || i == 0; ++i)
        intPart += (i >= 0 && i < precision && d.exp10 >= 0) ? d.digits[i] : '0';
    if (d.exp10 < 0) intPart.assign(1, '0');
    // Example: 0.012345 with precision 3 and 5 decimals has digits "123" and exp10 -2. Decimal 1
    // reads index -1 and becomes "0", decimals 2 to 4 read "123", and decimal 5 is padding, giving
    // "0.01230".
    for (int k = 1; k <= digits; ++k) {
        const int idx = d.exp10 + k; // digit index of decimal k
        frac += (idx >= 0 && idx < precision) ? d.digits[idx] : '0';
    }
    std::string s = (value < 0 ? "-" : "") + intPart;
    if (digits > 0) s.append(1, '.').append(frac);
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string GeneralFormat(Extended value, int precision) {
    if (value == 0) return "0";
    const Digits d = SignificantDigits(value, precision);
    std::string digits = d.digits;
    // Trailing zeros are dropped before the layout is chosen. For example, 1.5e-7 at precision 15
    // keeps "15" and, with exp10 -7, gives "1.5E-7".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const std::string sign = value < 0 ? "-" : "";
    if (d.exp10 >= precision || d.exp10 < -5) {
        std::string s = sign + digits.substr(0, 1);
        if (digits.size() > 1) s.append(1, '.').append(digits, 1);
        return s + "E" + std::to_string(d.exp10);
    }
    // For example, 0.00012 has exp10 -4, so three zeros follow "0." before "12".
    if (d.exp10 < 0) return sign + "0." + std::string(-d.exp10 - 1, '0') + digits;
    // For example, 1200 keeps digits "12" with exp10 3, so the integer part is padded with two
    // zeros and no fraction follows.
    std::string intPart = digits.substr(0, std::min<std::size_t>(digits.size(), d.exp10 + 1));
    intPart.append(d.exp10 + 1 - intPart.size(), '0');
    std::string frac = digits.size() > static_cast<std::size_t>(d.exp10 + 1)
                           ? digits.substr(d.exp10 + 1)
                           : std::string();
    return sign + intPart + (frac.empty() ? "" : "." + frac);
}

} // namespace

std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits) {
    if (!std::isfinite(value)) return NonFinite(value);
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
    case FloatFormat::Fixed:
        return FixedFormat(value, precision, digits);
    case FloatFormat::Exponent:
        return ExponentText(value, precision, std::min(digits, 4), true);
    case FloatFormat::General:
        // General leaves the switch, so any value not listed in the switch also gets the general
        // form.
        break;
    }
    return GeneralFormat(value, precision);
}

std::string FloatToStr(Extended value) {
    return FloatToStrF(value, FloatFormat::General, 15, 0);
}

std::string FormatWidth(Extended value, int width, int decimals) {
    // Negative decimals count as 0, and a non-finite text is padded like a number.
    std::string s =
        std::isfinite(value) ? FixedText(value, std::max(decimals, 0)) : NonFinite(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string FormatIntWidth(long long value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

} // namespace kelvara::core
