#include "pdf/engine_lock.h"

namespace quorvel {

std::recursive_mutex& ENGINE_LOCK() {
  // Never destroyed, so a daemon thread holding it at exit is harmless.
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

}  // namespace quorvel
