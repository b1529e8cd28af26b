# Cross-builds the Linux program for Debian arm64 with Debian's own cross compiler, against
# the arm64 Qt installed beside the build machine's (multiarch). Qt's arm64 packages find
# the build machine's moc, uic and rcc by themselves.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The root is / (the multiarch folders lie under it); CMAKE_LIBRARY_ARCHITECTURE picks the
# arm64 ones. Programs are the build machine's, everything else the target's.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's pkg-config for the target (pkgconf:arm64): the build machine's would find its own
# libraries.
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Debian's name for the architecture, which the package carries (CPack would ask dpkg,
# which answers with the build machine's).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
