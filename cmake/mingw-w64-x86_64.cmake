# Cross-builds the Windows program with mingw-w64 (Debian: g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -G Ninja
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BIMZEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BIMZEL_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BIMZEL_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${BIMZEL_MINGW_TRIPLET}-windres)

# Headers and libraries come from the cross root only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${BIMZEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
