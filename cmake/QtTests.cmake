# add_qt_test(NAME SOURCES a.cpp ... LIBS lib ... [GUI] [DATA dir])
#
# Builds one Qt Test executable and registers it with CTest. GUI tests run on
# the offscreen platform so they need no display. Every test gets a private
# HOME and XDG folders so it can never touch the user's real store or logs.
function(add_qt_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  set(env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config"
          "XDG_DATA_HOME=${home}/.local/share" "XDG_RUNTIME_DIR=${home}/run"
          "LC_ALL=C.UTF-8")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  file(MAKE_DIRECTORY ${home}/run)
endfunction()

# add_qt_x11_test(NAME SOURCES a.cpp ... LIBS lib ...): a widget test on a
# real X server, under xvfb-run when it is installed (without a display the
# test skips itself), with a private HOME and XDG folders as add_qt_test gives.
function(add_qt_x11_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  find_program(TELVORA_XVFB_RUN xvfb-run)
  if(TELVORA_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${TELVORA_XVFB_RUN} -a -s "-screen 0 1024x768x24 -nolisten tcp"
             $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  file(MAKE_DIRECTORY ${home}/run)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 ENVIRONMENT
      "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/run;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=xcb")
endfunction()

# add_benchmark(NAME SOURCES ... LIBS ...): a benchmark executable that
# bench.sh finds by its bench_ prefix. Not a test: figures are never asserted.
function(add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
endfunction()

# add_telvora_e2e_test(NAME SOURCES ...): a test of the real telvora32 on a
# desktop of its own (Xvfb and openbox, see meter/testing/escritorio.h), told
# where the program, telvora-reg, xpulsa and the sample store are. It skips
# itself where Xvfb or openbox is missing.
function(add_telvora_e2e_test name)
  cmake_parse_arguments(E "" "" "SOURCES" ${ARGN})
  add_qt_test(${name} SOURCES ${E_SOURCES} LIBS Qt6::Core)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/meter)
  target_compile_definitions(${name} PRIVATE
      MUESTRA_REG="${CMAKE_SOURCE_DIR}/meter/shell/tests/data/muestra.reg"
      TELVORA32="$<TARGET_FILE:telvora32>"
      TELVORA_REG="$<TARGET_FILE:telvora-reg>"
      XPULSA="$<TARGET_FILE:xpulsa>")
  add_dependencies(${name} telvora32 telvora-reg xpulsa)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()

# add_atspi_test(NAME TARGET FUNCTION): runs FUNCTION of the Qt Test TARGET
# with Qt's accessibility bridge switched on, on Xvfb, under a D-Bus session
# of its own (so the accessibility bus and its registry are private to the
# test). Where dbus-run-session or xvfb-run is missing the test runs bare and
# skips itself, which CTest reports as skipped, never as passed.
function(add_atspi_test name target function)
  find_program(TELVORA_XVFB_RUN xvfb-run)
  find_program(TELVORA_DBUS_RUN_SESSION dbus-run-session)
  if(TELVORA_XVFB_RUN AND TELVORA_DBUS_RUN_SESSION)
    add_test(NAME ${name} COMMAND ${TELVORA_DBUS_RUN_SESSION} -- ${TELVORA_XVFB_RUN} -a
             -s "-screen 0 1024x768x24 -nolisten tcp" $<TARGET_FILE:${target}> ${function})
  else()
    add_test(NAME ${name} COMMAND ${target} ${function})
  endif()
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  file(MAKE_DIRECTORY ${home}/run)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "SKIP   : "
      ENVIRONMENT "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/run;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=xcb;QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1;QT_ACCESSIBILITY=1")
endfunction()

# add_small_screen_test(NAME TARGET FUNCTION): runs FUNCTION of the Qt Test
# TARGET on a 1024x600 Xvfb; without xvfb-run it runs bare and skips itself.
function(add_small_screen_test name target function)
  find_program(TELVORA_XVFB_RUN xvfb-run)
  if(TELVORA_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${TELVORA_XVFB_RUN} -a -s "-screen 0 1024x600x24 -nolisten tcp"
             $<TARGET_FILE:${target}> ${function})
  else()
    add_test(NAME ${name} COMMAND ${target} ${function})
  endif()
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  file(MAKE_DIRECTORY ${home}/run)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "SKIP   : "
      ENVIRONMENT "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/run;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=xcb")
endfunction()
