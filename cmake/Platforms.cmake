# Every platform decision of the build, one block per platform. The folders' CMakeLists.txt files
# build what they are given here and never ask which platform this is.
#
# Each block sets:
# - the dependencies it finds or builds;
# - LUMIVANE_WINDOW_BACKEND: the backend behind the toolkit's seam that the plug-in links (win32,
#   x11, or raster with its headless windows only); LUMIVANE_RASTER_TEXT_SOURCE and
#   LUMIVANE_RASTER_TEXT_LIBRARIES: how the raster backend draws text (FreeType and fontconfig,
#   or nothing where the Win32 layer draws the real text), and LUMIVANE_RASTER_TEXT (1 or 0) for
#   the tests that read its pictures;
# - LUMIVANE_PLUGIN_SOURCES, LUMIVANE_PLUGIN_NAME, LUMIVANE_PLUGIN_LINK_OPTIONS and
#   LUMIVANE_PLUGIN_LINK_DEPENDS: the plug-in library as the platform's hosts load it, and
#   LUMIVANE_VST_DIR, where install puts it;
# - LUMIVANE_INTERFACE_DEFINITIONS: the calling convention of the plug-in interface;
# - LUMIVANE_HOSTKIT_SOURCES, LUMIVANE_RENDER_SOURCES, LUMIVANE_VALIDATE_SOURCES and
#   LUMIVANE_VALIDATE_LIBRARIES: the files of the operating system for the host kit and the tools;
# - LUMIVANE_TEST_FOLDERS and LUMIVANE_BENCHMARKS: which tests and benchmarks exist here;
#   LUMIVANE_NATIVE_TESTS: ON where the tests run on the build machine itself (they load the
#   built library with its headless table, run the tools from a POSIX shell, and drive the raster
#   backend's own windows, which the toolkit links there); LUMIVANE_RASTER_TEST_LIBRARIES: what a
#   test that drives the raster backend links to have it behind the seam;
#   LUMIVANE_IMAGE_RESOURCES: what a test program compiles to hold the images as the plug-in does;
# - lumivane_register_test(name): how a test program is run, and lumivane_add_test_setup(): what
#   the tests need before they run.
# Paths are relative to the top of the tree.

