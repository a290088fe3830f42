// Whether an output PDF may exist at all: the output must be another file
// than its source, and a written output must hold nothing but raster pages.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "base/errors.h"  // ValueError

namespace quorvel {

// An irregularity that a lenient PDF reader would repair (broken
// cross-reference data, an object header that does not match its entry, a
// reference to an undefined object, a key defined twice): the strict reading
// of the structure check refuses the file instead.
class PdfReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses with ValueError "Output must be a separate file from the source PDF"
// when `output` names the file `source` names: after both are made absolute,
// normalised and resolved through their existing links, or, when `output`
// exists, when both reach one file (a hard link). File-system errors of the
// identity test pass through. Creates and changes nothing.
void separate_output(const std::filesystem::path& source, const std::filesystem::path& output);

// The structure check of a written output. Reads the file strictly and
// accepts only the fresh raster-page grammar: a trailer with /Root, /ID and
// /Size only; a catalog with /Type and /Pages only; pages with the seven page
// keys; resources with /XObject and /ProcSet only; image XObjects with the
// ten image keys; content made of q, Q, cm and Do; no text; and no in-use
// object that nothing reaches. Returns the number of pages. The first failed
// test raises ValueError with its fixed message ("Hidden-data verification
// failed: ..." or "Output verification failed: no pages"); reader errors
// (PdfReadError, qpdf's own) and file errors pass through. Never writes.
int verify_sanitized(const std::filesystem::path& path);

}  // namespace quorvel
