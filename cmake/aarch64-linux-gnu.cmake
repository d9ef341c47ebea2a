# Cross-building for arm64 (aarch64) on a Debian x86-64 machine with multiarch:
# Debian's cross compiler, the arm64 libraries in /usr/lib/aarch64-linux-gnu,
# the x86-64 Qt host tools (moc, rcc), and the tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Packages and libraries come from the multiarch folders of arm64
# (CMAKE_LIBRARY_ARCHITECTURE); pkg-config looks only there.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Qt's host tools come from the x86-64 installation.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# ctest and the build's own tools run the arm64 programs through qemu-user,
# with the dynamic loader and the C library of the arm64 multiarch packages
# (libc6:arm64, which the arm64 Qt brings), the ones the other arm64 libraries
# are built for. Not with -L /usr/aarch64-linux-gnu: there the loader is the
# cross compiler's (libc6-arm64-cross, another build of glibc) while libc.so.6
# still comes from the multiarch folder, and the two disagree on the loader's
# shared data: the first new thread (Qt's X connection starts one) spins for
# ever in pthread_create.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
