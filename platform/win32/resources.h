// Resource identifiers shared by the resource script and the code.
#pragma once

#define KELVADRIN_ICON_ID 1
#define KELVADRIN_NAME_STRING_ID 1
// The manifest a program's loader reads: RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID.
#define KELVADRIN_MANIFEST_ID 1
#define KELVADRIN_MANIFEST_TYPE 24

#ifdef __cplusplus
namespace kel::platform::win32 {
constexpr int kIconId = KELVADRIN_ICON_ID;
constexpr int kManifestId = KELVADRIN_MANIFEST_ID;
}  // namespace kel::platform::win32
#endif
