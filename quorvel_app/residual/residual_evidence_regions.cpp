// Where a hit lies against a known finding: the region tests in points, the
// source foreground, the run trace of source ink and the connection
// decision.
#include "residual/residual_evidence.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace quorvel {

namespace {

// One seed per group of consecutive cells of row `y`, columns
// [from, to), that `take` accepts, at the group's first column, left to
// right.
template <class Take, class Emit>
void seed_groups(int y, int from, int to, Take take, Emit emit) {
  bool in_group = false;
  for (int x = from; x < to; ++x) {
    const bool taken = take(x);
    if (taken && !in_group) emit(x, y);
    in_group = taken;
  }
}

}  // namespace

// ---------------------------------------------------------- regions

bool same_region(const ResidualFinding& candidate, const Finding& finding, double margin) {
  if (candidate.page_number != finding.page_number) return false;
  const std::vector<BBox> parts = finding.rectangles();
  for (const BBox& a : candidate.bbox_parts) {
    for (const BBox& b : parts) {
      if (std::min(a.x1, b.x1 + margin) > std::max(a.x0, b.x0 - margin) &&
          std::min(a.y1, b.y1 + margin) > std::max(a.y0, b.y0 - margin)) {
        return true;
      }
    }
  }
  return false;
}

bool plausible_region(const ResidualFinding& candidate, const Finding& finding) {
  const std::vector<BBox> parts = finding.rectangles();
  if (parts.empty()) return false;
  double margin = 1.25;
  for (const BBox& part : parts) margin = std::max(margin, part.y1 - part.y0);
  return same_region(candidate, finding, margin);
}

// ------------------------------------------------------- source ink

namespace {

// How far from dark ink (at most INK_MAX) a pixel must lie to be read as
// paper when the paper's grain is measured: the rim a scan blurs around a
// stroke is no grain.
constexpr int kPaperRim = 2;

// The share of paper pixels with a contrast of 2 levels or more from which
// on the paper is grainy.
constexpr double kGrainyPaper = 0.1;

// The fewest paper pixels whose contrasts tell grain: a smaller patch is
// read as flat.
constexpr std::int64_t kGrainSample = 64;

}  // namespace

int ink_contrast(const Image& grey, const Image& brightest) {
  const Mask near_ink = dilated(at_most(grey, INK_MAX), kPaperRim);
  std::int64_t paper = 0;
  std::int64_t contrasted = 0;
  int largest = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const std::uint8_t* level = grey.row(y);
    const std::uint8_t* high = brightest.row(y);
    const std::uint8_t* ink = near_ink.row(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (ink[x] != 0) continue;
      const int contrast = high[x] - level[x];
      ++paper;
      if (contrast >= 2) ++contrasted;
      largest = std::max(largest, contrast);
    }
  }
  // Flat paper, as a text page renders it: 2 levels are ink.
  if (paper < kGrainSample ||
      static_cast<double>(contrasted) < kGrainyPaper * static_cast<double>(paper)) {
    return 2;
  }
  // Grainy paper: ink is darker against its neighbours than any of it.
  return largest + 1;
}

Mask source_foreground(const Image& source) {
  const Image background = maximum_3x3(source);
  const int contrast = ink_contrast(source, background);
  Mask foreground(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    const std::uint8_t* level = source.row(y);
    const std::uint8_t* brightest = background.row(y);
    std::uint8_t* out = foreground.row(y);
    for (int x = 0; x < source.width(); ++x) {
      // Widened before the sum, so that 255 + 2 does not wrap.
      out[x] = level[x] <= INK_MAX || static_cast<int>(level[x]) + contrast <= brightest[x] ? 1 : 0;
    }
  }
  return foreground;
}

std::string_view to_string(TraceStatus status) {
  switch (status) {
    case TraceStatus::no_source_support: return "no_source_support";
    case TraceStatus::connected: return "connected";
    case TraceStatus::budget_exhausted: return "budget_exhausted";
    case TraceStatus::complete: return "complete";
  }
  return "";
}

SourceTrace connected_source_support(const Mask& foreground, std::span<const PixelBox> originals,
                                     double dpi, std::span<const PixelBox> targets,
                                     std::int64_t pixel_budget) {
  const int height = foreground.height();
  const int width = foreground.width();
  const int band = accent_band(dpi);
  std::deque<std::pair<int, int>> queue;  // (x, y)
  const auto push = [&](int x, int y) { queue.emplace_back(x, y); };
  for (const PixelBox& box : originals) {
    for (int y = std::max(0, box.top - band); y < std::min(height, box.bottom + band); ++y) {
      const std::uint8_t* row = foreground.row(y);
      seed_groups(y, std::max(0, box.left - band), std::min(width, box.right + band),
                  [&](int x) { return row[x] != 0; }, push);
    }
  }
  SourceTrace trace{TraceStatus::no_source_support, Mask(width, height), false};
  if (queue.empty()) return trace;

  std::int64_t count = 0;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const std::uint8_t* row = foreground.row(y);
    if (trace.support.at(x, y) || row[x] == 0) continue;
    int l = x;
    while (l > 0 && row[l - 1] != 0) --l;
    int r = x;
    while (r < width && row[r] != 0) ++r;
    std::uint8_t* marked = trace.support.row(y);
    for (int i = l; i < r; ++i) {
      if (marked[i] == 0) ++count;
      marked[i] = 1;
    }
    // The target test comes before the budget test.
    for (const PixelBox& target : targets) {
      if (target.top <= y && y < target.bottom &&
          std::min(r, target.right) > std::max(l, target.left)) {
        trace.status = TraceStatus::connected;
        trace.target_reached = true;
        return trace;
      }
    }
    if (count > pixel_budget) {
      trace.status = TraceStatus::budget_exhausted;
      return trace;
    }
    // One column past each end of the run: diagonal contact joins.
    for (const int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const std::uint8_t* next = foreground.row(ny);
      const std::uint8_t* next_marked = trace.support.row(ny);
      seed_groups(ny, std::max(0, l - 1), std::min(width, r + 1),
                  [&](int c) { return next[c] != 0 && next_marked[c] == 0; }, push);
    }
  }
  trace.status = TraceStatus::complete;
  return trace;
}

