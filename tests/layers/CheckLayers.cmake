# The source folders' layers, bottom up: an include may point to its own layer or a lower one,
# never to a higher one. A new folder is one line of the table; a folder missing from it fails
# the check, so that none is left out of it.
#   cmake -DROOT=<the repository> -P tests/layers/CheckLayers.cmake
set(LAYERS
  # folder        layer
  "console        0" # the terminal, the screen model, the keys and the code page
  "store          0" # files and records
  "numbers        0" # number text: the reader, the screen forms, the frequency text
  "core           1" # the floor every feature stands on: the program, the error trap
  "entries        2" # features
  "sortsearch     2"
  "print          2"
  "settings       2"
  "interchange    2"
  "rig            2"
  "app            3" # what runs the program: start-up, the command loop, the main screen
  "main.cpp       3"
  "instruct       4" # INSTRUCT.EXE, a program of its own
)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT must name the repository")
endif()

foreach(row ${LAYERS})
  string(REGEX MATCH "^([^ ]+) +([0-9]+)" matched "${row}")
  set(layer_of_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

# The folder of a file of the source, as the table names it.
function(folder_of path out)
  file(RELATIVE_PATH relative "${ROOT}" "${path}")
  if(relative MATCHES "^src/([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^src/([^/]+)$")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/instruct/*.h" "${ROOT}/instruct/*.cpp")
set(faults "")
set(checked 0)
foreach(source ${sources})
  folder_of("${source}" from)
  file(RELATIVE_PATH name "${ROOT}" "${source}")
  if(NOT DEFINED layer_of_${from})
    string(APPEND faults "\n  ${name}: its folder ${from} has no layer in the table")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX MATCH "\"([^\"]+)\"" matched "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(NOT target MATCHES "/")
      continue() # a file of the same folder
    endif()
    string(REGEX MATCH "^[^/]+" to "${target}")
    math(EXPR checked "${checked} + 1")
    if(NOT DEFINED layer_of_${to})
      string(APPEND faults "\n  ${name} includes ${target}: the folder ${to} has no layer in the table")
    elseif(layer_of_${to} GREATER layer_of_${from})
      string(APPEND faults
             "\n  ${name} includes ${target}: ${from} (layer ${layer_of_${from}}) is below ${to} (layer ${layer_of_${to}})")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no include was found under ${ROOT}: nothing was checked")
endif()
if(faults)
  message(FATAL_ERROR "includes that point up a layer or out of the table:${faults}")
endif()
message(STATUS "${checked} includes, each to its own layer or a lower one")
