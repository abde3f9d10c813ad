// Window titles as window managers and other clients read them: _NET_WM_NAME (UTF-8) first,
// WM_NAME otherwise.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/x11/connection.h"

namespace kel::platform::x11 {

void SetTitle(const Connection& connection, Window window, std::string_view utf8);
std::optional<std::string> TitleOf(const Connection& connection, Window window);

// The client window a window manager's frame holds (marked by WM_STATE): the frame itself
// when it is the client, nothing when it holds none.
std::optional<Window> ClientBelow(const Connection& connection, Window frame);

// Whether some top-level window carries exactly this title. Below a window manager the
// client window sits inside a frame; it is found by its WM_STATE property.
bool TopLevelTitled(const Connection& connection, std::string_view utf8);

}  // namespace kel::platform::x11
