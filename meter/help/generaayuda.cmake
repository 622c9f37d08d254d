# Builds the help collection and fails on any warning of qhelpgenerator
# (a page listed but missing, a broken file reference): the help that is
# installed is the help that was written.
# -DQHELPGENERATOR= -DPROYECTO=(.qhcp) -DCOLECCION=(.qhc) -DDOCUMENTACION=(.qch)
# -DTEMPORAL=(a folder of the build for qhelpgenerator's own files)
file(REMOVE ${COLECCION} ${DOCUMENTACION})
get_filename_component(carpeta ${COLECCION} DIRECTORY)
file(MAKE_DIRECTORY ${carpeta})
# qhelpgenerator warns on stderr when it has no runtime folder.
if(NOT DEFINED ENV{XDG_RUNTIME_DIR} OR NOT IS_DIRECTORY "$ENV{XDG_RUNTIME_DIR}")
  file(MAKE_DIRECTORY ${TEMPORAL}/run)
  file(CHMOD ${TEMPORAL}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(ENV{XDG_RUNTIME_DIR} ${TEMPORAL}/run)
endif()
execute_process(COMMAND ${QHELPGENERATOR} ${PROYECTO} -o ${COLECCION}
    RESULT_VARIABLE resultado OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
if(NOT resultado EQUAL 0 OR "${salida}${errores}" MATCHES "[Ww]arning|[Ee]rror")
  file(REMOVE ${COLECCION} ${DOCUMENTACION})
  message(FATAL_ERROR "qhelpgenerator:\n${salida}${errores}")
endif()
