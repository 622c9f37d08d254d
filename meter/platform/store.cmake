# The meter's key/value store on SQLite, the REGEDIT4 format of telvora-reg,
# their tests and the store benchmark.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/sqlitestore.cpp ${CMAKE_CURRENT_LIST_DIR}/sqlitestore.h
    ${CMAKE_CURRENT_LIST_DIR}/regedit4.cpp ${CMAKE_CURRENT_LIST_DIR}/regedit4.h
)

# A child process for the "killed writer" test: writes values, printing each
# one after its write returned, until it is killed.
add_executable(store_writer ${CMAKE_CURRENT_LIST_DIR}/tests/store_writer.cpp)
target_link_libraries(store_writer PRIVATE telvora_core)

add_qt_test(tst_sqlitestore SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_sqlitestore.cpp LIBS telvora_core)
target_compile_definitions(tst_sqlitestore PRIVATE STORE_WRITER="$<TARGET_FILE:store_writer>")
add_dependencies(tst_sqlitestore store_writer)

add_qt_test(tst_regedit4 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_regedit4.cpp LIBS telvora_core)
target_compile_definitions(tst_regedit4 PRIVATE STORE_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/tests/data")

add_benchmark(bench_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/bench_store.cpp LIBS telvora_core)
