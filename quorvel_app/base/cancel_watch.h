// Cancellation of work that cannot poll: a call into a library that runs for
// long inside one function and only reads an abort flag of its own (MuPDF's
// cookie). While a CancelWatch lives, a watcher thread looks at the cancel
// token bound on the thread that made the watch and raises the flag once the
// token is set, so the library stops at its next look at the flag.
#pragma once

#include <memory>

namespace quorvel {

class CancelToken;

// How often the watcher looks at the tokens it watches.
inline constexpr int CANCEL_WATCH_INTERVAL_MS = 20;

class CancelWatch {
 public:
  // Watches the token bound on this thread (analysis_scope) and sets `flag`
  // to 1 when it is set, at once when it is set already. Without a bound
  // token the watch does nothing. `flag` must outlive the watch; it is
  // written as an atomic int.
  explicit CancelWatch(int& flag);
  // Once the destructor returns, the watcher no longer touches the flag.
  ~CancelWatch();
  CancelWatch(const CancelWatch&) = delete;
  CancelWatch& operator=(const CancelWatch&) = delete;

  struct Entry;

 private:
  std::unique_ptr<Entry> entry_;
};

}  // namespace quorvel
