# The numbered text table, the formatting helpers and the small window helpers.
target_sources(telvora_core PRIVATE
    textos.cpp textos.h
    formato.cpp formato.h
)
add_qt_test(tst_textos SOURCES tests/tst_textos.cpp LIBS telvora_core)
add_qt_test(tst_formato SOURCES tests/tst_formato.cpp LIBS telvora_core)

target_sources(telvora_ui PRIVATE
    ventanas.cpp ventanas.h
)
add_qt_test(tst_ventanas SOURCES tests/tst_ventanas.cpp LIBS telvora_ui telvora_testing GUI)
