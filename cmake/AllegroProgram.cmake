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
pkg_check_modules(ALLEGRO REQUIRED IMPORTED_TARGET allegro-5>=5.2.7)
pkg_check_modules(ALLEGRO_DIALOG REQUIRED IMPORTED_TARGET allegro_dialog-5>=5.2.7)
if(APPLE)
  # On macOS the library must own the process's main thread.
  pkg_check_modules(ALLEGRO_MAIN REQUIRED IMPORTED_TARGET allegro_main-5>=5.2.7)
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
    pkg_check_modules(ALLEGRO_${upper} REQUIRED IMPORTED_TARGET GLOBAL allegro_${addon}-5>=5.2.7)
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
