target_sources(telvora_core PRIVATE
    clock.cpp clock.h
    keyvaluestore.h
    prompter.h
)

target_sources(telvora_ui PRIVATE
    qtprompter.cpp qtprompter.h
)
