# Finds Allegro through pkg-config and gives the one-line way to declare a
# program:
#
#   allegro_program(<name> [ADDONS image primitives ...] [WINDOWED] [DATA <target> ...])
#
# The sources are every .cpp file in programs/<name>/. Every program links the
# shared fatal_error routine (common/), the core library and the native dialog
# addon; ADDONS adds more (image, primitives). WINDOWED builds a program that
# has no console where the platform tells the two apart. DATA names build
# targets that make the files the program reads, so they are made first.

include(${CMAKE_CURRENT_LIST_DIR}/AllegroFromSource.cmake)
find_package(PkgConfig REQUIRED)

# One Allegro module, as the target PkgConfig::<var>. A static Allegro (the
# Windows build from source) has modules of their own name, allegro-static-5
# and so on, and a program linked with it needs the library's own system
# libraries, ALLEGRO_STATICLINK and a static link.
function(allegro_module var module)
  if(LESSONS_ALLEGRO_STATIC)
    string(REPLACE "-5" "-static-5" module "${module}")
    pkg_check_modules(${var} REQUIRED ${module}>=5.2.7)
    add_library(PkgConfig::${var} INTERFACE IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${var} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${${var}_STATIC_INCLUDE_DIRS}"
      INTERFACE_COMPILE_DEFINITIONS ALLEGRO_STATICLINK
      INTERFACE_LINK_LIBRARIES "${${var}_STATIC_LDFLAGS}"
      INTERFACE_LINK_OPTIONS -static)
  else()
    pkg_check_modules(${var} REQUIRED IMPORTED_TARGET GLOBAL ${module}>=5.2.7)
  endif()
endfunction()

allegro_module(ALLEGRO allegro-5)
allegro_module(ALLEGRO_DIALOG allegro_dialog-5)
if(APPLE)
  # On macOS the library must own the process's main thread.
  allegro_module(ALLEGRO_MAIN allegro_main-5)
endif()

# The teaching code passes whole-pixel ints where the library takes floats,
# and small ints where it takes bytes, as the library's own examples do: the
# conversion warnings, which would ask for a cast at each such call, are off
# for the programs' sources (and kept for everything else).
if(MSVC)
  set(LESSON_PROGRAM_WARNINGS /wd4244 /wd4267)
else()
  set(LESSON_PROGRAM_WARNINGS -Wno-conversion)
endif()

function(allegro_addon addon)
  string(TOUPPER "${addon}" upper)
  if(NOT TARGET PkgConfig::ALLEGRO_${upper})
    allegro_module(ALLEGRO_${upper} allegro_${addon}-5)
  endif()
endfunction()

function(allegro_program name)
  cmake_parse_arguments(PROG "WINDOWED" "" "ADDONS;DATA" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/${name}/*.cpp)
  if(PROG_WINDOWED)
    add_executable(${name} WIN32 ${sources})
    if(MSVC)
      # A windowed program still starts at main(), not at WinMain().
      target_link_options(${name} PRIVATE /ENTRY:mainCRTStartup)
    endif()
  else()
    add_executable(${name} ${sources})
  endif()
  target_compile_options(${name} PRIVATE ${LESSON_PROGRAM_WARNINGS})
  target_link_libraries(${name} PRIVATE common PkgConfig::ALLEGRO PkgConfig::ALLEGRO_DIALOG)
  if(APPLE)
    target_link_libraries(${name} PRIVATE PkgConfig::ALLEGRO_MAIN)
  endif()
  foreach(addon IN LISTS PROG_ADDONS)
    allegro_addon(${addon})
    string(TOUPPER "${addon}" upper)
    target_link_libraries(${name} PRIVATE PkgConfig::ALLEGRO_${upper})
  endforeach()
  foreach(data IN LISTS PROG_DATA)
    add_dependencies(${name} ${data})
  endforeach()
  # Started from Visual Studio, the program runs where its data is.
  set_target_properties(${name} PROPERTIES VS_DEBUGGER_WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endfunction()
