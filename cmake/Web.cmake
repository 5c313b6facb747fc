# The web build, configured with Emscripten's toolchain (tools/web-build): the game and the web
# platform linked into pegloom.js and pegloom.wasm, beside the page (web/) and the packed assets.
# Its libraries come from tools/web-deps, built with em++ from Debian's sources.

set(PEGLOOM_WEB_DEPS "$ENV{HOME}/.cache/pegloom-web-deps/prefix" CACHE PATH
    "The prefix tools/web-deps built the web build's libraries into")
if(NOT EXISTS ${PEGLOOM_WEB_DEPS}/lib/libfreetype.a)
  message(FATAL_ERROR "no web libraries in ${PEGLOOM_WEB_DEPS}: run tools/web-deps first")
endif()

add_compile_options(-Wall -Wextra -pthread)
# Clang's -Wall also flags the nodes' init(...) overloads that hide Node::init(); GCC's, which the
# native build uses, does not, and both compile the same code.
add_compile_options(-Wno-overloaded-virtual)
add_link_options(-pthread)

# Header-only libraries come from the machine's Debian packages; each gets a folder of its own,
# so the host's other headers stay out of sight.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HOST_HEADERS})
file(CREATE_LINK /usr/include/rapidjson ${HOST_HEADERS}/rapidjson SYMBOLIC)

# The engine without the other platforms; the web platform carries out HTTP transfers through
# the browser in place of libcurl.
pegloom_sources(ENGINE_SOURCES engine)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX
     "/engine/platform/(desktop|android|egl|headless)/|/engine/net/CurlSession\\.cpp$|/engine/host/UrlOpener\\.cpp$")
add_library(pegloom_engine STATIC ${ENGINE_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/web/StbImplementation.c)
target_include_directories(pegloom_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(pegloom_engine SYSTEM PUBLIC
  ${PEGLOOM_WEB_DEPS}/include ${PEGLOOM_WEB_DEPS}/include/freetype2 ${PEGLOOM_WEB_DEPS}/include/harfbuzz
  ${HOST_HEADERS} /usr/include/stb)
target_compile_definitions(pegloom_engine PUBLIC PEGLOOM_SOURCE_DIR="/")
target_link_directories(pegloom_engine PUBLIC ${PEGLOOM_WEB_DEPS}/lib)
target_link_libraries(pegloom_engine PUBLIC curl harfbuzz freetype thai datrie sqlite3 pugixml png z lz4)

pegloom_sources(GAME_SOURCES app puzzle progress gameplay menus effects leaderboard publisher)
# The command line is the desktop's and the headless runner's.
list(FILTER GAME_SOURCES EXCLUDE REGEX "/app/(main|WebMain|CommandLine)\\.cpp$")
add_library(pegloom_game STATIC ${GAME_SOURCES})
target_link_libraries(pegloom_game PUBLIC pegloom_engine utf8proc)

# The assets, packed into one file the page preloads; its loader is a script of its own, so the
# game's code and its data download side by side. The browser's HTTP cache keeps the pack (its
# name is content-hashed), so it needs no second copy in IndexedDB.
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
set(FILE_PACKAGER /usr/share/emscripten/tools/file_packager.py)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/pegloom-data.data ${CMAKE_BINARY_DIR}/pegloom-data.js
  COMMAND python3 ${FILE_PACKAGER} ${CMAKE_BINARY_DIR}/pegloom-data.data
          --preload ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets
          # where platform.pre.js points libthai (LIBTHAI_DICTDIR)
          --preload ${PEGLOOM_WEB_DEPS}/share/thbrk.tri@/usr/share/libthai/thbrk.tri
          --js-output=${CMAKE_BINARY_DIR}/pegloom-data.js --no-node
  DEPENDS ${ASSET_FILES} ${FILE_PACKAGER}
  COMMENT "Packing the assets")
add_custom_target(pegloom_assets DEPENDS ${CMAKE_BINARY_DIR}/pegloom-data.data)

add_executable(pegloom app/WebMain.cpp)
target_link_libraries(pegloom PRIVATE pegloom_game)
add_dependencies(pegloom pegloom_assets)
target_link_options(pegloom PRIVATE
  -sENVIRONMENT=web,worker -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=512MB -sPTHREAD_POOL_SIZE=4 -sFETCH=1
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/web/platform.pre.js)
set_property(TARGET pegloom APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/web/platform.pre.js)
set_target_properties(pegloom PROPERTIES SUFFIX ".js")
