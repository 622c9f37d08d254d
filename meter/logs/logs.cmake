# The call log writer: fixed 81-byte records in Windows-1252, the header and
# the call line.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/archivolog.cpp ${CMAKE_CURRENT_LIST_DIR}/archivolog.h
    ${CMAKE_CURRENT_LIST_DIR}/cp1252.cpp ${CMAKE_CURRENT_LIST_DIR}/cp1252.h
    ${CMAKE_CURRENT_LIST_DIR}/logs.cpp ${CMAKE_CURRENT_LIST_DIR}/logs.h
)

add_qt_test(tst_logs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_logs.cpp
            LIBS telvora_core telvora_testing)
