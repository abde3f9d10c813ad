/*
 * Looks up a user control's factory by class id in a fixed table whose single entry builds a
 * Command. CreateUserControl returns the first entry whose id matches exactly; LoadUserControl
 * builds on it, filling the control from its property record before moving it into place.
 */
#include "controls/control_classes.h"

#include <array>

#include "controls/command.h"

namespace kel::controls {

namespace {

using Factory = std::unique_ptr<forms::UserControl> (*)(forms::Control*, std::string);

struct ControlClass {
  std::string_view classId;
  Factory create;
};

constexpr std::array kClasses{
    ControlClass{
        Command::kClassId,
        [](forms::Control* parent, std::string name) -> std::unique_ptr<forms::UserControl> {
          return std::make_unique<Command>(parent, std::move(name));
        }},
};

}  // namespace

std::unique_ptr<forms::UserControl> CreateUserControl(std::string_view classId,
                                                      forms::Control* parent, std::string name) {
  for (const ControlClass& each : kClasses) {
    // The name moves only into the matching factory, which returns at once.
    if (each.classId == classId) return each.create(parent, std::move(name));
  }
  return nullptr;
}

std::unique_ptr<forms::UserControl> LoadUserControl(std::string_view classId,
                                                    forms::Control* parent, std::string name,
                                                    const forms::PropertyBag& record,
                                                    const platform::PixelRect& place) {
  auto control = CreateUserControl(classId, parent, std::move(name));
  if (!control) return nullptr;
  // Properties are loaded before the move, so the control holds them when the move resizes it.
  control->LoadProperties(record);
  control->Move(place.x, place.y, place.width, place.height);
  return control;
}

}  // namespace kel::controls
