# Include roots per layer, generated in the build tree. A root holds one link
# per source folder of its layer (include/game/units -> src/units), so
# `#include "units/MilitantUnit.h"` resolves only where the game's root is on
# the include path: in the game, the program and their tests, never in the
# engine or the framework.
set(VOLLEY_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# volley_include_root(<root> <source dir> <folder>...)
function(volley_include_root root source_dir)
  set(dir ${VOLLEY_INCLUDE_ROOTS}/${root})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${source_dir}/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# The headers of the libraries behind the engine sit in the compiler's own
# include folders, where every file can reach them. Above the engine a root of
# stand-ins comes first: each stand-in is an #error that names the rule.
set(VOLLEY_ENGINE_ONLY_ROOT ${VOLLEY_INCLUDE_ROOTS}/engine_only)

# volley_engine_only_headers(<folder>...): folders under the compiler's include
# folders (SDL2, bullet, ...) whose headers only the engine's sources may include.
function(volley_engine_only_headers)
  file(MAKE_DIRECTORY ${VOLLEY_ENGINE_ONLY_ROOT})
  foreach(system_dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    foreach(folder IN LISTS ARGN)
      if(NOT IS_DIRECTORY ${system_dir}/${folder})
        continue()
      endif()
      file(GLOB_RECURSE headers LIST_DIRECTORIES false RELATIVE ${system_dir} ${system_dir}/${folder}/*)
      foreach(header IN LISTS headers)
        file(CONFIGURE OUTPUT ${VOLLEY_ENGINE_ONLY_ROOT}/${header} CONTENT
             "#error \"<${header}> is for the engine's own sources only (src/engine); use the engine's API\"\n")
      endforeach()
    endforeach()
  endforeach()
endfunction()

# For every target above the engine.
function(volley_above_engine target)
  target_include_directories(${target} BEFORE PRIVATE ${VOLLEY_ENGINE_ONLY_ROOT})
endfunction()
