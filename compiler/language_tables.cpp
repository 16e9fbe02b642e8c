#include "compiler/language_tables.h"

#include <cstdlib>

namespace compiler {

void* HeapMemory::allocate(std::size_t bytes) { return std::calloc(bytes, 1); }

void HeapMemory::release(void* memory) { std::free(memory); }

LanguageTables::~LanguageTables() {
  if (memory == nullptr) return;
  memory->release(message_memory);
  memory->release(message_pointers);
  memory->release(terminal_remap);
  memory->release(unattended_remap);
  memory->release(product_memory);
  memory->release(product_pointers);
  memory->release(ansi_table);
}

namespace {

template <typename T>
bool create(T*& table, std::size_t count, TableMemory& memory, std::FILE* err,
            const char* failure) {
  table = static_cast<T*>(memory.allocate(count * sizeof(T)));
  if (table != nullptr) return true;
  if (err != nullptr) std::fprintf(err, "%s\n", failure);
  return false;
}

}  // namespace

bool create_language_tables(LanguageTables& tables, TableMemory& memory, std::FILE* err) {
  tables.memory = &memory;
  // The remap tables must start zero-filled: a remap line that leaves a
  // number out adds an entry whose unset half is zero. All memory comes
  // zero-filled, so nothing undefined can reach the file either.
  if (!create(tables.message_memory, kMessageMemorySize, memory, err,
              "Unable to allocate string memory") ||
      !create(tables.message_pointers, kMessagePointerCount, memory, err,
              "Unable to allocate pointer array") ||
      !create(tables.terminal_remap, kRemapTableSize, memory, err,
              "Unable to allocate terminal remap table") ||
      !create(tables.unattended_remap, kRemapTableSize, memory, err,
              "Unable to allocate unattended remap table") ||
      !create(tables.product_memory, kProductMemorySize, memory, err,
              "Unable to allocate product string memory") ||
      !create(tables.product_pointers, kProductPointerCount, memory, err,
              "Unable to allocate product pointer array") ||
      !create(tables.ansi_table, kAnsiTableSize, memory, err,
              "Unable to allocate ANSI translate table")) {
    return false;
  }
  // Every product code without a name of its own shows the default product
  // string, which sits at the start of the product string memory.
  for (int code = 0; code < kProductPointerCount; ++code) tables.product_pointers[code] = 0;
  tables.product_count = kProductPointerCount;
  return true;
}

}  // namespace compiler
