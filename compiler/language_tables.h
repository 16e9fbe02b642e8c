// The language tables: everything a compiled language file holds, in memory.
// They are created once, up front, with fixed capacities (the limits of the
// language file), filled by the source reader and written by the file writer.
// Strings are referred to by their byte offset inside their string memory,
// which is exactly what the file stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "compiler/language_file_layout.h"

namespace compiler {

// Where the tables' memory comes from; tests make a chosen creation fail.
class TableMemory {
 public:
  virtual ~TableMemory() = default;
  // Zero-filled memory of `bytes` bytes, or nullptr.
  virtual void* allocate(std::size_t bytes) = 0;
  virtual void release(void* memory) = 0;
};

// The process heap.
class HeapMemory : public TableMemory {
 public:
  void* allocate(std::size_t bytes) override;
  void release(void* memory) override;
};

struct LanguageTables {
  LanguageTables() = default;
  ~LanguageTables();
  LanguageTables(const LanguageTables&) = delete;
  LanguageTables& operator=(const LanguageTables&) = delete;

  char* message_memory = nullptr;            // kMessageMemorySize bytes
  std::int32_t* message_pointers = nullptr;  // kMessagePointerCount offsets into message_memory
  RemapEntry* terminal_remap = nullptr;      // kRemapTableSize entries
  RemapEntry* unattended_remap = nullptr;    // kRemapTableSize entries
  char* product_memory = nullptr;            // kProductMemorySize bytes
  std::int32_t* product_pointers = nullptr;  // kProductPointerCount offsets into product_memory
  unsigned char* ansi_table = nullptr;       // kAnsiTableSize bytes

  // The counters, 16 bits wide as the file stores them.
  std::int16_t message_count = 0;
  std::int16_t message_bytes_used = 0;
  std::int16_t terminal_remap_count = 0;
  std::int16_t unattended_remap_count = 0;
  std::int16_t product_count = 0;
  std::int16_t product_bytes_used = 0;
  std::int16_t ansi_entry_count = 0;
  std::int16_t ansi_bytes_used = 0;

  TableMemory* memory = nullptr;  // releases the tables at the end
};

// Creates every table in the fixed order (message string memory, message
// pointer array, terminal and unattended remap tables, product string memory,
// product pointer array, ANSI translate table) and sets the counters. Stops
// at the first table that cannot be created, printing its line on `err`
// (null: nowhere); false then. Every product code starts at the default
// product string.
bool create_language_tables(LanguageTables& tables, TableMemory& memory, std::FILE* err);

}  // namespace compiler
