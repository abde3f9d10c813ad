/*
 * Keeps a control's named property values in a map whose std::less<> comparator allows string_view
 * lookups. SameValue decides equality through NumberOf, and WriteProperty uses it to keep only
 * values that differ from their defaults.
 */
#include "forms/property_bag.h"

#include "classic_rules/numbers.h"

namespace kel::forms {

std::optional<double> NumberOf(const PropertyValue& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? -1.0 : 0.0;
  if (const auto* text = std::get_if<std::string>(&value)) return classic_rules::ReadNumber(*text);
  return std::nullopt;
}

bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  const bool aText = std::holds_alternative<std::string>(a);
  const bool bText = std::holds_alternative<std::string>(b);
  // Two texts compare as texts; a text against a number compares by value.
  if (aText && bText) return a == b;
  // A text against a number, or two numbers or flags, compare by value: "1" equals 1.0, and true
  // equals -1.0. Fonts have no number and fall back to variant equality.
  if (const auto x = NumberOf(a), y = NumberOf(b); x && y) return *x == *y;
  return a == b;
}

PropertyValue PropertyBag::ReadProperty(std::string_view key,
                                        const PropertyValue& defaultValue) const {
  const auto found = values_.find(key);
  return found == values_.end() ? defaultValue : found->second;
}

void PropertyBag::WriteProperty(std::string_view key, const PropertyValue& value,
                                const PropertyValue& defaultValue) {
  // Writing the default erases the key, so the bag holds only values that differ from their
  // defaults.
  if (SameValue(value, defaultValue)) {
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    return;
  }
  values_.insert_or_assign(std::string(key), value);
}

}  // namespace kel::forms
