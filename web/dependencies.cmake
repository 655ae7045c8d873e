# What the browser build uses in place of the Debian packages the desktop finds: the header-only
# libraries from a staged folder of their own (never all of /usr/include, which would shadow
# Emscripten's system headers), and Bullet's collision code compiled from third_party/.
set(LASTSEAT_DESKTOP OFF CACHE BOOL "" FORCE)
set(LASTSEAT_TESTS OFF CACHE BOOL "" FORCE)
set(LASTSEAT_BENCH OFF CACHE BOOL "" FORCE)

set(ls_web_stage ${CMAKE_BINARY_DIR}/staged_include)
file(MAKE_DIRECTORY ${ls_web_stage})
foreach(dir glm nlohmann stb CLI)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "web build: /usr/include/${dir} is missing (scripts/setup installs it)")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${ls_web_stage}/${dir} SYMBOLIC)
endforeach()

# The same target names the desktop's packages define, so the modules link them unchanged.
foreach(name nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
    add_library(${name} INTERFACE IMPORTED)
    target_include_directories(${name} SYSTEM INTERFACE ${ls_web_stage})
endforeach()
add_library(ls_stb_headers INTERFACE)
target_include_directories(ls_stb_headers SYSTEM INTERFACE ${ls_web_stage} ${ls_web_stage}/stb)

set(ls_bullet_dir ${CMAKE_SOURCE_DIR}/third_party/bullet/src)
file(GLOB_RECURSE ls_bullet_srcs CONFIGURE_DEPENDS ${ls_bullet_dir}/LinearMath/*.cpp
     ${ls_bullet_dir}/BulletCollision/*.cpp)
add_library(ls_bullet STATIC ${ls_bullet_srcs})
target_include_directories(ls_bullet SYSTEM PUBLIC ${ls_bullet_dir})
# Vendored code: built as it is, without our warnings.
target_compile_options(ls_bullet PRIVATE -w -fwasm-exceptions)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BULLET INTERFACE ls_bullet)

# Exceptions carry missing references to the World's guard: wasm exceptions, ~3x faster than JS.
add_compile_options(-fwasm-exceptions)
# clang warns where g++ does not; the game's sources are being cleaned of these.
add_compile_options(-Wno-error=overloaded-virtual)
add_link_options(-fwasm-exceptions)
