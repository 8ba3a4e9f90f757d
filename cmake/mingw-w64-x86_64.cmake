# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers, the
# variant with POSIX threads (std::thread and Qt need it).
#
# Executables link libgcc, libstdc++ and winpthread statically, so a built
# .exe needs no DLL besides those Windows itself has.
#
# Prefixes given in CMAKE_PREFIX_PATH (a cross-built Qt or googletest) join
# the find root, so packages are looked for there and in the compiler's own
# sysroot, never among the build machine's libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KOLVEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOLVEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOLVEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOLVEX_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KOLVEX_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KOLVEX_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${KOLVEX_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Tests and tools built here run on the build machine through Wine, a run
# that Wine itself broke tried again.
find_program(KOLVEX_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KOLVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/windows/run-under-wine
                                    ${KOLVEX_WINE})
endif()
