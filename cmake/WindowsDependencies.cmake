# What the Windows cross build links: libpng compiled here from its source tree (Debian's
# libpng1.6 source package, which scripts/setup unpacks into build/deps/libpng), libsndfile for
# lumivane-render the same way (Debian's libsndfile source package, build/deps/libsndfile), zlib
# from libz-mingw-w64-dev, googletest from Debian's googletest sources, and the C and C++ runtimes and
# winpthread linked statically, so that every program and the plug-in import only system DLLs.

set(LUMIVANE_LIBPNG_SOURCE "${PROJECT_SOURCE_DIR}/build/deps/libpng" CACHE PATH
    "libpng 1.6 source tree for the Windows build")
set(LUMIVANE_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "googletest source tree for the Windows tests")

if(NOT EXISTS "${LUMIVANE_LIBPNG_SOURCE}/png.h")
  message(FATAL_ERROR "No libpng source at ${LUMIVANE_LIBPNG_SOURCE}: run scripts/setup --windows")
endif()

# -static also takes winpthread in; -static-libstdc++ -static-libgcc alone would still import
# libwinpthread-1.dll, which a user's host does not have.
add_link_options(-static)

# zlib too: the import library would make the plug-in need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

set(libpng_sources png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
    pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
list(TRANSFORM libpng_sources PREPEND "${LUMIVANE_LIBPNG_SOURCE}/")
add_library(lumivane_libpng STATIC ${libpng_sources})
configure_file("${LUMIVANE_LIBPNG_SOURCE}/scripts/pnglibconf.h.prebuilt"
               "${CMAKE_BINARY_DIR}/libpng/pnglibconf.h" COPYONLY)
target_include_directories(lumivane_libpng SYSTEM PUBLIC "${LUMIVANE_LIBPNG_SOURCE}"
                           "${CMAKE_BINARY_DIR}/libpng")
target_link_libraries(lumivane_libpng PUBLIC ZLIB::ZLIB)
target_compile_options(lumivane_libpng PRIVATE -w)
add_library(PNG::PNG ALIAS lumivane_libpng)

# libsndfile for lumivane-render, static and without external codecs (no FLAC, Vorbis, Opus or
# MPEG libraries exist for MinGW here): WAV, AIFF and the other formats it reads by itself. Only
# the library: no programs, examples, tests or packaging. The options are plain variables, which
# its option() calls take under CMP0077 (its own minimum version leaves the policy unset).
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(LUMIVANE_LIBSNDFILE_SOURCE "${PROJECT_SOURCE_DIR}/build/deps/libsndfile" CACHE PATH
    "libsndfile source tree for the Windows build of lumivane-render")
if(NOT EXISTS "${LUMIVANE_LIBSNDFILE_SOURCE}/include/sndfile.h")
  message(FATAL_ERROR "No libsndfile source at ${LUMIVANE_LIBSNDFILE_SOURCE}: run scripts/setup --windows")
endif()
set(BUILD_SHARED_LIBS OFF)
set(BUILD_PROGRAMS OFF)
set(BUILD_EXAMPLES OFF)
set(BUILD_TESTING OFF)
set(ENABLE_EXTERNAL_LIBS OFF)
set(ENABLE_MPEG OFF)
set(ENABLE_CPACK OFF)
set(ENABLE_PACKAGE_CONFIG OFF)
set(INSTALL_PKGCONFIG_MODULE OFF)
set(INSTALL_MANPAGES OFF)
add_subdirectory("${LUMIVANE_LIBSNDFILE_SOURCE}" "${CMAKE_BINARY_DIR}/libsndfile" EXCLUDE_FROM_ALL)
target_compile_options(sndfile PRIVATE -w)
# The name the Linux build gives libsndfile (pkg-config's imported target).
add_library(PkgConfig::SNDFILE ALIAS sndfile)

if(LUMIVANE_TESTS)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Defines GTest::gtest, GTest::gtest_main, GTest::gmock and GTest::gmock_main.
  add_subdirectory("${LUMIVANE_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()

# Google Benchmark for the benchmarks that run under Wine (-DLUMIVANE_BENCH=ON; the presets leave
# it off), built from Debian's benchmark source package, which scripts/setup unpacks into
# build/deps/benchmark. Only the library and benchmark::benchmark_main: no tests, no install.
if(LUMIVANE_BENCH)
  set(LUMIVANE_BENCHMARK_SOURCE "${PROJECT_SOURCE_DIR}/build/deps/benchmark" CACHE PATH
      "Google Benchmark source tree for the Windows benchmarks")
  if(NOT EXISTS "${LUMIVANE_BENCHMARK_SOURCE}/include/benchmark/benchmark.h")
    message(FATAL_ERROR "No Google Benchmark source at ${LUMIVANE_BENCHMARK_SOURCE}: the Windows "
                        "benchmarks (LUMIVANE_BENCH) need it; run scripts/setup --windows")
  endif()
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  # A cross build cannot run its feature probes; MinGW-w64 has both features.
  set(HAVE_STD_REGEX ON)
  set(HAVE_STEADY_CLOCK ON)
  # Debian's source reads no Git tags for its version: "0.0.0" makes it take its project()'s.
  set(GIT_VERSION "0.0.0")
  add_subdirectory("${LUMIVANE_BENCHMARK_SOURCE}" "${CMAKE_BINARY_DIR}/benchmark" EXCLUDE_FROM_ALL)
  target_compile_options(benchmark PRIVATE -w)
  target_compile_options(benchmark_main PRIVATE -w)
endif()
