// The one number writer of both programs. Texts always use a point as decimal
// separator, independent of the C locale.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::core {

enum class FloatFormat { General, Exponent, Fixed };

// Fixed:    rounded to `precision` significant digits, then shown with `digits`
//           decimals (padded with zeros); exponent form when the integer part has
//           more than `precision` digits. FloatToStrF(1.2814094, Fixed, 7, 6) = "1.281409".
// Exponent: d.ddd with `precision` significant digits, "E", a sign and at least
//           `digits` exponent digits: FloatToStrF(123.4, Exponent, 3, 2) = "1.23E+02".
// General:  shortest form of at most `precision` significant digits, no trailing
//           zeros; exponent form ("1.5E-7", "1E20") below 1E-5 or beyond `precision`
//           integer digits.
std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits);

// Shortest form with up to 15 significant digits (the general number format).
std::string FloatToStr(Extended value);

// Fixed point with `decimals` decimals (exact rounding), right-aligned in `width`
// characters; a wider number is not cut. FormatWidth(3.14159, 8, 3) = "   3.142".
std::string FormatWidth(Extended value, int width, int decimals);

// Whole number right-aligned in `width` characters.
std::string FormatIntWidth(long long value, int width);

} // namespace kelvara::core
