// An array of like controls that share a name and whose events carry the index: Labels(9),
// MusicOptionMarks(2). Indexes need not be contiguous; asking for one that was never loaded is a
// Failure, as the classic runtime raises for a missing element.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "classic_rules/failure.h"
#include "forms/control.h"

namespace kel::dialog {

template <typename ControlKind>
class ControlArray {
 public:
  explicit ControlArray(std::string name) : name_(std::move(name)) {}

  // Creates the element of that index on `parent`.
  ControlKind& Load(int index, forms::Control* parent) {
    auto made = std::make_unique<ControlKind>(parent, name_ + "(" + std::to_string(index) + ")");
    ControlKind& element = *made;
    elements_[index] = std::move(made);
    return element;
  }

  ControlKind& operator()(int index) const {
    const auto found = elements_.find(index);
    if (found == elements_.end())
      throw classic_rules::Failure("Control array element does not exist");
    return *found->second;
  }

  // Index and element, lowest index first.
  const std::map<int, std::unique_ptr<ControlKind>>& Elements() const { return elements_; }

 private:
  std::string name_;
  std::map<int, std::unique_ptr<ControlKind>> elements_;
};

}  // namespace kel::dialog
