// The number rules the program relies on: reading numbers from text, rounding to whole
// numbers, checked 16-bit and 32-bit conversions and arithmetic, and the two number texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel::classic_rules {

// Reading.

// The whole text as one decimal number: blanks around it, an optional sign, digits with an
// optional fraction after a point (".5" and "5." count), an optional exponent (e or E, an
// optional sign, digits). nullopt when the text is anything else, hexadecimal included.
// A number too large for a double gives an infinity of its sign, so it fits no field.
std::optional<double> ReadNumber(std::string_view text);

// The classic Val, decimal only: blanks, tabs and line feeds are skipped wherever they are,
// the number is read up to the first character that cannot continue it, and 0 when there is
// none ("/p 12 34x" read from its fourth character gives 1234).
// Raises Failure when the number is too large for a double.
double Val(std::string_view text);

// Rounding.

// Nearest whole number; a half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
// Largest whole number not above the value (-1.5 -> -2).
double FloorWhole(double value);

// Range checks and checked conversions. The checked forms raise Failure ("Overflow") when the
// value does not fit; NaN never fits.

bool FitsInt16(double wholeValue);
bool FitsInt32(double wholeValue);
// A value that is already whole, checked against the range (a fraction is a Failure too).
std::int16_t Int16Of(double wholeValue);
std::int32_t Int32Of(double wholeValue);
// Rounded half to even, then checked: the classic CInt and CLng.
std::int16_t CInt(double value);
std::int32_t CLng(double value);

// Checked arithmetic: a result out of range is a Failure.
std::int16_t Add16(std::int16_t a, std::int16_t b);
std::int16_t Sub16(std::int16_t a, std::int16_t b);
std::int16_t Mul16(std::int16_t a, std::int16_t b);
std::int32_t Add32(std::int32_t a, std::int32_t b);
std::int32_t Sub32(std::int32_t a, std::int32_t b);
std::int32_t Mul32(std::int32_t a, std::int32_t b);

// Texts.

// The "#" digit pattern ("##", "###", ...): the value rounded to a whole number, halves away
// from zero as the classic Format does, written without leading zeros and with "-" when
// negative; a value that rounds to 0 gives empty text. More digits than "#"s are all written.
// Raises Failure for a pattern that is not all "#" or for a value that is not finite.
std::string FormatDigits(double value, std::string_view pattern);

// The signed number form: one sign character, a blank for zero and positive numbers and "-"
// for negative ones, then the decimal digits (" 75", " 0", "-1").
std::string SignedNumberText(std::int64_t value);

}  // namespace kel::classic_rules
