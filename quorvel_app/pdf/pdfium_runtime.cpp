#include "pdf/pdfium_runtime.h"

namespace quorvel {

std::recursive_mutex& PDFIUM_LOCK() {
  // Never destroyed, so a daemon thread holding it at exit is harmless.
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

}  // namespace quorvel
