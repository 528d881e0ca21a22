# Runs one scenario with tovik-drive in an empty folder and checks the exit code, the files
# the program must leave there and what it printed.
#   cmake -DDRIVE=... -DSCENARIO=... -DWORK=... [-DMODE=headless|qt]
#         [-DEXPECT_FILES="A.KVF;B.KVF"] [-DDAMAGED_FILES="PLF.KVF"] [-DEXPECT_CODE=1]
#         [-DEXPECT_PDF_TEXT="out.pdf=Some text;out.pdf=More"] [-DEXPECT_PDF_PAGES="out.pdf=2"]
#         [-DLANGUAGE=de_DE.UTF-8] -P run_scenario.cmake
# DAMAGED_FILES are written into the folder first, holding text that is no record file.
# MODE qt plays the scenario on the real widgets (tovik-drive --qt).
# EXPECT_PDF_TEXT: each PDF file the session printed must hold each text (read by pdftotext);
# EXPECT_PDF_PAGES: and have that many pages (read by pdfinfo).
# LANGUAGE (de_DE.UTF-8): the session runs first in the C language, then in LANGUAGE, and
# must leave the same files: record files and other files byte for byte, PDF files with the
# same text.
if(NOT DEFINED EXPECT_CODE)
  set(EXPECT_CODE 0)
endif()
set(mode_args)
if(MODE STREQUAL "qt")
  set(mode_args --qt)
endif()

# Runs the session in an empty folder and checks its exit code.
function(run_session folder)
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  foreach(name IN LISTS DAMAGED_FILES)
    file(WRITE "${folder}/${name}" "This text stands where a record file should be.\n")
  endforeach()
  execute_process(COMMAND "${DRIVE}" ${mode_args} "${SCENARIO}"
                  WORKING_DIRECTORY "${folder}"
                  RESULT_VARIABLE code
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err
                  TIMEOUT 120)
  message("${out}${err}")
  if(NOT code STREQUAL "${EXPECT_CODE}")
    message(FATAL_ERROR "tovik-drive ended with ${code}, not ${EXPECT_CODE}")
  endif()
endfunction()

function(pdf_text pdf result)
  execute_process(COMMAND pdftotext -layout "${pdf}" -
                  RESULT_VARIABLE pdfCode OUTPUT_VARIABLE pdfText ERROR_VARIABLE pdfError)
  if(NOT pdfCode EQUAL 0)
    message(FATAL_ERROR "${pdf} could not be read: ${pdfError}")
  endif()
  set(${result} "${pdfText}" PARENT_SCOPE)
endfunction()

if(LANGUAGE)
  execute_process(COMMAND locale -a OUTPUT_VARIABLE languages)
  string(REPLACE "UTF-8" "utf8" installed "${LANGUAGE}")
  if(NOT languages MATCHES "(^|\n)${installed}(\n|$)")
    message(FATAL_ERROR "The language ${LANGUAGE} is not installed: scripts/install-deps makes it.")
  endif()
  set(ENV{LANG} C)
  set(ENV{LC_ALL} C)
  run_session("${WORK}-in-c")
  set(ENV{LANG} "${LANGUAGE}")
  set(ENV{LC_ALL} "${LANGUAGE}")
endif()
run_session("${WORK}")
if(LANGUAGE)
  file(GLOB reference RELATIVE "${WORK}-in-c" "${WORK}-in-c/*")
  file(GLOB left RELATIVE "${WORK}" "${WORK}/*")
  if(NOT reference STREQUAL left)
    message(FATAL_ERROR "In ${LANGUAGE} the session left ${left}, in C ${reference}")
  endif()
  foreach(name IN LISTS reference)
    if(IS_DIRECTORY "${WORK}/${name}")
      continue()
    elseif(name MATCHES "\\.pdf$")
      pdf_text("${WORK}-in-c/${name}" inC)
      pdf_text("${WORK}/${name}" inLanguage)
      if(NOT inC STREQUAL inLanguage)
        message(FATAL_ERROR "${name} in ${LANGUAGE}:\n${inLanguage}\nin C:\n${inC}")
      endif()
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}-in-c/${name}"
                              "${WORK}/${name}" RESULT_VARIABLE differ)
      if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${name} in ${LANGUAGE} differs from ${name} in C")
      endif()
    endif()
  endforeach()
  file(REMOVE_RECURSE "${WORK}-in-c")
endif()
foreach(name IN LISTS EXPECT_FILES)
  if(NOT EXISTS "${WORK}/${name}")
    message(FATAL_ERROR "${name} was not left in the folder")
  endif()
endforeach()

# "file=value" into pdf and value.
macro(split_check check)
  string(FIND "${check}" "=" split)
  string(SUBSTRING "${check}" 0 ${split} pdf)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${check}" ${from} -1 wanted)
endmacro()

foreach(check IN LISTS EXPECT_PDF_PAGES)
  split_check("${check}")
  execute_process(COMMAND pdfinfo "${WORK}/${pdf}"
                  RESULT_VARIABLE pdfCode OUTPUT_VARIABLE pdfInfo ERROR_VARIABLE pdfError)
  if(NOT pdfCode EQUAL 0)
    message(FATAL_ERROR "${pdf} could not be read: ${pdfError}")
  endif()
  string(REGEX MATCH "Pages: +([0-9]+)" pagesLine "${pdfInfo}")
  if(NOT CMAKE_MATCH_1 STREQUAL "${wanted}")
    message(FATAL_ERROR "${pdf} has ${CMAKE_MATCH_1} pages, not ${wanted}")
  endif()
endforeach()
foreach(check IN LISTS EXPECT_PDF_TEXT)
  split_check("${check}")
  pdf_text("${WORK}/${pdf}" pdfText)
  string(FIND "${pdfText}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${pdf} does not show \"${wanted}\":\n${pdfText}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
