# Files carried inside the executable. quarn_embed_files() turns a list of
# files into one generated C++ source holding their bytes, keyed by their path
# relative to BASE; the generated source is rebuilt whenever one of them changes.
set(QUARN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_generate.cmake)

function(quarn_embed_files out_var)
  cmake_parse_arguments(ARG "" "BASE;OUTPUT" "FILES" ${ARGN})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DBASE=${ARG_BASE} -DOUTPUT=${ARG_OUTPUT}
            "-DFILES=${ARG_FILES}" -P ${QUARN_EMBED_SCRIPT}
    DEPENDS ${ARG_FILES} ${QUARN_EMBED_SCRIPT}
    COMMENT "Embedding ${ARG_BASE} files"
    VERBATIM)
  set(${out_var} ${ARG_OUTPUT} PARENT_SCOPE)
endfunction()
