#include "compiler/compiler_driver.h"

#include "build_settings.h"
#include "compiler/language_file_writer.h"
#include "compiler/language_source_reader.h"
#include "platform/console_output.h"

namespace compiler {

namespace {

int compile(platform::Disk& disk, TableMemory& memory, int argc, char** argv, std::FILE* err) {
  std::fprintf(err, "Corvane Language File Compiler Version 2.50\n");
  std::fprintf(err, "Made by the Corvane developers (%s build)\n\n",
               build_settings::kThisBuild.build_name);

  if (argc != 3) {
    std::fprintf(err, "Usage : LANGCOMP language_file_name output_file_name\n");
    return build_settings::kThisBuild.failure_exit_code;
  }

  // All table memory is taken here, once; reading and writing take none.
  LanguageTables tables;
  if (!create_language_tables(tables, memory, err))
    return build_settings::kThisBuild.failure_exit_code;

  // A source that fails leaves the output file untouched.
  if (read_language_source(disk, argv[1], tables, err) != kReadOk) {
    return build_settings::kThisBuild.failure_exit_code;
  }
  if (write_language_file(disk, argv[2], tables, err, argv[1]) != kWriteOk) {
    return build_settings::kThisBuild.failure_exit_code;
  }
  return 0;
}

}  // namespace

int run_compiler(platform::Disk& disk, TableMemory& memory, int argc, char** argv, std::FILE* err) {
  const int status = compile(disk, memory, argc, argv, err);
  // A message that never reached the console (a full disk behind a
  // redirect) makes the run a failure, whatever was written.
  if (!platform::all_written(err)) return build_settings::kThisBuild.failure_exit_code;
  return status;
}

int run_compiler(platform::Disk& disk, int argc, char** argv, std::FILE* err) {
  HeapMemory memory;
  return run_compiler(disk, memory, argc, argv, err);
}

}  // namespace compiler
