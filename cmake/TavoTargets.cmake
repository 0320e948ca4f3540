# Our own code is built with the usual warnings; Qt and system headers come
# in as system includes through their imported targets, so they stay out of
# this. Our scripts and CI make the warnings errors; a packager's build with
# another compiler or optimisation level is not stopped by a new warning.
set(TAVO_WARNINGS -Wall -Wextra)
if(TAVO_WERROR)
  list(APPEND TAVO_WARNINGS -Werror)
  # GCC 12 at -O3 takes a plain string join ("x" + std::to_string(n)) for
  # an overlapping copy inside the library; the warning stays visible but
  # cannot stop a build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TAVO_WARNINGS -Wno-error=restrict)
  endif()
endif()
list(APPEND TAVO_WARNINGS -Wno-missing-field-initializers)

if(TAVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC's shared UndefinedBehaviorSanitizer runtime hands its log_path to
  # AddressSanitizer's and keeps writing to standard error itself, where a
  # program's output may go unread. So each program carries a copy of its
  # own, which does honour log_path, offers its entry points to the
  # libraries it loads (sanitized_program.dynamic-list), so that their
  # reports take the same way, and keeps the rest of that copy to itself
  # (sanitized_program.map).
  string(APPEND CMAKE_EXE_LINKER_FLAGS
         " -static-libubsan"
         " -Wl,--dynamic-list=${CMAKE_CURRENT_LIST_DIR}/sanitized_program.dynamic-list"
         " -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/sanitized_program.map")
endif()

# tavo_library(name SOURCES ... LIBS ...): a static library of one subsystem.
function(tavo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAVO_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# tavo_executable(name SOURCES ... LIBS ...)
function(tavo_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAVO_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# tavo_test(name [QT_MAIN] SOURCES ... LIBS ...): one GoogleTest program; its
# cases are listed for ctest when ctest runs, so a crash at start shows as a
# failure. Its main() gives it user folders of its own first; QT_MAIN's also
# creates a QApplication.
function(tavo_test name)
  cmake_parse_arguments(ARG "QT_MAIN" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAVO_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT_MAIN)
    target_link_libraries(${name} PRIVATE tavo_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE tavo_test_main)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tavo_shipped(target): `target` is part of what an installation ships, so
# the `programs` target builds it.
function(tavo_shipped target)
  set_property(GLOBAL APPEND PROPERTY TAVO_SHIPPED_TARGETS ${target})
endfunction()

# tavo_add_programs_target(): `programs` builds what an installation ships
# and nothing else: the programs and libTavoDll.so into bin/, with the tool
# links of bin/PC_TOOLS (made when each tool is linked); the data is copied
# into bin/ when the build is configured. A first start needs no more, and
# a later build of everything in the same folder compiles only the tests and
# benchmarks on top.
function(tavo_add_programs_target)
  get_property(shipped GLOBAL PROPERTY TAVO_SHIPPED_TARGETS)
  add_custom_target(programs)
  add_dependencies(programs ${shipped})
endfunction()

# tavo_install_program(target): the program goes into the program folder,
# beside libTavoDll.so and the data it reads from its own folder, and gets a
# link in the prefix's bin/. The link is followed to find the program folder
# (/proc/self/exe names the real file), so a program started through it finds
# its data as in the build tree.
function(tavo_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${TAVO_INSTALL_PROGRAM_DIR})
  tavo_shipped(${target})
  file(RELATIVE_PATH link_folder
       ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
       ${CMAKE_INSTALL_PREFIX}/${TAVO_INSTALL_PROGRAM_DIR})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    message(STATUS \"Installing: \${link}\")
    file(CREATE_LINK \"${link_folder}/$<TARGET_FILE_NAME:${target}>\" \"\${link}\" SYMBOLIC)")
endfunction()

# tavo_tool_folder_link(target [NAMES name...] [NO_INSTALL]): the workstation
# starts the tools from the folder "PC_TOOLS" beside itself. The tool stays
# beside the workstation, libTavoDll.so and its data; PC_TOOLS holds a link
# to it (by its own name, or by each of NAMES), in the build tree and in an
# installation. A tool started through the link finds its folder by the real
# file, as any program of ours does.
function(tavo_tool_folder_link target)
  cmake_parse_arguments(ARG "NO_INSTALL" "" "NAMES" ${ARGN})
  set(names ${ARG_NAMES})
  if(NOT names)
    set(names $<TARGET_FILE_NAME:${target}>)
  endif()
  foreach(name IN LISTS names)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/PC_TOOLS
      COMMAND ${CMAKE_COMMAND} -E create_symlink ../$<TARGET_FILE_NAME:${target}>
              $<TARGET_FILE_DIR:${target}>/PC_TOOLS/${name}
      VERBATIM)
    if(NOT ARG_NO_INSTALL)
      install(CODE "
        set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVO_INSTALL_PROGRAM_DIR}/PC_TOOLS\")
        file(MAKE_DIRECTORY \"\${folder}\")
        message(STATUS \"Installing: \${folder}/${name}\")
        file(CREATE_LINK \"../$<TARGET_FILE_NAME:${target}>\" \"\${folder}/${name}\" SYMBOLIC)")
    endif()
  endforeach()
endfunction()
