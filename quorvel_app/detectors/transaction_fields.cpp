/*
 * Finds payment-purpose values that name a party, using the labelled fields around them as
 * evidence. The tokens are first grouped into cells and turned into fields with a role, either
 * from a label cell with its value in a following cell or from a label and value sharing one cell.
 * Party fields then act as seeds for the purpose fields. A purpose value is reported only when a
 * seed lies near it and, besides, its text repeats a nearby seed or has the form of a company or
 * person.
 */
#include "detectors/transaction_fields.h"

#include <algorithm>
#include <cmath>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"

namespace quorvel::transaction_fields {
namespace {

// A label cell holds at most this many tokens, a value at most this many.
constexpr std::size_t kMaxLabelTokens = 12;
// Counted after tokens made only of separators are dropped, so six words and a lone ":" still fit.
constexpr std::size_t kMaxValueTokens = 6;
// Name words of a person value.
constexpr std::size_t kMinNameWords = 2;
constexpr std::size_t kMaxNameWords = 4;
// How far a backing party field may stand from a purpose value, in heights.
constexpr double kSeedRise = 8.0;
constexpr double kSeedShift = 24.0;

// Expects a key already passed through normalize_label and compares it for equality; the first
// entry in table order wins. The pointer leads into the static role_keys() list, so it stays valid
// after the call.
const std::string* role_of(std::u32string_view key) {
  for (const auto& [role, k] : role_keys()) {
    if (k == key) return &role;
  }
  return nullptr;
}

bool is_label_key(std::u32string_view key) { return role_of(key) != nullptr; }

// A label made of the first tokens of a cell, its last ending in ":" or
// "=": the shortest one that names a role, with the positions after it.
std::optional<std::pair<const std::string*, std::vector<std::size_t>>> inline_label(
    std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  // Stopping before the full size leaves at least one token for the value. For "Payee", "name:",
  // "Anna" the split at 1 has no closing colon; the split at 2 is looked up, and "Anna" is the
  // value if it names a role.
  for (std::size_t split = 1; split < ids.size(); ++split) {
    const std::u32string label = cell_text(tokens, ids.first(split));
    const std::u32string_view tail = text::rstrip(label);
    if (!tail.ends_with(U':') && !tail.ends_with(U'=')) continue;
    if (const std::string* role = role_of(normalize_label(label))) {
      return std::pair{role, std::vector<std::size_t>(ids.begin() + split, ids.end())};
    }
  }
  return std::nullopt;
}

// The legal-form suffix of a company, with its single-person prefix and one
// optional full stop.
//   matches "Α.Ε.", "ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε." and "Ltd."; not "Εταιρεία"
const Regex& LEGAL() {
  static const Regex re("(?:" + COMPANY_SUFFIX() + R"re()\.?)re", kIgnoreCase);
  return re;
}

// The characters a party value may hold: word characters, space, full stop,
// ampersand, hyphen, slash and both apostrophes.
const Regex& PARTY_SHAPE() {
  static const Regex re(R"re([\w .&\-/’']+)re");
  return re;
}

const Regex& NAME_WORD() {
  static const Regex re(NAME_FIELD_WORD());
  return re;
}

// A name word with at most one trailing full stop (an initial passes).
const Regex& PURPOSE_WORD() {
  static const Regex re(NAME_FIELD_WORD() + R"re(\.?)re");
  return re;
}

// The second try maps look-alike characters after lowering the text, so a suffix mixing alphabets
// can still match.
bool legal_form(const std::u32string& tail) {
  if (LEGAL().fullmatch(tail)) return true;
  std::u32string converted = text::lower(tail);
  for (char32_t& c : converted) c = map_lookalike(c);
  return LEGAL().fullmatch(converted).has_value();
}

// An untyped repeat is reported as LABELED_IDENTIFIER and so falls under the last switch.
std::string_view switch_of(FindingType kind) {
  switch (kind) {
    case FindingType::NAME: return "names";
    case FindingType::COMPANY_NAME: return "company_name";
    default: return "labeled_identifier";
  }
}

double height(const TokenBox& b) { return b[3] - b[1]; }

}  // namespace

const std::vector<RoleLabels>& ROLES() {
  static const std::vector<RoleLabels> roles = {
      {"party",
       {U"Στοιχεία εντολέα", U"Στοιχεία αποστολέα", U"Όνομα αποστολέα", U"Όνομα δικαιούχου",
        U"Δικαιούχος", U"Sender details", U"Sender name", U"Beneficiary name", U"Payer name",
        U"Payee name"}},
      {"purpose",
       {U"Αιτιολογία προς δικαιούχο", U"Αιτιολογία προς τον δικαιούχο", U"Αιτιολογία για εντολέα",
        U"Αιτιολογία για τον εντολέα", U"Purpose for beneficiary", U"Purpose for sender",
        U"Payment purpose", U"Payment reason"}},
  };
  return roles;
}

// Labels go through the same normalize_label as the page's cells, which is what lets role_of use
// plain equality.
const std::vector<RoleKey>& role_keys() {
  static const std::vector<RoleKey> keys = [] {
    std::vector<RoleKey> out;
    for (const auto& [role, labels] : ROLES()) {
      for (const std::u32string_view label : labels) {
        out.emplace_back(std::string(role), normalize_label(label));
      }
    }
    return out;
  }();
  return keys;
}

std::vector<PartyField> party_fields(std::span<const FieldToken> tokens,
                                     const pdf::ReadingFrame& frame) {
  const std::vector<FieldCell> cells = field_cells(tokens, frame);
  const std::vector<double> starts = cell_tops(cells, frame);
  std::vector<PartyField> result;
  for (const FieldCell& cell : cells) {
    const std::vector<std::size_t>& ids = cell.indices;
    if (ids.size() > kMaxLabelTokens) continue;
    // Each field carries its label's block, even when the value comes from another cell;
    // nearby_seed compares these blocks.
    const BlockKey& block = tokens[ids.front()].block;

    const std::string* role = role_of(normalize_label(cell_text(tokens, ids)));
    std::optional<std::vector<std::size_t>> value;
    if (role != nullptr) {
      if (auto below = following_field_cell(tokens, cells, cell.box, ids, &starts, frame)) {
        value = std::move(below->indices);
      }
      // The label itself becomes a seed with empty text, so a purpose value can count as local
      // even where the party's own value was not found.
      if (*role == "party")
        result.emplace_back("party", std::vector<std::size_t>{}, cell.box, block, std::u32string());
    } else if (auto found = inline_label(tokens, ids)) {
      role = found->first;
      value = std::move(found->second);
    }
    if (role == nullptr || !value) continue;

    std::vector<std::size_t> indices;
    for (const std::size_t i : *value) {
      if (!text::strip(tokens[i].text, U" :=;").empty()) indices.push_back(i);
    }
    if (indices.empty() || indices.size() > kMaxValueTokens) continue;
    std::u32string value_text = cell_text(tokens, indices);
    // A value that is itself a label means the field was left blank and the next label was picked
    // up.
    if (is_label_key(normalize_label(value_text))) continue;
    TokenBox bounds = *tokens[indices.front()].box;
    for (const std::size_t i : indices) bounds = union_box(bounds, *tokens[i].box);
    result.emplace_back(*role, std::move(indices), bounds, block, std::move(value_text));
  }
  return result;
}

std::optional<FindingType> party_kind(std::u32string_view text) {
  const std::vector<std::u32string> words = text::split(text);
  if (words.size() < 2 || !PARTY_SHAPE().fullmatch(text)) return std::nullopt;
  // Starting at 1 keeps at least one word before the legal form. "Alpha Beta Ltd." tries "Beta
  // Ltd." first, then "Ltd.", which matches.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::vector<std::u32string> tail(words.begin() + static_cast<std::ptrdiff_t>(i),
                                           words.end());
    if (legal_form(text::join(tail, U" "))) return FindingType::COMPANY_NAME;
  }
  // Reached only when no legal form ends the text. Name-shaped words alone are not enough: one
  // must be a known given name.
  if (words.size() >= kMinNameWords && words.size() <= kMaxNameWords &&
      std::all_of(words.begin(), words.end(),
                  [](const std::u32string& w) { return NAME_WORD().fullmatch(w).has_value(); }) &&
      std::any_of(words.begin(), words.end(),
                  [](const std::u32string& w) { return known_given(std::u32string_view(w)); })) {
    return FindingType::NAME;
  }
  return std::nullopt;
}

