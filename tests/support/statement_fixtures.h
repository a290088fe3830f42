// A scanned Greek bank statement: a table of dated movements with a money
// column under «Ποσό (€)», drawn in DejaVu Sans, rendered and passed through
// JPEG as a scanner would deliver it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/image.h"

namespace quorvel::fixtures {

struct StatementRow {
  std::string date;
  std::string description;
  std::string amount;  // right-aligned in the money column
};

// Twelve movements with amounts from 24,35 to 3.420,80.
std::vector<StatementRow> statement_rows();

// The statement page (US Letter) rendered at `dpi` and JPEG-coded at the
// codec's default quality.
Image scanned_statement(const std::vector<StatementRow>& rows, int dpi = 300);
// The same with several tables, each under its own heading row, one below
// the other.
Image scanned_statement(const std::vector<std::vector<StatementRow>>& tables, int dpi = 300);

// A scanned file of one US Letter page that shows `image` over the whole
// page as a JPEG (quality 95) in RGB, with no text; returns `path`.
std::filesystem::path scanned_page_pdf(const Image& image, const std::filesystem::path& path);

}  // namespace quorvel::fixtures
