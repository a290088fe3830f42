// Scanned earnings certificates of the kind a payroll office prints: the
// employer's line («Α.Φ.Μ.: ... Δ.Ο.Υ.: ...»), the holder in a ruled table of
// label | value | label | value cells (surname, first name, father's name,
// tax and social-security numbers, birth date, address, postcode), the
// amounts, and a closing paragraph whose sentences end in an IP address, a
// phone and an e-mail address, whose IBAN runs on to the paragraph's next
// line and which repeats the social-security number with a space inside.
// Each certificate is one A4 page, scanned worn (grey, skewed, blurred,
// noisy, JPEG) at the resolution asked for.
#pragma once

#include <string>
#include <vector>

#include "support/corpus_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel::fixtures {

// How many holders the certificates are printed for.
inline constexpr int kCertificateHolders = 3;

// The certificate of holder `holder` (0 .. kCertificateHolders - 1): its one
// page and the values a person would mark on it, value i printed by the
// pieces of index i (the IBAN by two pieces, one on each of its lines).
CorpusDocument scanned_certificate(int holder);

// The document's bytes with each page a worn scan at `dpi` of the page as
// road_pdf prints it, the pieces of index `omit` left out of the print that
// is scanned. The same bytes every run.
std::string scanned_certificate_pdf(const CorpusDocument& document, int dpi, int omit = -1);

}  // namespace quorvel::fixtures