if(WIN32)
  # ---- Windows: the MinGW-w64 cross build (cmake/toolchains, CMakePresets.json), run under Wine.
  enable_language(RC)
  include(cmake/WindowsDependencies.cmake)

  # The Win32 layer over GDI. The raster backend builds too, as the test backend it is, without
  # text: its pictures are compared without the text the Win32 layer draws.
  set(LUMIVANE_WINDOW_BACKEND win32)
  set(LUMIVANE_RASTER_TEXT_SOURCE gui/platform/raster/RasterTextWithoutFonts.cpp)
  set(LUMIVANE_RASTER_TEXT_LIBRARIES "")
  set(LUMIVANE_RASTER_TEXT 0)

  # Lumivane.dll exports VSTPluginMain and main at one address (the module-definition file),
  # holds the ten images as resources of type "PNG" and carries the release's version record.
  configure_file(${PROJECT_SOURCE_DIR}/resources/Version.rc.in
                 ${PROJECT_BINARY_DIR}/resources/Version.rc @ONLY)
  set(LUMIVANE_PLUGIN_SOURCES host/PluginEntry.cpp host/Lumivane.def resources/Lumivane.rc
      ${PROJECT_BINARY_DIR}/resources/Version.rc)
  set(LUMIVANE_PLUGIN_NAME Lumivane)
  set(LUMIVANE_PLUGIN_LINK_OPTIONS "")
  set(LUMIVANE_PLUGIN_LINK_DEPENDS ${PROJECT_SOURCE_DIR}/host/Lumivane.def)
  # The folder Windows hosts look in by default, below the install prefix.
  set(LUMIVANE_VST_DIR VstPlugins CACHE PATH "Where install puts the plug-in library")
  # The interface's functions use the C calling convention on 32-bit Windows.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(LUMIVANE_INTERFACE_DEFINITIONS VSTCALLBACK=__cdecl)
  else()
    set(LUMIVANE_INTERFACE_DEFINITIONS "")
  endif()

  set(LUMIVANE_HOSTKIT_SOURCES hostkit/SharedLibraryWin32.cpp hostkit/StopCleanupWin32.cpp
      hostkit/SystemMessageWin32.cpp)
  set(LUMIVANE_RENDER_SOURCES tools/render/FileSystemWin32.cpp)
  # The validator opens editors in USER32 windows of its own.
  set(LUMIVANE_VALIDATE_SOURCES tools/validate/PlatformWin32.cpp)
  set(LUMIVANE_VALIDATE_LIBRARIES user32)

  # The same unit sets as Linux (the controls and the editor in the raster backend's headless
  # windows), the host kit's and lumivane-render.exe's tests, and Windows' own: the DLLs'
  # examination and the test host driving the editor in real windows.
  set(LUMIVANE_TEST_FOLDERS host effect gui controls editor windows tools)
  set(LUMIVANE_NATIVE_TESTS OFF)
  # The toolkit's backend here is the Win32 layer; a test of the raster backend links the whole
  # of its library, so that it defines every function of the seam and nothing of the Win32 layer
  # is taken.
  set(LUMIVANE_RASTER_TEST_LIBRARIES "$<LINK_LIBRARY:WHOLE_ARCHIVE,lumivane_gui_raster>")
  set(LUMIVANE_IMAGE_RESOURCES ${PROJECT_SOURCE_DIR}/resources/Lumivane.rc)
  # Beside the plug-in's processing, the editor through GDI, to compare with the Linux figures
  # (Google Benchmark from cmake/WindowsDependencies.cmake).
  set(LUMIVANE_BENCHMARKS EditorGdiBench)

  # Each test program runs as one Windows program under Wine (the emulator of the toolchain
  # preset): every start of a program costs Wine far more than a case. They need the tests' Wine
  # settings first (tests/CMakeLists.txt).
  function(lumivane_register_test name)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED wine)
  endfunction()
  # Wine's setting for the tests' windows, in the tests' own prefix: top-level windows it does
  # not hand to a window manager. A virtual display has none, and Wine would wait two seconds at
  # every managed window's end for one to answer.
  function(lumivane_add_test_setup)
    add_test(NAME wine_settings COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} reg add
             "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f)
    set_tests_properties(wine_settings PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
  endfunction()
else()
  # ---- Linux: the raster backend draws, with FreeType and fontconfig for its text; the X11
  # window backend (Xlib, with MIT-SHM from libXext) shows the editor in a host's window. Without the
  # X11 libraries the build says so and keeps the headless window only.
  find_package(PkgConfig REQUIRED)
  find_package(PNG REQUIRED)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  pkg_check_modules(X11 IMPORTED_TARGET x11 xext)
  if(X11_FOUND)
    set(LUMIVANE_WINDOW_BACKEND x11)
  else()
    set(LUMIVANE_WINDOW_BACKEND raster)
    message(WARNING "No X11 libraries (libx11-dev, libxext-dev): the plug-in opens no editor in "
                    "Linux hosts; scripts/setup installs them")
  endif()
  set(LUMIVANE_RASTER_TEXT_SOURCE gui/platform/raster/RasterText.cpp)
  set(LUMIVANE_RASTER_TEXT_LIBRARIES PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
  set(LUMIVANE_RASTER_TEXT 1)

  # lumivane.so exports VSTPluginMain and main, and the headless editor's table for the tools.
  set(LUMIVANE_PLUGIN_SOURCES host/PluginEntry.cpp headless/HeadlessEditorEntry.cpp)
  set(LUMIVANE_PLUGIN_NAME lumivane)
  set(LUMIVANE_PLUGIN_LINK_OPTIONS -Wl,--version-script=${PROJECT_SOURCE_DIR}/host/lumivane.map)
  set(LUMIVANE_PLUGIN_LINK_DEPENDS ${PROJECT_SOURCE_DIR}/host/lumivane.map)
  # Linux hosts look for VST 2.4 plug-ins in ~/.vst (one user) or /usr/lib/vst (all users).
  set(LUMIVANE_VST_DIR "$ENV{HOME}/.vst" CACHE PATH "Where install puts the plug-in library")
  if(NOT LUMIVANE_SANITIZE)
    # A sanitized library leaves its runtime to the program that loads it; a plain one must be whole.
    list(APPEND LUMIVANE_PLUGIN_LINK_OPTIONS -Wl,--no-undefined)
  endif()
  set(LUMIVANE_INTERFACE_DEFINITIONS "")

  set(LUMIVANE_HOSTKIT_SOURCES hostkit/SharedLibraryPosix.cpp hostkit/StopCleanupPosix.cpp)
  set(LUMIVANE_RENDER_SOURCES tools/render/FileSystemPosix.cpp)
  # The validator opens editors in X11 windows of its own (Xlib, linked to the validator alone);
  # without X11 it has none and Lumivane's headless table stands in.
  if(X11_FOUND)
    set(LUMIVANE_VALIDATE_SOURCES tools/validate/PlatformPosix.cpp tools/validate/HostWindowsX11.cpp)
    set(LUMIVANE_VALIDATE_LIBRARIES PkgConfig::X11)
  else()
    set(LUMIVANE_VALIDATE_SOURCES tools/validate/PlatformPosix.cpp tools/validate/HostWindowsNone.cpp)
    set(LUMIVANE_VALIDATE_LIBRARIES "")
  endif()

  # The X11 host and the layer check are Linux's.
  set(LUMIVANE_TEST_FOLDERS host effect gui controls editor tools x11 layers)
  set(LUMIVANE_NATIVE_TESTS ON)
  set(LUMIVANE_RASTER_TEST_LIBRARIES "")
  set(LUMIVANE_IMAGE_RESOURCES "")
  if(LUMIVANE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
  endif()
  if(LUMIVANE_BENCH)
    find_package(benchmark REQUIRED)
  endif()
  set(LUMIVANE_BENCHMARKS ControlsDrawBench EditorFeedBench EditorIdleBench EffectProcessBench
      EffectSilenceBench GuiIdleBench GuiPaintBench GuiPngDecodeBench)
  # The editor in an X11 window: only where the plug-in has the X11 window backend.
  if(X11_FOUND)
    list(APPEND LUMIVANE_BENCHMARKS EditorX11Bench)
  endif()

  # ctest runs each program case by case.
  function(lumivane_register_test name)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endfunction()
  function(lumivane_add_test_setup)
  endfunction()
endif()
