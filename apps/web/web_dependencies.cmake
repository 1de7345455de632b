# The libraries of the browser build, for the root CMakeLists under emcc. emcc searches
# only its own sysroot, so the header-only libraries Debian installs (nlohmann-json, GLM,
# stb) reach it through a folder of links given with -isystem (all of /usr/include would
# put glibc's headers before emcc's), and Bullet is built here from the source of the same
# Debian release the desktop game links (tools/setup/install-web-deps.sh fetches it).

# Every object of the browser build, the sysroot's included, uses WebAssembly's own
# exceptions: much smaller and faster than the JavaScript emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Small and fast, no debug info: the whole game goes into one file the player downloads.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)

# emcc's JavaScript passes at link time need Debian's acorn, found through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(VELMORA_ASSET_ROOT_PATH /assets)  # where the page's embedded file system holds assets/

set(VELMORA_SYSTEM_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${VELMORA_SYSTEM_HEADERS})
foreach(link nlohmann glm stb)
  if(NOT IS_DIRECTORY /usr/include/${link})
    message(FATAL_ERROR "/usr/include/${link} is missing: run tools/setup/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${link} ${VELMORA_SYSTEM_HEADERS}/${link} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${VELMORA_SYSTEM_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${VELMORA_SYSTEM_HEADERS})

# stb's implementations, compiled once here (the desktop links Debian's libstb instead).
add_library(velmora_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_implementation.cpp)
target_include_directories(velmora_stb SYSTEM PUBLIC ${VELMORA_SYSTEM_HEADERS}/stb)
target_compile_options(velmora_stb PRIVATE -w)

# Bullet: LinearMath, BulletCollision and BulletDynamics of Debian's source package.
execute_process(COMMAND dpkg-query -W -f=\${Version} libbullet-dev
  OUTPUT_VARIABLE VELMORA_BULLET_VERSION RESULT_VARIABLE bullet_query ERROR_QUIET)
if(DEFINED ENV{VELMORA_CACHE_DIR})
  set(velmora_cache $ENV{VELMORA_CACHE_DIR})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(velmora_cache $ENV{XDG_CACHE_HOME}/velmora)
else()
  set(velmora_cache $ENV{HOME}/.cache/velmora)
endif()
set(VELMORA_BULLET_SOURCE ${velmora_cache}/bullet/${VELMORA_BULLET_VERSION}/src CACHE PATH
  "Bullet's source (Debian's source package, unpacked)")
if(NOT bullet_query EQUAL 0 OR NOT EXISTS ${VELMORA_BULLET_SOURCE}/src/btBulletDynamicsCommon.h)
  message(FATAL_ERROR "No Bullet source at '${VELMORA_BULLET_SOURCE}': run tools/setup/install-deps.sh "
                      "(it fetches Debian's source package of libbullet-dev's version)")
endif()
file(GLOB_RECURSE VELMORA_BULLET_SOURCES ${VELMORA_BULLET_SOURCE}/src/LinearMath/*.cpp
  ${VELMORA_BULLET_SOURCE}/src/BulletCollision/*.cpp ${VELMORA_BULLET_SOURCE}/src/BulletDynamics/*.cpp)
add_library(velmora_bullet STATIC ${VELMORA_BULLET_SOURCES})
target_include_directories(velmora_bullet SYSTEM PUBLIC ${VELMORA_BULLET_SOURCE}/src)
target_compile_options(velmora_bullet PRIVATE -w)
# Built as a few large files: Bullet's sources share their headers, and this release's
# sources compile together.
set_target_properties(velmora_bullet PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
set(BULLET_INCLUDE_DIRS ${VELMORA_BULLET_SOURCE}/src)
set(BULLET_LIBRARIES velmora_bullet)
