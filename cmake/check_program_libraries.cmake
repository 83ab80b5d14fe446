# Checks that the programs load none of the shared libraries of the build:
#
#   cmake -DLINKING=static|runtime "-DPROGRAMS=prog;..." -P check_program_libraries.cmake
#
# ldd lists what each program loads. A static program loads nothing at all;
# with the C++ run-time built in ("runtime"), only the C library (libc, libm,
# the loader and the kernel's vDSO) is loaded: no libstdc++, libgcc_s, TOML or
# thread-pool library.
foreach(program ${PROGRAMS})
  execute_process(COMMAND ldd ${program} OUTPUT_VARIABLE listed ERROR_VARIABLE listed RESULT_VARIABLE status)
  message("${program}:\n${listed}")
  if(LINKING STREQUAL "static")
    if(NOT listed MATCHES "not a dynamic executable")
      message(FATAL_ERROR "${program} is not static: it loads shared libraries")
    endif()
  else()
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "ldd cannot read ${program}")
    endif()
    string(REGEX MATCHALL "[^\n\t ]+\\.so[^\n\t ]*" libraries "${listed}")
    foreach(library ${libraries})
      if(NOT library MATCHES "^(/.*/)?(linux-vdso|libc|libm|ld-linux[^/]*)\\.so")
        message(FATAL_ERROR "${program} loads ${library}")
      endif()
    endforeach()
  endif()
endforeach()
