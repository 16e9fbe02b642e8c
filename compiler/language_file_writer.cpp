#include "compiler/language_file_writer.h"

#include <cstdint>

#include "compiler/language_file_layout.h"
#include "platform/console_output.h"
#include "platform/file_replacement.h"
#include "platform/terminal_controls.h"

namespace compiler {

namespace {

class Writer {
 public:
  Writer(platform::FileReplacement& file, std::FILE* err) : file_(file), err_(err) {}

  // A header of two counts as one 4-byte item.
  bool pair(std::int16_t count, std::int16_t bytes) {
    unsigned char item[kSectionHeaderSize];
    encode_section_header(item, count, bytes);
    return file_.write(item, kSectionHeaderSize, 1);
  }

  bool count(std::int16_t value) {
    unsigned char item[kCountSize];
    encode_count(item, value);
    return file_.write(item, kCountSize, 1);
  }

  // One write per fixup.
  bool fixups(const std::int32_t* offsets, int n) {
    for (int i = 0; i < n; ++i) {
      unsigned char item[kFixupSize];
      encode_fixup(item, offsets[i]);
      if (!file_.write(item, kFixupSize, 1)) return false;
    }
    return true;
  }

  // The entries as n items of 4 bytes in one write, encoded into a buffer
  // that holds a whole table.
  bool remap_entries(const RemapEntry* entries, int n) {
    unsigned char items[kRemapEntrySize * kRemapTableSize];
    for (int i = 0; i < n; ++i) encode_remap_entry(items + kRemapEntrySize * i, entries[i]);
    return file_.write(items, kRemapEntrySize, static_cast<std::size_t>(n));
  }

  bool bytes(const void* data, int n) { return file_.write(data, 1, static_cast<std::size_t>(n)); }

  // Prints the failing step's line; the replacement then leaves nothing behind.
  int fail(const char* message, int status) {
    std::fprintf(err_, "%s\n", message);
    return status;
  }

 private:
  platform::FileReplacement& file_;
  std::FILE* err_;
};

}  // namespace

int write_language_file(platform::Disk& disk, const char* path, const LanguageTables& tables,
                        std::FILE* err, const char* source) {
  platform::FileReplacement file(disk, path);
  // The source must survive a run that names it as the output too.
  if (source != nullptr) file.keep_apart_from(source);
  if (!file.open()) {
    std::fprintf(err, "Can not open output file %s\n",
                 platform::escape_terminal_controls(path).c_str());
    if (!file.failure_reason().empty()) {
      std::fprintf(err, "%s: %s\n", platform::escape_terminal_controls(path).c_str(),
                   platform::escape_terminal_controls(file.failure_reason()).c_str());
    }
    return kCannotOpenOutput;
  }
  Writer out(file, err);

  if (!out.pair(tables.message_count, tables.message_bytes_used)) {
    return out.fail("Unable to language file header", kCannotWriteRecord);
  }
  if (!out.fixups(tables.message_pointers, tables.message_count)) {
    return out.fail("Unable to write fixup array to output file", kCannotWriteRecord);
  }
  std::fprintf(err, "Pointer Table Elements: %d\n", tables.message_count);
  if (!out.bytes(tables.message_memory, tables.message_bytes_used)) {
    return out.fail("Unable to write characters to output file", kCannotWriteBytes);
  }

  if (!out.count(tables.terminal_remap_count)) {
    return out.fail("Unable to write Terminal Accel Count", kCannotWriteRecord);
  }
  if (!out.remap_entries(tables.terminal_remap, tables.terminal_remap_count)) {
    return out.fail("Unable to write terminal accel array to output file", kCannotWriteRecord);
  }
  std::fprintf(err, "Terminal Mode Remap Table Size: %d\n", tables.terminal_remap_count);

  if (!out.count(tables.unattended_remap_count)) {
    return out.fail("Unable to Write Unattended Accel Count", kCannotWriteRecord);
  }
  if (!out.remap_entries(tables.unattended_remap, tables.unattended_remap_count)) {
    return out.fail("Unable to write unattended accel array to output file", kCannotWriteRecord);
  }
  std::fprintf(err, "Unattended Mode Remap Table Size: %d\n", tables.unattended_remap_count);

  if (!out.pair(tables.product_count, tables.product_bytes_used)) {
    return out.fail("Unable to write product code header", kCannotWriteRecord);
  }
  if (!out.fixups(tables.product_pointers, tables.product_count)) {
    return out.fail("Unable to write prdct fixup array to output file", kCannotWriteRecord);
  }
  if (!out.bytes(tables.product_memory, tables.product_bytes_used)) {
    return out.fail("Unable to write characters to output file", kCannotWriteBytes);
  }
  // The number of product fixups, not a byte count.
  std::fprintf(err, "Product Code Table Size: %d\n", tables.product_count);

  if (!out.pair(tables.ansi_entry_count, tables.ansi_bytes_used)) {
    return out.fail("Unable to write ANSI map header", kCannotWriteRecord);
  }
  if (!out.bytes(tables.ansi_table, tables.ansi_bytes_used)) {
    return out.fail("Unable to write characters to output file", kCannotWriteBytes);
  }
  // The number of entries, not a byte count.
  std::fprintf(err, "ANSI Translate Table Size: %d\n", tables.ansi_entry_count);

  // The position is the file's length: the file was new when it was opened.
  // A stream that cannot tell it is one that cannot be trusted to close.
  const long size = file.tell();
  if (size < 0) {
    std::fprintf(err, "Unable to properly close output file %s\n",
                 platform::escape_terminal_controls(path).c_str());
    return kCannotCloseOutput;
  }
  std::fprintf(err, "Size of complete table: %ld\n", size);

  // The exit status must tell whether the output changed, so messages that
  // never reached the console fail the run while it still can.
  if (!platform::all_written(err)) return kCannotCloseOutput;
  // The new file takes the output name only once it is complete and closed.
  if (!file.close() || !file.commit()) {
    std::fprintf(err, "Unable to properly close output file %s\n",
                 platform::escape_terminal_controls(path).c_str());
    return kCannotCloseOutput;
  }
  return kWriteOk;
}

}  // namespace compiler
