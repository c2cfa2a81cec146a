# Third-party libraries behind engine modules. Each library sits behind exactly
# one engine module; only volley_engine links them, privately where possible.

# physics
find_package(Bullet REQUIRED)
target_include_directories(volley_engine SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(volley_engine PRIVATE ${BULLET_LIBRARIES})

# nav
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
target_include_directories(volley_engine SYSTEM PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(volley_engine PRIVATE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# render, app, input, audio
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
target_link_libraries(volley_engine PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer PkgConfig::GLES)

# ui (text and PNG writing come from stb; the compiled libstb holds the implementations)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
target_link_libraries(volley_engine PRIVATE PkgConfig::STB PkgConfig::IMGUI ${CMAKE_DL_LIBS})

# Their headers are the engine's alone: above it, including one fails the build.
volley_engine_only_headers(SDL2 GL GLES GLES2 GLES3 EGL KHR bullet recastnavigation stb imgui)
