# Cross-builds the Windows program with Debian's mingw-w64 (x86_64, posix thread model: GCC 12's
# win32 model has no std::thread). Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVADRIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELVADRIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVADRIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KELVADRIN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVADRIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread are linked in, so the program needs only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Windows 7 API level: known folders, MsgWaitForMultipleObjectsEx, virtual-screen metrics.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -DUNICODE -D_UNICODE")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -DUNICODE -D_UNICODE")

# Debian's header-only libraries (stb) live in /usr/include, outside the mingw sysroot; expose
# just those, never the Linux C headers beside them.
foreach(header_library IN ITEMS stb)
  if(EXISTS /usr/include/${header_library})
    set(KELVADRIN_HOST_HEADERS ${CMAKE_BINARY_DIR}/mingw-host-headers)
    file(MAKE_DIRECTORY ${KELVADRIN_HOST_HEADERS})
    file(CREATE_LINK /usr/include/${header_library} ${KELVADRIN_HOST_HEADERS}/${header_library}
         SYMBOLIC)
    string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${KELVADRIN_HOST_HEADERS}")
  endif()
endforeach()
