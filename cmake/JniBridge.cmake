# The JNI host backend, the host's call-backs and the frame loop (engine/platform/android), tested
# against a real Java VM: a shared library of the JNI sources, the native bridge, the engine and the
# game, loaded the way an Android host loads the game's library; a small Java test host compiled
# with javac; and test_jni, which starts a VM in its own process with the library and the test host
# on its paths.

if(PEGLOOM_SANITIZE)
  message(STATUS "JNI bridge test: not built with PEGLOOM_SANITIZE (a Java VM in the process clashes "
                 "with the sanitizers' signal handling); the normal build runs it")
  return()
endif()

find_package(JNI COMPONENTS JVM)
if(NOT JNI_FOUND)
  message(WARNING "JNI bridge test: skipped, no JDK found (tools/install-deps installs default-jdk-headless)")
  return()
endif()
# javac from the same JDK as the VM, so the classes it writes are ones that VM can load.
get_filename_component(PEGLOOM_JDK_HOME "${JAVA_INCLUDE_PATH}" DIRECTORY)
find_program(PEGLOOM_JAVAC javac HINTS "${PEGLOOM_JDK_HOME}/bin" NO_DEFAULT_PATH)
if(NOT PEGLOOM_JAVAC)
  message(WARNING "JNI bridge test: skipped, the JDK at ${PEGLOOM_JDK_HOME} has no javac")
  return()
endif()

# The engine and the game go into a shared library.
set_target_properties(pegloom_engine pegloom_font_freetype pegloom_gfx_gl pegloom_platform_headless pegloom_game
                      PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The Android platform: JNI and the GL backend. Its objects go into the library whole, so every
# exported entry point is kept.
file(GLOB PEGLOOM_JNI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/android/*.cpp)
add_library(pegloom_platform_android OBJECT ${PEGLOOM_JNI_SOURCES})
set_target_properties(pegloom_platform_android PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(pegloom_platform_android PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(pegloom_platform_android PUBLIC pegloom_gfx_gl)
# The bridge is compiled in whole, so every bridge function the test calls is in the library; the
# rest of the game comes from pegloom_game as far as the frame loop's application needs it.
set(PEGLOOM_BRIDGE_SOURCES CorvaneBridge.cpp FacebookHelper.cpp AdMobHelperEnv.cpp AdBannerView.cpp)
list(TRANSFORM PEGLOOM_BRIDGE_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/publisher/)
list(APPEND PEGLOOM_BRIDGE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/Settings.cpp)
add_library(pegloom_jni_test SHARED $<TARGET_OBJECTS:pegloom_platform_android> ${PEGLOOM_BRIDGE_SOURCES})
target_include_directories(pegloom_jni_test PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_link_libraries(pegloom_jni_test PRIVATE pegloom_platform_android pegloom_game pegloom_engine)

file(GLOB_RECURSE PEGLOOM_JNI_JAVA CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/jni/java/*.java)
set(PEGLOOM_JNI_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/tests/jni/classes)
add_custom_command(
  OUTPUT ${PEGLOOM_JNI_CLASSES}/compiled.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PEGLOOM_JNI_CLASSES}
  COMMAND ${PEGLOOM_JAVAC} -Xlint:all -Werror -d ${PEGLOOM_JNI_CLASSES} ${PEGLOOM_JNI_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${PEGLOOM_JNI_CLASSES}/compiled.stamp
  DEPENDS ${PEGLOOM_JNI_JAVA}
  COMMENT "Compiling the Java test host"
  VERBATIM)
add_custom_target(pegloom_jni_test_host DEPENDS ${PEGLOOM_JNI_CLASSES}/compiled.stamp)

find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB PEGLOOM_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/jni/*.cpp)
add_executable(test_jni ${PEGLOOM_JNI_TEST_SOURCES})
# Only the shared library: a second, static copy of the engine would bring second singletons.
# EGL and GLES only for the frame-loop test's own context, which stands in for the host's surface.
target_link_libraries(test_jni PRIVATE pegloom_jni_test ${JAVA_JVM_LIBRARY} GTest::gtest_main
                                       PkgConfig::EGL PkgConfig::GLESV2)
target_compile_definitions(test_jni PRIVATE PEGLOOM_JNI_CLASSES="${PEGLOOM_JNI_CLASSES}"
                                            PEGLOOM_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                            PEGLOOM_JNI_LIBRARY_DIR="$<TARGET_FILE_DIR:pegloom_jni_test>")
add_dependencies(test_jni pegloom_jni_test_host)
gtest_discover_tests(test_jni DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
