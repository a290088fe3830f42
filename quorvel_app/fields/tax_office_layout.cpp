#include "fields/tax_office_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "base/text.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::privacy_layout_fields {

std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens) {
  std::vector<std::optional<CellGeometry>> boxes;
  boxes.reserve(tokens.size());
  for (const FieldToken& t : tokens) boxes.push_back(t.box);
  return quorvel::visual_cells(boxes);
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
