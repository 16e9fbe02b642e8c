#include "converter/fatal_error.h"

namespace converter {

void fatal_error(std::FILE* out, const std::string& message) {
  if (out != nullptr) std::fprintf(out, "\r\n%s\n", message.c_str());
  throw FatalError{};
}

}  // namespace converter
