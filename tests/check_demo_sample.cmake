# The committed demo database must be what tools/make_paf writes from its source text.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${MAKE_PAF}" "${SOURCE}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make_paf failed: ${result}")
endif()
foreach(name INDIV2.DAT MARR2.DAT NAME2.DAT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${EXPECTED}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "samples/demo/${name} is not what make_paf writes from family.txt")
  endif()
endforeach()
