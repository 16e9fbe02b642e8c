# How the four programs are linked, for speed (measured with bench/run.sh).
#
# They run from batch files, many in a row, so start-up counts: linked
# statically, a program starts without the dynamic loader finding and binding
# the C and C++ run-time libraries, which took most of a small run's time.
# Position-independent, so the program is still loaded at a random address.
# Instrumented builds (sanitizers, fuzzing, coverage) keep the usual linking,
# which their run-time libraries need.
option(CORVANE_STATIC_PROGRAMS "Link the programs statically" ON)
set(CORVANE_PROGRAM_LINK_OPTIONS "")
if(CORVANE_STATIC_PROGRAMS AND NOT (CORVANE_SANITIZE OR CORVANE_FUZZERS OR CORVANE_COVERAGE))
  if(WIN32)
    # Each .exe carries the C++ run-time and threads library within, so it
    # runs alone, needing only the DLLs every Windows has.
    set(CORVANE_PROGRAM_LINK_OPTIONS -static)
  else()
    include(CheckLinkerFlag)
    check_linker_flag(CXX -static-pie CORVANE_HAVE_STATIC_PIE)
    if(CORVANE_HAVE_STATIC_PIE)
      set(CORVANE_PROGRAM_LINK_OPTIONS -static-pie)
    else()
      set(CORVANE_PROGRAM_LINK_OPTIONS -static-libstdc++ -static-libgcc)
    endif()
  endif()
endif()

# Release builds optimise across files: the line reader and each program's
# per-line work then become one loop, which takes about a quarter less CPU on
# large inputs. Other build types keep compiling fast.
include(CheckIPOSupported)
check_ipo_supported(RESULT CORVANE_HAVE_IPO LANGUAGES CXX)
if(CORVANE_HAVE_IPO)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
endif()
