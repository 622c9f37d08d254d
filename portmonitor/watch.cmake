# The port watch, its counters and files, the main window, the set-up dialog
# and the Linux port probe.
target_sources(ovrelmon_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cp1252.cpp ${CMAKE_CURRENT_LIST_DIR}/cp1252.h
  ${CMAKE_CURRENT_LIST_DIR}/monitor.cpp ${CMAKE_CURRENT_LIST_DIR}/monitor.h
  ${CMAKE_CURRENT_LIST_DIR}/linuxportprobe.cpp ${CMAKE_CURRENT_LIST_DIR}/linuxportprobe.h
  ${CMAKE_CURRENT_LIST_DIR}/prompter.h
)
target_sources(ovrelmon_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/icons.cpp ${CMAKE_CURRENT_LIST_DIR}/icons.h
  ${CMAKE_CURRENT_LIST_DIR}/qtprompter.cpp ${CMAKE_CURRENT_LIST_DIR}/qtprompter.h
  ${CMAKE_CURRENT_LIST_DIR}/tprincipal.cpp ${CMAKE_CURRENT_LIST_DIR}/tprincipal.h
  ${CMAKE_CURRENT_LIST_DIR}/tconfiguration.cpp ${CMAKE_CURRENT_LIST_DIR}/tconfiguration.h
  ${CMAKE_CURRENT_LIST_DIR}/program.cpp ${CMAKE_CURRENT_LIST_DIR}/program.h
)

add_qt_test(tst_monitorfiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_monitorfiles.cpp LIBS ovrelmon_core)
add_qt_test(tst_watch SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_watch.cpp LIBS ovrelmon_core)
add_qt_test(tst_portprobe SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_portprobe.cpp LIBS ovrelmon_core)
add_qt_test(tst_tprincipal GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_tprincipal.cpp LIBS ovrelmon_ui)
add_qt_test(tst_ovrelmon_e2e SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_ovrelmon_e2e.cpp LIBS Qt6::Core)
add_dependencies(tst_ovrelmon_e2e ovrelmon)

add_benchmark(bench_probe SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/bench_probe.cpp LIBS ovrelmon_core)

# Only for tools/screenshots/ovrelmon.sh: the program with its set-up dialog open.
add_executable(ovrelmon-setupshot EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/shot/setupshot.cpp)
target_link_libraries(ovrelmon-setupshot PRIVATE ovrelmon_ui)
