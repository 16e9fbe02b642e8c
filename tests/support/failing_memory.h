// Test helper: heap memory whose n-th allocation (counted from 1) fails.
#pragma once

#include "compiler/language_tables.h"

namespace compiler {

class FailingMemory : public HeapMemory {
 public:
  explicit FailingMemory(int failing_allocation) : failing_(failing_allocation) {}
  void* allocate(std::size_t bytes) override {
    return ++calls_ == failing_ ? nullptr : HeapMemory::allocate(bytes);
  }
  int calls() const { return calls_; }

 private:
  int failing_;
  int calls_ = 0;
};

}  // namespace compiler
