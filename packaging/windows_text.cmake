# Writes a text file for Windows: CR LF line ends, so that any editor shows
# the lines. With PAGE set, INPUT is a manual page, rendered by mandoc as
# plain text without the backspace overstrikes that make bold and underline
# on a terminal.
#   cmake -DINPUT=<file> -DOUTPUT=<file> [-DPAGE=ON -DMANDOC=<mandoc>] -P windows_text.cmake
if(PAGE)
  execute_process(COMMAND ${MANDOC} -Tascii -Owidth=78 ${INPUT}
                  OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "mandoc could not render ${INPUT}")
  endif()
  string(ASCII 8 backspace)
  string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
else()
  file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
