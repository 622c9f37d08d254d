target_sources(telvora_ui PRIVATE
    calendariomes.cpp calendariomes.h
    frmcal.cpp frmcal.h
)

add_qt_test(tst_calendario GUI SOURCES tests/tst_calendario.cpp LIBS telvora_ui telvora_testing)
