# Where an installation puts each program: talvinor on the PATH, INSTRUCT.EXE in a folder of
# the program's own. Compiled into the program's sources, so that each program finds the
# other once installed; the main build and fuzz/ both take it from here.
include(GNUInstallDirs)
set(TALVINOR_PROGRAMDIR "${CMAKE_INSTALL_LIBEXECDIR}/talvinor")
if(IS_ABSOLUTE "${TALVINOR_PROGRAMDIR}")
  set(TALVINOR_FULL_PROGRAMDIR "${TALVINOR_PROGRAMDIR}")
else()
  set(TALVINOR_FULL_PROGRAMDIR "${CMAKE_INSTALL_PREFIX}/${TALVINOR_PROGRAMDIR}")
endif()

function(talvinor_install_layout target)
  target_compile_definitions(${target} PRIVATE
    TALVINOR_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}"
    TALVINOR_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
    TALVINOR_INSTALL_PROGRAMDIR="${TALVINOR_PROGRAMDIR}")
endfunction()
