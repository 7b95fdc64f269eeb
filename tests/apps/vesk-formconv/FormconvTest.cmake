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

# A standard grid out of a form of unknown components, as a column layout file.
file(WRITE ${WORK}/form.txt
"object F: TCustomersForm\n"
"  object P: TFancyPanel\n"
"    object DBGrid1: TDBGrid\n"
"      DataSource = DM.dsCustomers\n"
"      Ctl3DStyle = 2\n"
"      Columns = <\n"
"        item\n"
"          FieldName = 'NAME'\n"
"          Title.Caption = 'Customer'\n"
"          Title.Color = clCream\n"
"        end>\n"
"    end\n"
"  end\n"
"end\n")
run(0 --grid-layout ${WORK}/form.txt DBGrid1 ${WORK}/layout.bin)
expect_err("skipped Ctl3DStyle")
expect_err("not set [(]outside the form[)] DataSource = DM.dsCustomers")
run(0 --to-text ${WORK}/layout.bin ${WORK}/layout.txt)
file(READ ${WORK}/layout.txt layout)
if(NOT layout MATCHES "FieldName = 'NAME'" OR NOT layout MATCHES "Caption = 'Customer'" OR NOT layout MATCHES "Color = clCream")
  message(FATAL_ERROR "the layout file lacks the grid's column:\n${layout}")
endif()
run(1 --grid-layout ${WORK}/form.txt NoSuchGrid ${WORK}/none.bin)
expect_err("no component named NoSuchGrid")
if(EXISTS ${WORK}/none.bin)
  message(FATAL_ERROR "a failed layout conversion left an output file")
endif()
run(2 --grid-layout ${WORK}/form.txt)

# Usage errors.
run(2)
expect_err("usage")
run(2 --to-text ${DATA}/sample.txt)
run(2 --to-text --to-binary a b)
run(2 --bogus a b)
run(2 --to-binary a b --crlf)
run(0 --help)
