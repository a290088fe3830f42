// Written copies in which one painted value is readable again: a one-page
// document is exported with every value confirmed, then the source pixels
// under the paint of one value are pasted back over the copy's page image
// (optionally lightened to grey ink) and a new image-only copy is written
// from the patched image. The verification of such a copy, with its
// paint-box check answered from the untouched copy, can only catch the value
// through the residual scan.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "export/vezizeor.h"
#include "records/detector.h"
#include "support/corpus_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// The two one-page documents the restored values come from.
enum class RestoredDocument {
  // An earnings certificate: the employer "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.", a ruled
  // table with "Α.Φ.Μ." and the employee's name in cells of their own, a
  // phone, and an ΑΜΚΑ in a cell whose rules touch its digits.
  certificate,
  // A lease's last page: the signatories under "Ο ΕΚΜΙΣΘΩΤΗΣ" and
  // "Ο ΜΙΣΘΩΤΗΣ", then the account holder's first name and two account
  // movements (date, party, amount).
  lease_and_movements,
};

// How the source page is written.
enum class RestoredPage {
  text_layer,  // text in DejaVu Sans, upright
  turned,      // the same page shown turned by /Rotate 90
  scanned,     // a 300 DPI scan of the upright page, no text layer
  sandwich,    // the scan under the same text drawn invisibly
};
std::string_view to_string(RestoredPage page);

// The document with its values (value i printed by the pieces of index i).
CorpusDocument restored_document(RestoredDocument document, RestoredPage page);

// One export of a document: the source, the copy, and the export's record.
struct RestoredExport {
  RestoredDocument document_kind;
  RestoredPage page;
  CorpusDocument document;
  TempDir dir;
  std::filesystem::path source;
  std::filesystem::path copy;
  VezizeionSummary summary;
  // The painted findings (with their boxes), as the scan gets them.
  std::vector<Finding> painted() const;
};

// The export of `document` written as `page` with every value confirmed by
// its text, as the main window's options find them. Exports are kept per
// (document, page) for the life of the process, so the cases of one table
// share them.
const RestoredExport& restored_export(RestoredDocument document, RestoredPage page);

// The copy of `exported` with the source pixels under every painted box of
// value `value` pasted back, black ink drawn at grey `ink` (0 keeps the
// source's own pixels), written beside the copy under `name`. Throws when
// the value was not painted.
std::filesystem::path restore_value(const RestoredExport& exported, int value, int ink,
                                    const std::string& name);

// How a painted value is made readable again on the copy's page, over each
// painted box of it.
enum class PutBack {
  pixels,      // the source's pixels, black ink drawn at grey `level` (0: as they are)
  half,        // the same over the left half of each box alone
  frame,       // the source's pixels, the paint's one-pixel frame kept black
  grey_fill,   // the paint replaced by a fill of grey `level`, the value's ink through it
  line_lower,  // the paint kept, the source's pixels pasted one box height lower
  glued,       // the paint undone, the value moved left against the ink before it
};

// The copy of `exported` with value `value` put back `how`, written beside
// the copy under `name`. Throws when the value was not painted.
std::filesystem::path put_back_value(const RestoredExport& exported, int value, PutBack how,
                                     int level, const std::string& name);

// The painted boxes of value `value` in points on the copy's page (the
// paint's pixels at its dpi), empty when it was not painted.
std::vector<BBox> painted_value_boxes(const RestoredExport& exported, int value);

// Some box of `parts` shares an area with some box of `boxes`.
inline bool overlaps_any(const std::vector<BBox>& parts, const std::vector<BBox>& boxes) {
  for (const BBox& a : parts) {
    for (const BBox& b : boxes) {
      if (overlaps(a, b)) return true;
    }
  }
  return false;
}

}  // namespace quorvel::fixtures
