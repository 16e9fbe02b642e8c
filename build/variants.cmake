# The two builds of each program. build_variants.h describes both; a variant
# is one directory below build/ whose build_settings.h chooses which of them
# the build is. A target of that variant compiles against it, so every width,
# name and code of the variant is fixed at compile time.
#
#   variant  settings      converter   compiler
#   os2      build/os2     cfgconvp    langcompp   (32-bit build)
#   dos      build/dos     cfgconv     langcomp    (16-bit build)

set(CORVANE_VARIANTS os2 dos)

set(CORVANE_CONVERTER_NAME_os2 cfgconvp)
set(CORVANE_CONVERTER_NAME_dos cfgconv)
set(CORVANE_COMPILER_NAME_os2 langcompp)
set(CORVANE_COMPILER_NAME_dos langcomp)

# Gives TARGET the settings of VARIANT.
function(corvane_use_variant TARGET VARIANT)
  target_include_directories(${TARGET} PUBLIC ${PROJECT_SOURCE_DIR}/build/${VARIANT})
endfunction()

# Builds one program of VARIANT from one set of sources: the library
# <SUBSYSTEM>_<VARIANT> from SOURCES, the executable PROGRAM from MAIN, and,
# with the tests on, the unit tests <SUBSYSTEM>_tests_<VARIANT> from TESTS.
function(corvane_add_program SUBSYSTEM VARIANT PROGRAM)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;TESTS" ${ARGN})
  set(library ${SUBSYSTEM}_${VARIANT})
  add_library(${library} STATIC ${ARG_SOURCES})
  corvane_use_variant(${library} ${VARIANT})
  target_link_libraries(${library} PUBLIC platform PRIVATE version)
  # --help and --version name the program as it is installed.
  target_compile_definitions(${library} PRIVATE CORVANE_PROGRAM_NAME="${PROGRAM}")

  add_executable(${PROGRAM} ${ARG_MAIN})
  target_link_libraries(${PROGRAM} PRIVATE ${library})
  install(TARGETS ${PROGRAM} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  target_link_options(${PROGRAM} PRIVATE ${CORVANE_PROGRAM_LINK_OPTIONS})

  if(CORVANE_TESTS)
    set(tests ${SUBSYSTEM}_tests_${VARIANT})
    add_executable(${tests} ${ARG_TESTS})
    target_link_libraries(${tests} PRIVATE ${library} test_support GTest::gtest_main)
    gtest_discover_tests(${tests} TEST_PREFIX "${VARIANT}." DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
