#include "fields/tax_office_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "base/text.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::privacy_layout_fields {

namespace {

bool usable(const std::optional<TokenBox>& box) {
  if (!box) return false;
  for (double v : *box) {
    if (!std::isfinite(v)) return false;
  }
  return (*box)[0] < (*box)[2] && (*box)[1] < (*box)[3];
}

double height(const TokenBox& b) { return b[3] - b[1]; }

}  // namespace

std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (usable(tokens[i].box)) order.push_back(i);
  }
  auto centre = [&](std::size_t i) { return ((*tokens[i].box)[1] + (*tokens[i].box)[3]) / 2.0; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (centre(a) != centre(b)) return centre(a) < centre(b);
    return (*tokens[a].box)[0] < (*tokens[b].box)[0];
  });

  std::vector<std::vector<std::size_t>> rows;
  for (std::size_t i : order) {
    const TokenBox& box = *tokens[i].box;
    bool placed = false;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      const TokenBox& ref = *tokens[row->front()].box;
      if (std::abs((box[1] + box[3]) - (ref[1] + ref[3])) / 2.0 <=
          0.6 * std::max(height(box), height(ref))) {
        row->push_back(i);
        placed = true;
        break;
      }
    }
    if (!placed) rows.push_back({i});
  }

  std::vector<VisualCell> cells;
  for (std::vector<std::size_t> row : rows) {
    double row_height = 0;
    for (std::size_t i : row) row_height = std::max(row_height, height(*tokens[i].box));
    std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
      return (*tokens[a].box)[0] < (*tokens[b].box)[0];
    });
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k == 0 || (*tokens[row[k]].box)[0] - (*tokens[row[k - 1]].box)[2] > 4 * row_height) {
        groups.emplace_back();
      }
      groups.back().push_back(row[k]);
    }
    for (std::vector<std::size_t>& ids : groups) {
      std::vector<TokenBox> boxes;
      for (std::size_t i : ids) boxes.push_back(*tokens[i].box);
      cells.emplace_back(envelope(boxes), std::move(ids));
    }
  }
  std::stable_sort(cells.begin(), cells.end(), [](const VisualCell& a, const VisualCell& b) {
    if (a.first[1] != b.first[1]) return a.first[1] < b.first[1];
    return a.first[0] < b.first[0];
  });
  return cells;
}

TokenBox envelope(std::span<const TokenBox> boxes) {
  if (boxes.empty()) throw std::invalid_argument("envelope of no box");
  TokenBox out = boxes.front();
  for (const TokenBox& b : boxes) {
    out[0] = std::min(out[0], b[0]);
    out[1] = std::min(out[1], b[1]);
    out[2] = std::max(out[2], b[2]);
    out[3] = std::max(out[3], b[3]);
  }
  return out;
}

JoinedText text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  JoinedText out;
  for (std::size_t i : ids) {
    if (!out.text.empty()) out.text.push_back(U' ');
    const std::size_t start = out.text.size();
    if (i >= tokens.size()) throw std::out_of_range("token index out of range");
    out.text += tokens[i].text;
    out.spans.push_back({start, out.text.size(), i});
  }
  return out;
}

}  // namespace quorvel::privacy_layout_fields

namespace quorvel::typed_privacy_fields {

namespace {

std::u32string label_key(std::u32string_view label) {
  std::u32string key = normalize_label(label);
  std::erase(key, U' ');
  return key;
}

}  // namespace

const std::vector<std::pair<FindingType, std::vector<std::u32string>>>& LABELS() {
  static const std::vector<std::pair<FindingType, std::vector<std::u32string>>> table = {
      {FindingType::NAME,
       {U"User", U"Operator", U"Authorized user", U"Representative", U"Signed by", U"Full name",
        U"Χρήστης", U"Χειριστής", U"Εκπρόσωπος", U"Υπογράφων", U"Ονοματεπώνυμο",
        U"Ονοματεπώνυμο χρήστη"}},
      {FindingType::COMPANY_NAME,
       {U"Beneficiary", U"Account holder", U"Company", U"Company name", U"Supplier", U"Recipient",
        U"Contractor", U"Subcontractor", U"Customer", U"Sender", U"Sender details", U"Δικαιούχος",
        U"Επωνυμία", U"Εταιρεία", U"Επωνυμία εταιρείας", U"Προμηθευτής", U"Ανάδοχος",
        U"Υπεργολάβος", U"Πελάτης"}},
      {FindingType::TAX_OFFICE, {U"ΔΟΥ", U"Δ.Ο.Υ.", U"Δ.Ο.Υ", U"Δ . Ο . Υ ."}},
  };
  return table;
}

const std::vector<std::pair<std::u32string, FindingType>>& KEYS() {
  static const std::vector<std::pair<std::u32string, FindingType>> keys = [] {
    std::vector<std::pair<std::u32string, FindingType>> out;
    auto enter = [&](std::u32string key, FindingType kind) {
      auto same =
          std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == key; });
      if (same != out.end()) {
        same->second = kind;
      } else {
        out.emplace_back(std::move(key), kind);
      }
    };
    for (const auto& [kind, labels] : LABELS()) {
      for (const std::u32string& label : labels) enter(label_key(label), kind);
    }
    for (const char32_t* address : {U"Address", U"Διεύθυνση"}) {
      enter(normalize_label(std::u32string_view(address)), FindingType::ADDRESS);
    }
    return out;
  }();
  return keys;
}

std::optional<FindingType> kind(std::u32string_view label) {
  const std::u32string key = label_key(label);
  for (const auto& [k, found] : KEYS()) {
    if (k == key) return found;
  }
  return std::nullopt;
}

}  // namespace quorvel::typed_privacy_fields
