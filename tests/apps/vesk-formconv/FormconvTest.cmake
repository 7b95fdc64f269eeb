# cmake -DTOOL=… -DDATA=… -DWORK=… -P FormconvTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expect_rc)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "vesk-formconv ${ARGN}: exit ${rc}, expected ${expect_rc}\n${out}${err}")
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_err pattern)
  if(NOT last_err MATCHES "${pattern}")
    message(FATAL_ERROR "stderr does not match '${pattern}':\n${last_err}")
  endif()
endfunction()

# Text → binary → text gives the same text.
run(0 --to-binary ${DATA}/sample.txt ${WORK}/sample.bin)
run(0 --to-text ${WORK}/sample.bin ${WORK}/sample.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/sample.txt ${WORK}/sample.txt RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "text round trip differs: ${WORK}/sample.txt")
endif()
file(READ ${WORK}/sample.bin head LIMIT 4 HEX)
if(NOT head STREQUAL "54504630")
  message(FATAL_ERROR "binary output does not start with the signature")
endif()

# CR LF line ends on request; the parser reads them back to the same binary.
run(0 --to-text ${WORK}/sample.bin ${WORK}/crlf.txt --crlf)
run(0 --to-binary ${WORK}/crlf.txt ${WORK}/crlf.bin)
file(SHA256 ${WORK}/sample.bin h1)
file(SHA256 ${WORK}/crlf.bin h2)
if(NOT h1 STREQUAL h2)
  message(FATAL_ERROR "CR LF text converts to different binary")
endif()

# Bad input: clear message, non-zero exit, no output file.
file(WRITE ${WORK}/bad.txt "object A: TFoo\n  Caption = 'unterminated\nend\n")
run(1 --to-binary ${WORK}/bad.txt ${WORK}/bad.bin)
expect_err("line 2")
if(EXISTS ${WORK}/bad.bin)
  message(FATAL_ERROR "a failed conversion left an output file")
endif()
run(1 --to-text ${DATA}/sample.txt ${WORK}/bad2.txt)
expect_err("Invalid stream format")
# A truncated binary file.
execute_process(COMMAND head -c 60 ${WORK}/sample.bin OUTPUT_FILE ${WORK}/trunc.bin)
run(1 --to-text ${WORK}/trunc.bin ${WORK}/trunc.txt)
expect_err("end of the stream")
run(1 --to-text ${WORK}/missing.bin ${WORK}/x.txt)
expect_err("cannot read")

# Usage errors.
run(2)
expect_err("usage")
run(2 --to-text ${DATA}/sample.txt)
run(2 --to-text --to-binary a b)
run(2 --bogus a b)
run(2 --to-binary a b --crlf)
run(0 --help)
