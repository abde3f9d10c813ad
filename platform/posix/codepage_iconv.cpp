// Code page 932 through iconv's own "CP932" tables, so the bytes never depend on the locale.
#include <iconv.h>

#include <cerrno>

#include "platform/codepage.h"

namespace kel::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns false at a byte sequence it cannot convert, with
  // `in` left on that sequence. An incomplete sequence at the end counts as unconvertible.
  bool Convert(std::string_view& in, std::string& out) {
    char buffer[4096];
    while (!in.empty()) {
      char* source = const_cast<char*>(in.data());
      std::size_t sourceLeft = in.size();
      char* target = buffer;
      std::size_t targetLeft = sizeof buffer;
      std::size_t result = iconv(cd_, &source, &sourceLeft, &target, &targetLeft);
      int error = errno;
      out.append(buffer, target);
      in.remove_prefix(in.size() - sourceLeft);
      if (result != static_cast<std::size_t>(-1)) continue;
      if (error == E2BIG) continue;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  std::string out;
  if (!converter.Ok() || !converter.Convert(utf8, out)) return std::nullopt;
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  Converter converter("UTF-8", "CP932");
  std::string out;
  if (!converter.Ok()) return out;
  while (!converter.Convert(cp932, out)) {
    out += kReplacement;
    cp932.remove_prefix(1);
  }
  return out;
}

}  // namespace kel::platform
