# Helpers of the build scripts that compile files in as byte arrays.

# vesk_embed_bytes(<path> <label> <array> <out_text>): the C++ definition of a const unsigned char
# array holding the file's bytes, sixteen a line, for the build scripts that compile files in.
function(vesk_embed_bytes path label array out_text)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${label}: ${path} does not exist")
  endif()
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  if(size EQUAL 0)
    # A C++ array cannot be empty, and an empty resource is a broken one anyway.
    message(FATAL_ERROR "${label}: ${path} is empty")
  endif()
  string(REPEAT "0x..," 16 sixteen)  # CMake regexes have no {n}: sixteen bytes a line
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")
  string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")
  get_filename_component(file_name "${path}" NAME)
  set(${out_text}
      "// ${label}: ${file_name}, ${size} bytes\nconst unsigned char ${array}[${size}] = {\n    ${bytes}\n};\n"
      PARENT_SCOPE)
endfunction()

# vesk_split_entry(<entry> <out_name> <out_path>): NAME and path of a "NAME=path" entry.
function(vesk_split_entry entry out_name out_path)
  string(FIND "${entry}" "=" eq)
  if(eq LESS 1)
    message(FATAL_ERROR "entry '${entry}' is not NAME=path")
  endif()
  string(SUBSTRING "${entry}" 0 ${eq} name)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  set(${out_name} "${name}" PARENT_SCOPE)
  set(${out_path} "${path}" PARENT_SCOPE)
endfunction()

# vesk_write_if_changed(<path> <text>): rewrites the file only when its text changes, so that an
# unchanged resource does not rebuild its dependants.
function(vesk_write_if_changed path text)
  set(current "")
  if(EXISTS "${path}")
    file(READ "${path}" current)
  endif()
  if(NOT current STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
