# Run by CPack once the package's files are laid out and stripped, before
# they are packed: removes the .comment section from the programs. It only
# names the compiler that built them, and Debian's own packaging drops it
# the same way.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*"
                   "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/libexec/vorkelan/*")
if(NOT programs)
  message(FATAL_ERROR "no programs under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program ${programs})
  execute_process(COMMAND "${CPACK_VORKELAN_OBJCOPY}" --remove-section=.comment "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
