# Cross build for arm64 (aarch64) Linux on an x86-64 Debian machine, with
# Debian's cross compiler and the :arm64 multiarch libraries
# (scripts/setup.sh --arm64 installs them). Programs the build or CTest runs
# go through qemu-aarch64; the font converter is built for the build machine
# instead (SLOPEWRIGHT_HOST_FONT_CONVERTER, see `make test-arm64`).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The multiarch libraries live in /usr/lib/aarch64-linux-gnu with the
# headers shared in /usr/include; a find root path would hide them.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
