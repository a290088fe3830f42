// Mixed documents for the analysis roads: native, scanned and sandwich
// pages of short Greek forms, any of them turned.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::fixtures {

enum class Kind { NATIVE, SCANNED, SANDWICH };

// One A4 page: text lines (DejaVu, 12 pt, one under the other from the
// top), printed as text (NATIVE), kept only as a 200 DPI JPEG picture of the
// printed page (SCANNED), or as that picture under the same text drawn
// invisibly, the way OCR tools write their output (SANDWICH). A stamp image
// may be drawn on the page (on a picture page it is part of the picture).
// A turned page is drawn a quarter turn clockwise in a landscape box: a
// native page shown upright by /Rotate 90, a picture stored sideways
// without a /Rotate, as a form fed sideways comes back from the scanner.
struct TestPage {
  Kind kind = Kind::NATIVE;
  std::vector<std::string> lines;
  bool stamp = false;
  bool turned = false;
};

// Writes the pages as one document at `path` (the pictures' single-page
// prints beside it) and returns `path`.
std::filesystem::path mixed_document(const std::filesystem::path& path,
                                     const std::vector<TestPage>& pages);

// The lines of three short forms: an income certificate, a bank statement,
// a lease.
extern const std::vector<std::string> kCertificate;
extern const std::vector<std::string> kStatement;
extern const std::vector<std::string> kLease;

}  // namespace quorvel::fixtures
