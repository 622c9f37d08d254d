# The settings record with its load from and save to the store.
target_sources(telvora_core PRIVATE
    configuracion.cpp configuracion.h
)

add_qt_test(tst_configuracion SOURCES tests/tst_configuracion.cpp
            LIBS telvora_core telvora_testing)
