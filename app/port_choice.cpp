/*
 * Picks the port a run draws on by trying each offered port in order and keeping the first that
 * opens. Along the way it builds one line of reasons in why, with entries of the form "port:
 * reason" joined by "; ".
 */
#include "app/port_choice.h"

namespace kel::app {

namespace {

void AddReason(std::string& why, std::string_view port, std::string_view reason) {
  if (!why.empty()) why += "; ";
  why += port;
  why += ": ";
  why += reason;
}

}  // namespace

bool OffersPort(std::span<const Port> ports, std::string_view name) {
  for (const Port& port : ports) {
    if (port.name == name) return true;
  }
  return false;
}

PortChoice ChoosePort(std::span<const Port> ports, bool fullScreenRun, std::string_view forced) {
  PortChoice choice;
  for (const Port& port : ports) {
    const bool named = !forced.empty() && port.name == forced;
    // With --backend given, only its port is tried; if it cannot serve the run, the choice stays
    // empty.
    if (!forced.empty() && !named) continue;
    if (port.fullScreenOnly && !fullScreenRun) {
      AddReason(choice.why, port.name, "draws only the full-screen run");
      continue;
    }
    std::string why;
    // A port with no open function counts as one that cannot start.
    choice.platform = port.open ? port.open(why) : nullptr;
    if (choice.platform) {
      choice.name = port.name;
      if (why.empty()) why = "it opens here";
      AddReason(choice.why, port.name, named ? why + " (asked for with --backend)" : why);
      return choice;
    }
    AddReason(choice.why, port.name, why.empty() ? "it cannot start here" : why);
  }
  return choice;
}

}  // namespace kel::app
