# How the two programs, velmora and velmora-plot, are linked
# (VELMORA_PROGRAM_LINKING):
#
#   static   every library built in, the C library too: the programs load no
#            shared library, start without the dynamic loader, and run on any
#            x86-64 Linux whatever libraries it has installed
#   runtime  the C++ run-time libraries (libstdc++, libgcc) built in, the C
#            library shared
#   shared   every library shared, as the compiler links by default
#
# A run of the dialogue is over in a few milliseconds, so the loading and
# relocating of shared libraries is a good part of it: a static program
# starts without any. The default is static wherever the toolchain can link a
# static program (Debian: libc.a of libc6-dev and libstdc++.a of g++, both
# brought by build-essential), runtime otherwise, and shared under the
# sanitizers, whose run-time libraries are shared. The choice is the two
# programs' alone: the libraries of src/, the tests, the benchmarks and a
# Python module (a shared object) keep the compiler's own linking.
#
#   velmora_link_program(TARGET)   links TARGET as VELMORA_PROGRAM_LINKING says

include(CheckCXXSourceCompiles)

if(VELMORA_SANITIZE OR VELMORA_FUZZ)
  set(velmora_default_linking shared)
else()
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([[
    #include <iostream>
    #include <thread>
    int main() { std::thread worker([] { std::cout << ""; }); worker.join(); }
  ]] VELMORA_CAN_LINK_STATIC)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_QUIET)
  if(VELMORA_CAN_LINK_STATIC)
    set(velmora_default_linking static)
  else()
    set(velmora_default_linking runtime)
  endif()
endif()
set(VELMORA_PROGRAM_LINKING ${velmora_default_linking} CACHE STRING
    "How velmora and velmora-plot are linked: static, runtime (libstdc++ and libgcc built in) or shared")
set_property(CACHE VELMORA_PROGRAM_LINKING PROPERTY STRINGS static runtime shared)
if(NOT VELMORA_PROGRAM_LINKING MATCHES "^(static|runtime|shared)$")
  message(FATAL_ERROR "VELMORA_PROGRAM_LINKING is static, runtime or shared, not '${VELMORA_PROGRAM_LINKING}'")
endif()
if((VELMORA_SANITIZE OR VELMORA_FUZZ) AND NOT VELMORA_PROGRAM_LINKING STREQUAL "shared")
  message(FATAL_ERROR "The sanitizers need shared libraries: configure with -DVELMORA_PROGRAM_LINKING=shared")
endif()
message(STATUS "velmora and velmora-plot are linked ${VELMORA_PROGRAM_LINKING}")

function(velmora_link_program target)
  if(VELMORA_PROGRAM_LINKING STREQUAL "static")
    target_link_options(${target} PRIVATE -static)
  elseif(VELMORA_PROGRAM_LINKING STREQUAL "runtime")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
