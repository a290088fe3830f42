// Pages for the automatic detect-and-vezize path: pictures of printed text
// (what a scanner gives back, without noise) drawn over whole pages, where
// each printed value lies on the picture, and the ink of a value that a
// written output still shows.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "support/pdf_fixtures.h"
#include "support/scan_fixtures.h"  // PrintedLine

namespace quorvel::fixtures {

// The lines printed in DejaVu Sans on a blank page of `width` x `height`
// points, rendered at `dpi`.
Image printed_picture(const std::vector<PrintedLine>& lines, double width = 612,
                      double height = 792, int dpi = 200);

// Where the `occurrence`-th whole-word match of `text` among the printed
// lines lies, in pixels of the render at `dpi` (glyph envelope scaled, not
// widened). Throws when there is no such match.
Box printed_box(const std::vector<PrintedLine>& lines, std::string_view text, int occurrence = 0,
                double width = 612, double height = 792, int dpi = 200);

// Adds to `page` (whose media box must be [0 0 width height]) the content
// and resource that draw `picture`, stored losslessly, over the whole page,
// before the page's own content.
void draw_picture_under(FixtureDoc& doc, PageSpec& page, const Image& picture);

// The phone number that picture_value_pdf prints only in its picture.
inline constexpr const char* PICTURE_ONLY_PHONE = "2107654321";

// A native page whose text layer holds a heading and the tax number
// "ΑΦΜ 094014201 του έτους 2024"; the phone number PICTURE_ONLY_PHONE is
// printed only in the picture drawn under the text. Returns `path`.
std::filesystem::path picture_value_pdf(const std::filesystem::path& path);

// The pixels of `area` that are ink on `before` (luma below 160) and not
// dark on `after` (luma 100 or more): the ink of a value that stays readable.
int readable_ink(const Image& before, const Image& after, const Box& area);

// The entries directly in `folder` other than those of `kept`: whatever a
// write left behind.
std::vector<std::filesystem::path> entries_besides(const std::filesystem::path& folder,
                                                   const std::vector<std::filesystem::path>& kept);

}  // namespace quorvel::fixtures
