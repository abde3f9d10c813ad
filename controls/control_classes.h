// The user controls a form can be built from, by the class id its records name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "forms/property_bag.h"
#include "forms/user_control.h"

namespace kel::controls {

// A new control of the class on `parent`; nullptr for a class id nobody registered.
std::unique_ptr<forms::UserControl> CreateUserControl(std::string_view classId,
                                                      forms::Control* parent, std::string name);

// As a host creates a control from its record: created, loaded, placed (in the parent's
// pixels, which sends it its first resize). nullptr for an unknown class id.
std::unique_ptr<forms::UserControl> LoadUserControl(std::string_view classId,
                                                    forms::Control* parent, std::string name,
                                                    const forms::PropertyBag& record,
                                                    const platform::PixelRect& place);

}  // namespace kel::controls
