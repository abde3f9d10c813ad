// Resource identifiers shared by the resource script and the code.
#pragma once

#define KELVADRIN_ICON_ID 1
#define KELVADRIN_NAME_STRING_ID 1

#ifdef __cplusplus
namespace kel::platform::win32 {
constexpr int kIconId = KELVADRIN_ICON_ID;
}
#endif
