/*
 * Turns the lexicon document into three lookup tables of office names and finds the longest known
 * name at the start of a text. The entries are flattened into one list, the builders reduce their
 * names with normalize_office, and each table then sits in its own Memo slot until a reset.
 * longest_match reduces its candidates with the same function, which is what makes a plain hash
 * lookup enough.
 */
#include "fields/tax_offices.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {

namespace {

using nlohmann::json;

// One index, built on first use under a lock and published whole. A build
// that throws publishes nothing. Reset indexes stay alive (retired), so a
// reference handed out earlier never dangles.
template <class T>
class Memo {
 public:
  template <class Build>
  const T& get(Build&& build) {
    // The acquire load pairs with the release store below: a reader that sees the pointer also
    // sees the finished index, without taking the lock.
    if (const T* p = current_.load(std::memory_order_acquire)) return *p;
    std::lock_guard<std::mutex> lock(mutex_);
    // A thread that waited for the lock may find the index already built. Relaxed is enough here
    // because the mutex orders the two threads.
    if (const T* p = current_.load(std::memory_order_relaxed)) return *p;
    // Runs with the mutex held, and the mutex is not recursive, so a build must not call get or
    // reset on its own slot.
    auto built = std::make_shared<const T>(build());
    // Ownership comes before publication: if push_back throws, current_ is still null and the next
    // call builds again.
    owned_.push_back(built);
    current_.store(built.get(), std::memory_order_release);
    return *built;
  }

  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    current_.store(nullptr, std::memory_order_release);
  }

 private:
  std::mutex mutex_;
  std::atomic<const T*> current_{nullptr};
  std::vector<std::shared_ptr<const T>> owned_;
};

// The field and full indexes have the same type, so each needs a function with its own static; one
// slot per type would mix them.
Memo<OfficeIndex>& field_slot() {
  static Memo<OfficeIndex> slot;
  return slot;
}
Memo<OfficeIndex>& full_slot() {
  static Memo<OfficeIndex> slot;
  return slot;
}
Memo<ContinuationIndex>& continuation_slot() {
  static Memo<ContinuationIndex> slot;
  return slot;
}

// The names of an entry: its canonical, then its aliases in order.
std::vector<std::u32string> entry_names(const json& entry) {
  std::vector<std::u32string> names{text::to_u32(entry.at("canonical").get<std::string>())};
  for (const json& alias : entry.at("aliases"))
    names.push_back(text::to_u32(alias.get<std::string>()));
  return names;
}

const json& tax_document() { return load_resource("tax_offices"); }

// The characters ",", ";", U+00B7 and "|" that a candidate sheds at its end.
constexpr std::u32string_view kSeparators = U",;\u00B7|";

// The Greek letter a folded Latin letter stands for where OCR reads a Greek
// capital as its Latin twin ("A'" for "Α'"), or 0.
char32_t greek_twin(char32_t c) {
  static constexpr std::u32string_view kLatin = U"abehikmnoptxyz";
  static constexpr std::u32string_view kGreek = U"αβεηικμνορτχυζ";
  const std::size_t at = kLatin.find(c);
  return at == std::u32string_view::npos ? 0 : kGreek[at];
}

bool greek_letter(char32_t c) { return c >= U'\u0370' && c <= U'\u03FF'; }

}  // namespace

std::u32string normalize_office(std::u32string_view value) {
  std::u32string out;
  for (char32_t c : fold(text::nfkc(value))) {
    if (text::is_alpha(c) || text::is_numeric(c)) out.push_back(c);
  }
  // Every office name is Greek: in a key that holds Greek letters, a Latin
  // look-alike is the Greek letter misread.
  if (std::any_of(out.begin(), out.end(), greek_letter)) {
    // A second pass, because the choice depends on the whole key: "A'" alone stays Latin "a",
    // while "A' ΠΑΤΡΩΝ" has Greek letters and its "a" becomes "α". The key is already folded, so
    // the table needs only small letters.
    for (char32_t& c : out) {
      if (const char32_t twin = greek_twin(c)) c = twin;
    }
  }
  return out;
}

std::vector<json> office_entries(const json& document) {
  std::vector<json> entries;
  for (const json& entry : document.at("entries")) entries.push_back(entry);
  // Legacy entries go last, so in build_full_office_index they win over a current entry with the
  // same key.
  if (auto legacy = document.find("legacy_entries"); legacy != document.end()) {
    for (const json& entry : *legacy) entries.push_back(entry);
  }
  return entries;
}

