# The two builds of each program. A variant is one directory below build/
# holding build_settings.h; a target of that variant compiles against it, so
# every width, name and code of the variant is fixed at compile time.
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
