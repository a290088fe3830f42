#include "base/analysis_control.h"

namespace quorvel {

namespace {

// The per-thread cancel slot; nothing bound means no token.
thread_local const CancelToken* analysis_cancel_token = nullptr;

}  // namespace

void check_cancelled() {
  const CancelToken* token = analysis_cancel_token;
  if (token != nullptr && token->is_set()) throw AnalysisCancelled();
}

const CancelToken* bound_cancel_token() { return analysis_cancel_token; }

namespace analysis_control_detail {

SlotBinding::SlotBinding(const CancelToken* token) : previous_(analysis_cancel_token) {
  analysis_cancel_token = token;
}

SlotBinding::~SlotBinding() { analysis_cancel_token = previous_; }

}  // namespace analysis_control_detail

}  // namespace quorvel