ForegroundComponents::ForegroundComponents(Mask foreground)
    : foreground_(std::move(foreground)),
      labels_(static_cast<std::size_t>(foreground_.width()) * foreground_.height(), 0) {
  const int width = foreground_.width();
  const int height = foreground_.height();
  // Two passes with a union-find over provisional labels.
  std::vector<std::int32_t> parent{0};
  const auto find = [&](std::int32_t a) {
    while (parent[static_cast<std::size_t>(a)] != a) {
      parent[static_cast<std::size_t>(a)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(a)])];
      a = parent[static_cast<std::size_t>(a)];
    }
    return a;
  };
  const auto at = [&](int x, int y) -> std::int32_t& {
    return labels_[static_cast<std::size_t>(y) * width + x];
  };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = foreground_.row(y);
    for (int x = 0; x < width; ++x) {
      if (row[x] == 0) continue;
      // The neighbours already labelled: left, and the three above.
      std::int32_t least = 0;
      std::array<std::int32_t, 4> seen{};
      std::size_t n = 0;
      if (x > 0 && at(x - 1, y) != 0) seen[n++] = at(x - 1, y);
      if (y > 0) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          if (nx >= 0 && nx < width && at(nx, y - 1) != 0) seen[n++] = at(nx, y - 1);
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t root = find(seen[i]);
        least = least == 0 ? root : std::min(least, root);
      }
      if (least == 0) {
        least = static_cast<std::int32_t>(parent.size());
        parent.push_back(least);
      } else {
        for (std::size_t i = 0; i < n; ++i) parent[static_cast<std::size_t>(find(seen[i]))] = least;
      }
      at(x, y) = least;
    }
  }
  // Compact the roots to 1, 2, ... and count each component's pixels.
  std::vector<std::int32_t> compact(parent.size(), 0);
  sizes_.push_back(0);
  for (std::int32_t& label : labels_) {
    if (label == 0) continue;
    const std::int32_t root = find(label);
    if (compact[static_cast<std::size_t>(root)] == 0) {
      compact[static_cast<std::size_t>(root)] = static_cast<std::int32_t>(sizes_.size());
      sizes_.push_back(0);
    }
    label = compact[static_cast<std::size_t>(root)];
    ++sizes_[static_cast<std::size_t>(label)];
  }
}

bool source_connected(const ResidualFinding& candidate, const Finding& finding,
                      const Image& source, double dpi, const ForegroundComponents* components) {
  if (same_region(candidate, finding, 1.25)) return true;
  const RasterSize size = size_of(source);
  const double scale = dpi / 72;
  const std::vector<BBox> parts = finding.rectangles();
  const auto originals = pixel_boxes(std::span<const BBox>(parts), scale, size);
  const auto targets = pixel_boxes(std::span<const BBox>(candidate.bbox_parts), scale, size);
  if (!originals || !targets || originals->empty() || targets->empty()) return true;

  std::optional<ForegroundComponents> own;
  if (components == nullptr) components = &own.emplace(source_foreground(source));
  const Mask& foreground = components->foreground();
  if (foreground.width() != size.width || foreground.height() != size.height) {
    throw std::invalid_argument("a foreground of another shape than the source");
  }

  // The trace of connected_source_support ends complete exactly when it is
  // seeded, none of the seeded components reaches a target and together
  // they hold no more than the budget; their labels say so at once.
  const int band = accent_band(dpi);
  std::unordered_set<std::int32_t> seeded;
  for (const PixelBox& box : *originals) {
    for (int y = std::max(0, box.top - band); y < std::min(size.height, box.bottom + band); ++y) {
      for (int x = std::max(0, box.left - band); x < std::min(size.width, box.right + band); ++x) {
        if (const std::int32_t label = components->label(x, y); label != 0) seeded.insert(label);
      }
    }
  }
  if (seeded.empty()) return true;  // no source support
  for (const PixelBox& target : *targets) {
    for (int y = target.top; y < target.bottom; ++y) {
      for (int x = target.left; x < target.right; ++x) {
        if (seeded.count(components->label(x, y)) != 0) return true;
      }
    }
  }
  std::int64_t total = 0;
  for (const std::int32_t label : seeded) total += components->size(label);
  return total > SOURCE_PIXEL_BUDGET;
}

}  // namespace quorvel