std::vector<json> office_entries() { return office_entries(tax_document()); }

OfficeIndex build_office_index(const json& document) {
  OfficeIndex index;
  for (const json& entry : office_entries(document)) {
    const std::u32string canonical = text::to_u32(entry.at("canonical").get<std::string>());
    for (const std::u32string& name : entry_names(entry)) {
      std::u32string key = normalize_office(name);
      auto found = index.find(key);
      // A key seen again under the same canonical name is accepted, as when an alias differs from
      // it only in punctuation; emplace then changes nothing.
      if (key.empty() || (found != index.end() && found->second != canonical)) {
        throw ValueError("Empty or conflicting tax-office name");
      }
      index.emplace(std::move(key), canonical);
    }
  }
  return index;
}

OfficeIndex build_full_office_index(const json& document) {
  OfficeIndex index;
  for (const json& entry : office_entries(document)) {
    const std::u32string canonical = text::to_u32(entry.at("canonical").get<std::string>());
    const std::vector<std::u32string> names = entry_names(entry);
    const bool doy = entry.at("kind").get<std::string>() == "doy";
    for (const std::u32string& name : names) {
      std::u32string key = normalize_office(name);
      // A bare place name of a "doy" entry is left out: "Α' ΠΑΤΡΩΝ" (key "απατρων") is skipped,
      // "ΔΟΥ Α' ΠΑΤΡΩΝ" (key "δουαπατρων") is kept.
      if (!doy || text::starts_with(key, U"δου")) index.insert_or_assign(std::move(key), canonical);
    }
  }
  return index;
}

ContinuationIndex build_continuation_index(const json& document) {
  ContinuationIndex index;
  for (const json& entry : office_entries(document)) {
    for (const std::u32string& name : entry_names(entry)) {
      const std::vector<std::u32string> words = text::split(name);
      // Starts at 1, so the whole name is not a tail and a one-word name adds nothing. "ΔΟΥ Α'
      // ΠΑΤΡΩΝ" adds "απατρων" and "πατρων".
      for (std::size_t n = 1; n < words.size(); ++n) {
        std::vector<std::u32string> tail(words.begin() + static_cast<std::ptrdiff_t>(n),
                                         words.end());
        std::u32string key = normalize_office(text::join(tail, U" "));
        if (key.size() >= 4) index.insert(std::move(key));
      }
    }
  }
  return index;
}

const OfficeIndex& office_index() {
  return field_slot().get([] { return build_office_index(tax_document()); });
}

const OfficeIndex& full_office_index() {
  return full_slot().get([] { return build_full_office_index(tax_document()); });
}

const ContinuationIndex& continuation_index() {
  return continuation_slot().get([] { return build_continuation_index(tax_document()); });
}

std::size_t longest_match(std::u32string_view value, bool continuation) {
  // Only the index asked for is fetched, so a lookup does not build the other one.
  const OfficeIndex* names = continuation ? nullptr : &office_index();
  const ContinuationIndex* suffixes = continuation ? &continuation_index() : nullptr;
  const std::u32string_view window = value.substr(0, std::min<std::size_t>(value.size(), 320));
  std::size_t result = 0;
  std::size_t i = 0;
  while (i < window.size()) {
    if (text::is_space(window[i])) {
      ++i;
      continue;
    }
    while (i < window.size() && !text::is_space(window[i])) ++i;  // end of the run
    const std::u32string_view candidate = text::rstrip(window.substr(0, i), kSeparators);
    const std::u32string key = normalize_office(candidate);
    // A miss does not end the search, since a longer candidate may still match. With "ΔΟΥ Α'
    // ΠΑΤΡΩΝ" in the index, "ΔΟΥ Α' ΠΑΤΡΩΝ, Τηλ" gives 13: the comma is shed and the candidate
    // with "Τηλ" finds nothing.
    if (names ? names->contains(key) : suffixes->contains(key)) result = candidate.size();
  }
  return result;
}

void reset_tax_offices_for_tests() {
  field_slot().reset();
  full_slot().reset();
  continuation_slot().reset();
}

}  // namespace quorvel
