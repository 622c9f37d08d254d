# The log window with its statistics and printed pages, the help window and
# the about box.
target_sources(ovrelmon_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/logstatistics.cpp ${CMAKE_CURRENT_LIST_DIR}/logstatistics.h
  ${CMAKE_CURRENT_LIST_DIR}/printpages.cpp ${CMAKE_CURRENT_LIST_DIR}/printpages.h
)
target_sources(ovrelmon_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/historico.cpp ${CMAKE_CURRENT_LIST_DIR}/historico.h
  ${CMAKE_CURRENT_LIST_DIR}/logprinter.cpp ${CMAKE_CURRENT_LIST_DIR}/logprinter.h
  ${CMAKE_CURRENT_LIST_DIR}/thelp.cpp ${CMAKE_CURRENT_LIST_DIR}/thelp.h
  ${CMAKE_CURRENT_LIST_DIR}/taboutbox.cpp ${CMAKE_CURRENT_LIST_DIR}/taboutbox.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogparts.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogparts.h
)

add_qt_test(tst_logstatistics SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_logstatistics.cpp
  LIBS ovrelmon_core)
add_qt_test(tst_printpages SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_printpages.cpp
  LIBS ovrelmon_core)
add_qt_test(tst_historico GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_historico.cpp
  LIBS ovrelmon_ui)

# Shows the log window, the help window or the about box for
# tools/screenshots/ovrelmon-log.sh.
add_executable(ovrelmon-logshot ${CMAKE_CURRENT_LIST_DIR}/tests/logshot.cpp)
target_link_libraries(ovrelmon-logshot PRIVATE ovrelmon_ui)
