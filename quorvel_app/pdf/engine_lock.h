// The process-wide lock of the review side's PDF-engine work.
//
// Each thread reaches the engine through its own context (pdf_engine), so the
// main road (analysis, export, verification) needs no global lock. The review
// side still takes this one around each of its engine episodes (page renders
// for OCR and review, review geometry), which also orders that work. It is
// re-entrant: target resolution renders and measures again while its caller
// already holds it. A holder never waits for the GUI thread.
#pragma once

#include <mutex>

namespace quorvel {

// The lock itself: created on first use and never destroyed.
std::recursive_mutex& ENGINE_LOCK();

}  // namespace quorvel