// Compares tops and left edges in the reading frame. With a value 10 high and a seed 12 high, the
// tops may differ by 96 (8 x 12) and the left edges by 240 (24 x 10), bounds included.
bool nearby_seed(const PartyField& seed, const PartyField& value, const pdf::ReadingFrame& frame) {
  const TokenBox s = frame_box(seed.box, frame);
  const TokenBox v = frame_box(value.box, frame);
  const double h = height(v);
  return seed.block == value.block &&
         std::fabs(s[1] - v[1]) <= kSeedRise * std::max(h, height(s)) &&
         std::fabs(s[0] - v[0]) <= kSeedShift * h;
}

std::vector<IdentifierAssociation> associate_parties(std::span<const FieldToken> tokens,
                                                     const DetectionOptions& options,
                                                     const pdf::ReadingFrame& frame) {
  const std::vector<PartyField> fields = party_fields(tokens, frame);
  // These pointers lead into `fields`, which must not grow or move while they are in use.
  std::vector<const PartyField*> seeds;
  for (const PartyField& f : fields) {
    if (f.role == "party") seeds.push_back(&f);
  }
  std::vector<IdentifierAssociation> result;
  for (const PartyField& field : fields) {
    if (field.role != "purpose") continue;
    if (blocked_line(std::u32string_view(field.text), "NAME")) continue;
    const std::vector<std::u32string> words = text::split(field.text);
    // Applies to repeats and companies too: one word of another shape drops the field before its
    // kind is looked at.
    if (!std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
          return PURPOSE_WORD().fullmatch(w).has_value();
        })) {
      continue;
    }
    const std::u32string folded = fold(std::u32string_view(field.text));
    bool local = false;
    bool repeated = false;
    // The loop does not stop at the first near seed, because a later one may be the one that
    // repeats the text.
    for (const PartyField* seed : seeds) {
      if (!nearby_seed(*seed, field, frame)) continue;
      local = true;
      repeated = repeated || fold(std::u32string_view(seed->text)) == folded;
    }
    const std::optional<FindingType> typed = party_kind(field.text);
    // A near seed alone proves nothing, and neither does a typed value without one. A repeat that
    // party_kind cannot type is still kept, as LABELED_IDENTIFIER.
    if (!local || (!repeated && !typed)) continue;
    const FindingType kind = typed.value_or(FindingType::LABELED_IDENTIFIER);
    if (!option_on(options, switch_of(kind))) continue;
    // Repetition decides the context even when the value is also typed, while the kind still comes
    // from party_kind.
    result.emplace_back(kind, field.text, field.indices,
                        std::string(repeated ? LOCAL_REPEAT_CONTEXT : TYPED_VALUE_CONTEXT));
  }
  return result;
}

}  // namespace quorvel::transaction_fields

// Mixes role, token indices, box, block and text in a fixed order, so fields with the same
// contents hash alike.
std::size_t std::hash<quorvel::transaction_fields::PartyField>::operator()(
    const quorvel::transaction_fields::PartyField& field) const {
  using quorvel::detector_hash::combine;
  std::size_t seed = std::hash<std::string>{}(field.role);
  for (const std::size_t i : field.indices) combine(seed, i);
  for (const double v : field.box) combine(seed, std::hash<double>{}(v));
  for (const std::int64_t b : field.block) combine(seed, std::hash<std::int64_t>{}(b));
  combine(seed, std::hash<std::u32string>{}(field.text));
  return seed;
}
