# The libraries the program's sources need, looked up once for the main build and for fuzz/:
# terminfo (libtinfo and term.h) for the terminal, CUPS for the printer, CLI11 for the command
# line, nlohmann/json for SDR++'s lists. Gives the target talvinor_dependencies, which the library
# of the program's sources links
# privately: their flags stay with those sources, their libraries go on to every program.
find_library(TINFO_LIBRARY NAMES tinfo ncursesw ncurses REQUIRED)
find_path(TERM_INCLUDE_DIR NAMES term.h PATH_SUFFIXES ncursesw ncurses REQUIRED)

# CUPS ships no pkg-config file: cups-config gives the flags.
find_program(CUPS_CONFIG cups-config REQUIRED)
execute_process(COMMAND ${CUPS_CONFIG} --cflags OUTPUT_VARIABLE CUPS_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CUPS_CONFIG} --libs OUTPUT_VARIABLE CUPS_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(CUPS_CFLAGS)
separate_arguments(CUPS_LIBS)

find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)

if(NOT TARGET talvinor_dependencies)
  add_library(talvinor_dependencies INTERFACE)
  target_include_directories(talvinor_dependencies INTERFACE ${TERM_INCLUDE_DIR})
  target_compile_options(talvinor_dependencies INTERFACE ${CUPS_CFLAGS})
  target_link_libraries(talvinor_dependencies INTERFACE ${TINFO_LIBRARY} ${CUPS_LIBS} CLI11::CLI11
                        nlohmann_json::nlohmann_json)
endif()
