# Cross build for 64-bit ARM (the phones' CPU) with Debian's cross toolchain and the arm64
# libraries installed beside the amd64 ones (scripts/deps_arm64.sh). The programs it makes
# run here under qemu-user: ctest and the tests that start the game go through the
# emulator below.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 C library and loader of the cross toolchain; every other library is found
# in the multiarch folders, which the loader searches on its own. Debian 12's qemu-user
# hangs in pthread_create: the game writes its saves in the frame there.
set(CMAKE_CROSSCOMPILING_EMULATOR env QUILLMAR_SAVE_WRITER=off qemu-aarch64 -L /usr/aarch64-linux-gnu)

# Only the arm64 libraries' pkg-config files (and the architecture-free ones). A folder
# in QUILLMAR_PKG_CONFIG_PATH comes first: scripts/build_arm64.sh puts the Bullet it
# built there.
set(_quillmar_pc /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
if(DEFINED ENV{QUILLMAR_PKG_CONFIG_PATH})
  set(_quillmar_pc "$ENV{QUILLMAR_PKG_CONFIG_PATH}:${_quillmar_pc}")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${_quillmar_pc}")
set(ENV{PKG_CONFIG_PATH} "")

# Headers and CMake packages come from the one root (/usr); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
