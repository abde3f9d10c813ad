// A control's property record: named values kept for each instance. Reading gives the stored
// value or the default; writing leaves the key out when the value equals the default. Numbers
// compare by value whatever form they take, so the text "1" equals the number 1 and true.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/platform.h"

namespace kel::forms {

using PropertyValue = std::variant<std::string, double, bool, platform::FontSpec>;

// The number a value stands for, if any (true is -1, false 0).
std::optional<double> NumberOf(const PropertyValue& value);
bool SameValue(const PropertyValue& a, const PropertyValue& b);

class PropertyBag {
 public:
  PropertyValue ReadProperty(std::string_view key, const PropertyValue& defaultValue) const;
  void WriteProperty(std::string_view key, const PropertyValue& value,
                     const PropertyValue& defaultValue);
  bool Contains(std::string_view key) const { return values_.contains(std::string(key)); }
  const std::map<std::string, PropertyValue, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, PropertyValue, std::less<>> values_;
};

}  // namespace kel::forms
