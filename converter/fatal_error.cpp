/*
 * Builds the read-failure text and ends a run by throwing, with or without printing first.
 */
#include "converter/fatal_error.h"

namespace converter {

std::string unable_to_read_message(const std::string& path) { return "Unable to read " + path; }

void fatal_error(std::FILE* out, const std::string& message) {
  if (out != nullptr) std::fprintf(out, "\r\n%s\n", message.c_str());
  throw FatalError{};
}

}  // namespace converter
