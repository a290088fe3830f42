// Builders of small PDF files for tests, written by code: a raw object
// writer (classic cross-reference table, any trailer), an embedded DejaVu Sans
// font for Greek text, and the named fixtures the PDF tests share.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/test_files.h"

namespace quorvel::fixtures {

// Objects numbered from 1, written with a classic cross-reference table.
class RawPdf {
 public:
  // A new object number whose body is set later.
  int reserve();
  // A new object with `body` (a dictionary, array or any direct object).
  int add(std::string body);
  // A stream object: `dict` holds the entries without "<<", ">>" and /Length.
  int add_stream(std::string_view dict, std::string_view data);
  void set(int num, std::string body);
  void set_stream(int num, std::string_view dict, std::string_view data);
  int size() const { return static_cast<int>(objects_.size()); }

  // The file: "%PDF-1.4", the objects, the table and a trailer holding /Size,
  // /Root `root` and `trailer_extra`.
  std::string bytes(int root = 1, std::string_view trailer_extra = {}) const;

  // The same objects written with a cross-reference stream instead of a table.
  std::string bytes_with_xref_stream(int root = 1) const;

 private:
  std::vector<std::optional<std::string>> objects_;
};

// A one-page document encrypted with a user password that the empty
// password does not open.
std::string password_locked_pdf();

// Appends an incremental update to `base` that redefines `objects` (number to
// body) and whose trailer has /Prev pointing at the base's table.
std::string append_incremental_update(const std::string& base, int size, int root,
                                      const std::map<int, std::string>& objects);

// DejaVu Sans as an embedded Type0 font with Identity-H codes: show text
// with `hex(...)` and write the font once every text is known.
class DejaVuFont {
 public:
  DejaVuFont();
  // The glyph codes of `utf8` as a PDF hex string, for Tj.
  std::string hex(std::string_view utf8);
  // Advance of a character in ems, as the font's widths give it.
  double advance_em(char32_t c) const;
  // The code of an empty glyph of the font that the text layer reads as
  // `unicode` (a tab, as office programs write one), advancing by `width`
  // thousandths of an em; one such character per document.
  std::string blank_hex(char32_t unicode, int width);
  double ascent_em() const { return ascent_; }
  double descent_em() const { return descent_; }
  // Ascent and descent (1/1000 em) written into the font descriptor in place
  // of the font program's own.
  std::optional<std::pair<int, int>> descriptor_metrics;
  // Writes the font objects (covering every glyph used so far), the Type0
  // font dictionary as object `type0`.
  void write(RawPdf& pdf, int type0) const;

 private:
  int gid(char32_t c) const;
  std::map<int, char32_t> used_;  // glyph id -> character
  std::map<int, int> widths_;     // glyph id -> width in 1/1000 em
  double ascent_ = 0;
  double descent_ = 0;
};

// One page of a fixture document.
struct PageSpec {
  std::array<double, 4> media_box{0, 0, 612, 792};
  std::optional<std::array<double, 4>> crop_box;
  int rotate = 0;
  std::string content;  // the page's content stream
  // Extra resource entries, e.g. "/XObject << /Fm0 7 0 R >>"; the fonts /FG
  // (DejaVu Sans) and /FH (Helvetica) are always present.
  std::string extra_resources;
  std::string extra_entries;  // further page dictionary entries
};

// `upright` drawn turned in a landscape box, the way landscape-page tools
// write it: the content runs under a quarter turn (its baselines go up the
// page), the media and crop boxes turn with it, and /Rotate 90 shows the page
// exactly where `upright` shows it. `upright.rotate` must be 0.
PageSpec landscape_turned(PageSpec upright);

// A document of pages sharing one DejaVu font and one Helvetica font.
class FixtureDoc {
 public:
  FixtureDoc();
  DejaVuFont& font() { return font_; }
  RawPdf& raw() { return raw_; }
  int helvetica_obj() const { return helvetica_; }
  int font_obj() const { return font_obj_; }

  // "BT /FG size Tf x y Td <...> Tj ET" for Greek (or any) text in DejaVu.
  std::string text(double x, double y, double size, std::string_view utf8);
  // The same with Helvetica and a plain ASCII string.
  std::string latin(double x, double y, double size, std::string_view ascii);

  int add_page(PageSpec page);  // returns the page's object number
  // A grey image XObject of w x h pixels, every pixel `grey` except a dark
  // band through the middle; returns its object number.
  int add_grey_image(int w, int h, int grey);
  // A filled text field on page object `page_obj` at `rect`, no appearance
  // stream of its own.
  void add_text_field(int page_obj, std::array<double, 4> rect, std::string_view value);
  // An annotation on page object `page_obj`: "<< /Type /Annot `entries` /P
  // page >>", also listed in the form's /Fields when `field`; returns its
  // object number. Only text fields ask the viewer for new appearances.
  int add_annotation(int page_obj, std::string_view entries, bool field = false);
  // Marks the form as XFA (full when `needs_rendering`).
  void set_xfa(bool needs_rendering);
  std::string catalog_extra;  // further catalog entries

  std::string bytes();
  void save(const std::filesystem::path& path);

 private:
  RawPdf raw_;
  DejaVuFont font_;
  int catalog_ = 0;
  int pages_ = 0;
  int font_obj_ = 0;
  int helvetica_ = 0;
  std::vector<int> page_objs_;
  std::map<int, std::string> page_dicts_;
  std::map<int, std::vector<int>> annots_;
  std::vector<int> fields_;
  bool need_appearances_ = false;
  std::optional<bool> xfa_;
};

// ------------------------------------------------------- named fixtures
// Each writes one file and returns its path.

// A4 page of Greek text in DejaVu Sans: a heading line, a line with the tax
// number "ΑΦΜ 123456789", a line "Οδός Πανεπιστημίου 42 Αθήνα", and more
// text so that the page has well over twenty characters.
std::filesystem::path greek_native_pdf(const std::filesystem::path& path);
// A US Letter page that holds only a full-page image (no text).
std::filesystem::path scanned_pdf(const std::filesystem::path& path);
// A page 612 x 792 with /Rotate `rotate` and the text "ROTATED SAMPLE" at
// PDF (72, 700), 20 pt Helvetica.
std::filesystem::path rotated_pdf(const std::filesystem::path& path, int rotate);
// A page whose media box is [100 200 712 992] with "OFFSET" drawn at PDF
// (172, 892), 20 pt Helvetica (72 points in from the left and 100 down from
// the top of the page box).
std::filesystem::path offset_box_pdf(const std::filesystem::path& path);
// An AcroForm with one text field filled with "FILLED VALUE".
std::filesystem::path acroform_pdf(const std::filesystem::path& path);
// An XFA form (full or foreground).
std::filesystem::path xfa_pdf(const std::filesystem::path& path, bool full);
// "VISIBLE" drawn normally, "CLIPPED" drawn under a clip that excludes it,
// "HIDDEN" in render mode 3, and "INFORM" inside a form XObject.
std::filesystem::path hidden_text_pdf(const std::filesystem::path& path);
// Two pages of one size with different text.
std::filesystem::path two_page_pdf(const std::filesystem::path& path);

}  // namespace quorvel::fixtures
