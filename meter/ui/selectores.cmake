target_sources(telvora_ui PRIVATE
    selectores.cpp selectores.h
)

add_qt_test(tst_selectores GUI SOURCES tests/tst_selectores.cpp LIBS telvora_ui telvora_testing)
