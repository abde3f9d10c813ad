#include "classic_rules/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "classic_rules/failure.h"

namespace kel::classic_rules {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
// What Val steps over anywhere in its text.
bool IsValSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

[[noreturn]] void Overflow() {
  throw Failure("Overflow");
}

// One decimal number read from the front of a text.
struct ScannedNumber {
  std::string plain;       // sign, digits, point and exponent only, as from_chars reads them
  std::size_t end = 0;     // just past the number (and any blanks Val stepped over)
  bool hasDigits = false;  // false: there is no number here
  long magnitude = 0;      // rough power of ten, to tell overflow from underflow
};

// Reads [sign] digits [. digits] [e [sign] digits] from text[pos]; at least one digit before
// or after the point. An exponent without digits is not part of the number. With
// skipSpaces, Val's blanks are stepped over between any two characters.
ScannedNumber ScanNumber(std::string_view text, std::size_t pos, bool skipSpaces) {
  ScannedNumber scan;
  auto skip = [&](std::size_t i) {
    while (skipSpaces && i < text.size() && IsValSpace(text[i])) ++i;
    return i;
  };
  std::size_t i = skip(pos);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') scan.plain += '-';
    i = skip(i + 1);
  }
  long wholeDigits = 0;  // integer digits after leading zeros
  long fractionZeros = 0;
  bool significant = false;
  for (; i < text.size() && IsDigit(text[i]); i = skip(i + 1)) {
    scan.plain += text[i];
    scan.hasDigits = true;
    significant = significant || text[i] != '0';
    if (significant) ++wholeDigits;
  }
  if (i < text.size() && text[i] == '.') {
    scan.plain += '.';
    for (i = skip(i + 1); i < text.size() && IsDigit(text[i]); i = skip(i + 1)) {
      scan.plain += text[i];
      scan.hasDigits = true;
      if (!significant && text[i] == '0') ++fractionZeros;
      significant = significant || text[i] != '0';
    }
  }
  if (!scan.hasDigits) return scan;
  scan.end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = skip(i + 1);
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative = text[j] == '-';
      j = skip(j + 1);
    }
    // Clamped: far beyond any double either way, and safe to hand on.
    long exponent = 0;
    bool exponentDigits = false;
    for (; j < text.size() && IsDigit(text[j]); j = skip(j + 1)) {
      exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000L);
      exponentDigits = true;
    }
    if (exponentDigits) {
      scan.magnitude = negative ? -exponent : exponent;
      scan.plain += 'e' + std::to_string(scan.magnitude);
      scan.end = j;
    }
  }
  scan.magnitude += wholeDigits > 0 ? wholeDigits : -fractionZeros;
  return scan;
}

// The value of a scanned number; a number too large for a double is an infinity.
double ValueOf(const ScannedNumber& scan) {
  double value = 0;
  const char* first = scan.plain.data();
  const char* last = first + scan.plain.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    bool negative = scan.plain.front() == '-';
    value = scan.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
  }
  return value;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  ScannedNumber scan = ScanNumber(text, begin, false);
  if (!scan.hasDigits) return std::nullopt;
  for (std::size_t i = scan.end; i < text.size(); ++i) {
    if (!IsBlank(text[i])) return std::nullopt;
  }
  return ValueOf(scan);
}

double Val(std::string_view text) {
  ScannedNumber scan = ScanNumber(text, 0, true);
  if (!scan.hasDigits) return 0;
  double value = ValueOf(scan);
  if (std::isinf(value)) Overflow();
  return value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double below = std::floor(value);
  double rest = value - below;  // exact whenever it is near a half
  if (rest < 0.5) return below;
  if (rest > 0.5) return below + 1;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double FloorWhole(double value) {
  return std::floor(value);
}

bool FitsInt16(double wholeValue) {
  return wholeValue >= -32768.0 && wholeValue <= 32767.0;
}

bool FitsInt32(double wholeValue) {
  return wholeValue >= -2147483648.0 && wholeValue <= 2147483647.0;
}

std::int16_t Int16Of(double wholeValue) {
  if (!FitsInt16(wholeValue) || std::floor(wholeValue) != wholeValue) Overflow();
  return static_cast<std::int16_t>(wholeValue);
}

std::int32_t Int32Of(double wholeValue) {
  if (!FitsInt32(wholeValue) || std::floor(wholeValue) != wholeValue) Overflow();
  return static_cast<std::int32_t>(wholeValue);
}

std::int16_t CInt(double value) {
  return Int16Of(RoundHalfEven(value));
}
std::int32_t CLng(double value) {
  return Int32Of(RoundHalfEven(value));
}

std::int16_t Add16(std::int16_t a, std::int16_t b) {
  return Int16Of(double(a) + double(b));
}
std::int16_t Sub16(std::int16_t a, std::int16_t b) {
  return Int16Of(double(a) - double(b));
}
std::int16_t Mul16(std::int16_t a, std::int16_t b) {
  return Int16Of(double(a) * double(b));
}
// Products of two 32-bit numbers are exact in a double only up to 2^53, so use 64 bits.
std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return Int32Of(double(a) + double(b));
}
std::int32_t Sub32(std::int32_t a, std::int32_t b) {
  return Int32Of(double(a) - double(b));
}
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  std::int64_t product = std::int64_t{a} * std::int64_t{b};
  if (product < std::numeric_limits<std::int32_t>::min() ||
      product > std::numeric_limits<std::int32_t>::max()) {
    Overflow();
  }
  return static_cast<std::int32_t>(product);
}

std::string FormatDigits(double value, std::string_view pattern) {
  if (pattern.empty() || pattern.find_first_not_of('#') != std::string_view::npos) {
    throw Failure("Unsupported number pattern");
  }
  if (!std::isfinite(value)) Overflow();
  double whole = std::round(value);  // halves away from zero
  if (whole == 0) return {};
  char buffer[400];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
  return std::string(buffer, end);
}

std::string SignedNumberText(std::int64_t value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

}  // namespace kel::classic_rules
