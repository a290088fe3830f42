/*
 * Writes small PDF files byte by byte for tests. RawPdf holds numbered object bodies and
 * serialises them with a cross-reference table or stream; FixtureDoc builds pages, fonts, images
 * and forms on top of it, and DejaVuFont turns text into glyph codes while recording which glyphs
 * were used. FixtureDoc hands out object numbers early and fills in the pages, font and catalog
 * only in bytes(), so text and annotations must be added before that call. The named fixtures at
 * the end each draw a page or two and save the file.
 */
#include "support/pdf_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <mupdf/fitz.h>
}

#include "base/text.h"

namespace quorvel::fixtures {

namespace {

constexpr const char* kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Prints a PDF number in fixed notation, since PDF has no exponent form, and trims it. The point
// stops the trimming from eating whole digits: 700 becomes 700.0000, then 700., then 700, and
// 595.276 keeps its three decimals.
std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string box(const std::array<double, 4>& b) {
  return "[" + num(b[0]) + " " + num(b[1]) + " " + num(b[2]) + " " + num(b[3]) + "]";
}

std::string hex4(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  return buf;
}

// Code points above U+FFFF need a surrogate pair. For U+1F600, v is F600: the upper ten bits give
// D83D and the lower ten give DE00, so the result is D83DDE00.
std::string utf16be_hex(char32_t c) {
  if (c < 0x10000) return hex4(static_cast<unsigned>(c));
  const unsigned v = static_cast<unsigned>(c) - 0x10000;
  return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

// The fixtures' own engine context, for font metrics only.
fz_context* fixture_context() {
  static fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
  return ctx;
}

fz_font* dejavu() {
  // Loaded once and shared by all callers. If loading throws, the static stays uninitialised and
  // the next call tries again.
  static fz_font* font = [] {
    fz_context* ctx = fixture_context();
    fz_font* f = nullptr;
    fz_try(ctx) { f = fz_new_font_from_file(ctx, nullptr, kDejaVuPath, 0, 0); }
    fz_catch(ctx) { f = nullptr; }
    // Thrown only after fz_catch has finished, because a C++ exception leaving an fz_try block
    // would skip MuPDF's own unwinding.
    if (f == nullptr) throw std::runtime_error("cannot load DejaVu Sans");
    return f;
  }();
  return font;
}

// Parentheses and the backslash have meaning inside a PDF literal string, so a(b is written as
// a\(b.
std::string escape_literal(std::string_view s) {
  std::string out;
  for (char ch : s) {
    if (ch == '(' || ch == ')' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  return out;
}

}  // namespace

// ------------------------------------------------------------------ RawPdf

int RawPdf::reserve() {
  // An object's number is its index plus one. The empty entry lets other objects refer to the
  // number before its body is known; an entry never filled is written as null.
  objects_.emplace_back();
  return static_cast<int>(objects_.size());
}

int RawPdf::add(std::string body) {
  objects_.emplace_back(std::move(body));
  return static_cast<int>(objects_.size());
}

int RawPdf::add_stream(std::string_view dict, std::string_view data) {
  const int n = reserve();
  set_stream(n, dict, data);
  return n;
}

// at() throws std::out_of_range for a number that was never handed out, including 0, which wraps
// to a huge index.
void RawPdf::set(int num, std::string body) { objects_.at(num - 1) = std::move(body); }

void RawPdf::set_stream(int num, std::string_view dict, std::string_view data) {
  // /Length counts the data alone, not the newline placed before endstream. The caller's dict must
  // therefore leave /Length out.
  std::string body = "<< " + std::string(dict) + " /Length " + std::to_string(data.size()) +
                     " >>\nstream\n" + std::string(data) + "\nendstream";
  set(num, std::move(body));
}

std::string RawPdf::bytes(int root, std::string_view trailer_extra) const {
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets(objects_.size(), 0);
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Offsets count from the first byte of the file, so each is taken just before its object is
    // appended and includes the header.
    offsets[i] = out.size();
    out += std::to_string(i + 1) + " 0 obj\n" + objects_[i].value_or("null") + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The count is one more than the objects because entry 0 is the head of the free list, with
  // generation 65535.
  out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char buf[32];
    // A classic table entry is exactly 20 bytes, and readers seek by that size; the space before
    // the newline is part of it.
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
    out += buf;
  }
  out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " +
         std::to_string(root) + " 0 R " + std::string(trailer_extra) + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string password_locked_pdf() {
  RawPdf locked;
  // The references are written as fixed numbers, so the order of the add calls matters: catalog 1,
  // page tree 2, page 3, encryption dictionary 4.
  locked.add("<< /Type /Catalog /Pages 2 0 R >>");
  locked.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  locked.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
  // /O and /U are filler of the required 32 bytes (64 hex digits), not values computed from a
  // password, and no object is actually encrypted.
  locked.add("<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" + std::string(64, 'A') +
             "> /U <" + std::string(64, '7') + "> >>");
  return locked.bytes(1, "/Encrypt 4 0 R /ID [<0123456789ABCDEF> <0123456789ABCDEF>]");
}

std::string RawPdf::bytes_with_xref_stream(int root) const {
  std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets(objects_.size(), 0);
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    offsets[i] = out.size();
    out += std::to_string(i + 1) + " 0 obj\n" + objects_[i].value_or("null") + "\nendobj\n";
  }
  // The cross-reference stream is an object itself and takes the next free number. With 4 objects
  // it is number 5, /Size is 6, and the 6 rows take 42 bytes.
  const int xref_num = static_cast<int>(objects_.size()) + 1;
  const std::size_t xref_off = out.size();
  std::string rows;
  // Each row is 7 bytes, matching /W [1 4 2], with the high byte first. An object at offset 300
  // (hex 012C) gives 01 00 00 01 2C 00 00.
  auto row = [&rows](int type, std::size_t field2, int field3) {
    rows.push_back(static_cast<char>(type));
    for (int shift = 24; shift >= 0; shift -= 8)
      rows.push_back(static_cast<char>((field2 >> shift) & 0xFF));
    rows.push_back(static_cast<char>(field3 >> 8));
    rows.push_back(static_cast<char>(field3 & 0xFF));
  };
  row(0, 0, 0xFFFF);
  for (std::size_t off : offsets) row(1, off, 0);
  // The stream lists its own offset too. Without this row there would be fewer rows than /Size
  // promises, as no /Index narrows the range.
  row(1, xref_off, 0);
  out += std::to_string(xref_num) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref_num + 1) +
         " /W [1 4 2] /Root " + std::to_string(root) + " 0 R /Length " +
         std::to_string(rows.size()) + " >>\nstream\n" + rows + "\nendstream\nendobj\n";
  out += "startxref\n" + std::to_string(xref_off) + "\n%%EOF\n";
  return out;
}

std::string append_incremental_update(const std::string& base, int size, int root,
                                      const std::map<int, std::string>& objects) {
  // The last marker is the one in force, since a file that was already updated holds several.
  const std::size_t marker = base.rfind("startxref");
  if (marker == std::string::npos) throw std::runtime_error("no startxref in base file");
  // Skips the nine letters of startxref and one newline; stoul then stops at the end of the
  // digits.
  const std::size_t prev = std::stoul(base.substr(marker + 10));
  std::string out = base;
  std::map<int, std::size_t> offsets;
  // The base bytes stay untouched and the new bodies follow them. An object whose number exists in
  // the base is replaced as a whole, so its full body must be given.
  for (const auto& [n, body] : objects) {
    offsets[n] = out.size();
    out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n";
  // Each object gets a subsection of its own, so the numbers need not be consecutive: 3 and 9 give
  // the headers "3 1" and "9 1".
  for (const auto& [n, off] : offsets) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
    out += std::to_string(n) + " 1\n" + buf;
  }
  int new_size = size;
  // /Size must exceed the highest object number. A size of 6 with a new object 9 becomes 10;
  // replacing object 3 leaves it at 6.
  for (const auto& [n, body] : objects) new_size = std::max(new_size, n + 1);
  out += "trailer\n<< /Size " + std::to_string(new_size) + " /Root " + std::to_string(root) +
         " 0 R /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return out;
}

// -------------------------------------------------------------- DejaVuFont

DejaVuFont::DejaVuFont() {
  fz_context* ctx = fixture_context();
  ascent_ = fz_font_ascender(ctx, dejavu());
  descent_ = fz_font_descender(ctx, dejavu());
}

// The glyph id doubles as the character code in the page content, because write() declares
// Identity-H with an identity CIDToGIDMap.
int DejaVuFont::gid(char32_t c) const {
  return fz_encode_character(fixture_context(), dejavu(), static_cast<int>(c));
}

// Gives the advance in ems after rounding to the nearest thousandth: 0.6357 becomes 635.7, then
// 636, then 0.636. Positions computed from it match the widths in the file.
double DejaVuFont::advance_em(char32_t c) const {
  const int g = gid(c);
  const float adv = fz_advance_glyph(fixture_context(), dejavu(), g, 0);
  // The widths written into the font are whole thousandths of an em.
  return static_cast<int>(adv * 1000.0f + 0.5f) / 1000.0;
}

std::string DejaVuFont::hex(std::string_view utf8) {
  std::string out = "<";
  for (char32_t c : text::to_u32(utf8)) {
    const int g = gid(c);
    // write() emits widths and Unicode mappings only for glyphs recorded here, so text must be
    // encoded before the font is written. If two characters share a glyph, the later one decides
    // what it maps back to.
    used_[g] = c;
    // The value is already whole thousandths; the added half keeps a product such as 635.9999 from
    // being cut to 635.
    widths_[g] = static_cast<int>(advance_em(c) * 1000.0 + 0.5);
    out += hex4(static_cast<unsigned>(g));
  }
  out += ">";
  return out;
}

std::string DejaVuFont::blank_hex(char32_t unicode, int width) {
  // Glyph 2 of DejaVu Sans has no outline, and no character maps to it.
  constexpr int kBlankGlyph = 2;
  // There is one blank glyph per font, so a later call replaces the character and width for
  // earlier blanks as well. The width is in thousandths of an em.
  used_[kBlankGlyph] = unicode;
  widths_[kBlankGlyph] = width;
  return "<" + hex4(kBlankGlyph) + ">";
}

void DejaVuFont::write(RawPdf& pdf, int type0) const {
  const std::string ttf = read_file(kDejaVuPath);
  const int file = pdf.add_stream("/Length1 " + std::to_string(ttf.size()), ttf);
  const int ascent =
      descriptor_metrics ? descriptor_metrics->first : static_cast<int>(ascent_ * 1000 + 0.5);
  // The descent is negative and the cast cuts towards zero, so half is subtracted to round: -235.8
  // becomes -236.3, then -236.
  const int descent =
      descriptor_metrics ? descriptor_metrics->second : static_cast<int>(descent_ * 1000 - 0.5);
  const int descriptor = pdf.add(
      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
      "/ItalicAngle 0 /Ascent " +
      std::to_string(ascent) + " /Descent " + std::to_string(descent) +
      " /CapHeight 729 /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R >>");
  std::string w = "[";
  // Each glyph is written as its id and a one-element width list. Glyphs not listed fall back to
  // /DW 1000.
  for (const auto& [g, width] : widths_)
    w += std::to_string(g) + " [" + std::to_string(width) + "] ";
  w += "]";
  const int cid = pdf.add(
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry "
      "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
      std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 1000 /W " + w + " >>");
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << "
      "/Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS "
      "def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<int, char32_t>> entries(used_.begin(), used_.end());
  // A CMap allows at most 100 entries in one bfchar block, so 250 glyphs are split into blocks of
  // 100, 100 and 50.
  for (std::size_t i = 0; i < entries.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t k = i; k < i + n; ++k) {
      cmap += "<" + hex4(static_cast<unsigned>(entries[k].first)) + "> <" +
              utf16be_hex(entries[k].second) + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  const int to_unicode = pdf.add_stream("", cmap);
  // Fills the number the caller reserved, which pages may already refer to as their font.
  pdf.set(type0,
          "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
          "/DescendantFonts [" +
              std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(to_unicode) + " 0 R >>");
}

// -------------------------------------------------------------- FixtureDoc

FixtureDoc::FixtureDoc() {
  // These three depend on pages and text added later, so only their numbers, 1 to 3, are fixed
  // now; bytes() supplies the bodies.
  catalog_ = raw_.reserve();
  pages_ = raw_.reserve();
  font_obj_ = raw_.reserve();
  helvetica_ =
      raw_.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
}

std::string FixtureDoc::text(double x, double y, double size, std::string_view utf8) {
  return "BT /FG " + num(size) + " Tf " + num(x) + " " + num(y) + " Td " + font_.hex(utf8) +
         " Tj ET\n";
}

// The Helvetica font reads one byte per character through WinAnsiEncoding, so only ASCII comes out
// as given; other text goes through text().
std::string FixtureDoc::latin(double x, double y, double size, std::string_view ascii) {
  return "BT /FH " + num(size) + " Tf " + num(x) + " " + num(y) + " Td (" + escape_literal(ascii) +
         ") Tj ET\n";
}

int FixtureDoc::add_page(PageSpec page) {
  const int content = raw_.add_stream("", page.content);
  std::string dict =
      "<< /Type /Page /Parent " + std::to_string(pages_) + " 0 R /MediaBox " + box(page.media_box);
  if (page.crop_box) dict += " /CropBox " + box(*page.crop_box);
  if (page.rotate != 0) dict += " /Rotate " + std::to_string(page.rotate);
  dict += " /Resources << /Font << /FG " + std::to_string(font_obj_) + " 0 R /FH " +
          std::to_string(helvetica_) + " 0 R >> " + page.extra_resources + " >> /Contents " +
          std::to_string(content) + " 0 R " + page.extra_entries;
  // The dictionary is kept without its closing brackets, because annotations may still be added to
  // the page. bytes() appends /Annots and closes it.
  const int obj = raw_.reserve();
  page_objs_.push_back(obj);
  page_dicts_[obj] = dict;
  return obj;
}

int FixtureDoc::add_grey_image(int w, int h, int grey) {
  std::string pixels(static_cast<std::size_t>(w) * h, static_cast<char>(grey));
  for (int y = h * 2 / 5; y < h * 3 / 5; ++y)
    for (int x = w / 10; x < w * 9 / 10; ++x) pixels[static_cast<std::size_t>(y) * w + x] = 20;
  return raw_.add_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(w) +
                             " /Height " + std::to_string(h) +
                             " /ColorSpace /DeviceGray /BitsPerComponent 8",
                         pixels);
}

void FixtureDoc::add_text_field(int page_obj, std::array<double, 4> rect, std::string_view value) {
  // The name uses the running field count, field1 then field2, so names stay distinct; fields
  // added through add_annotation count too.
  const int field = raw_.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" +
                             std::to_string(fields_.size() + 1) + ") /V (" + escape_literal(value) +
                             ") /Rect " + box(rect) + " /DA (/Helv 14 Tf 0 g) /F 4 /P " +
                             std::to_string(page_obj) + " 0 R >>");
  fields_.push_back(field);
  annots_[page_obj].push_back(field);
  // The widget has no appearance stream, so viewers are asked to draw the value themselves.
  need_appearances_ = true;
}

int FixtureDoc::add_annotation(int page_obj, std::string_view entries, bool field) {
  const int annot = raw_.add("<< /Type /Annot " + std::string(entries) + " /P " +
                             std::to_string(page_obj) + " 0 R >>");
  // A field is listed in the form as well as on its page. Unlike add_text_field, this leaves
  // NeedAppearances alone, so the entries must bring an /AP if one is wanted.
  if (field) fields_.push_back(annot);
  annots_[page_obj].push_back(annot);
  return annot;
}

// The flag has three states: unset writes no XFA, false writes an XFA packet, and true also marks
// the document as needing rendering.
void FixtureDoc::set_xfa(bool needs_rendering) { xfa_ = needs_rendering; }

std::string FixtureDoc::bytes() {
  // Must come after all text has been encoded, or the widths and the Unicode map would lack
  // glyphs. Each call adds another set of font objects, so one call per document is enough.
  font_.write(raw_, font_obj_);
  std::string kids;
  for (int p : page_objs_) {
    kids += std::to_string(p) + " 0 R ";
    std::string dict = page_dicts_[p];
    if (auto it = annots_.find(p); it != annots_.end()) {
      dict += " /Annots [";
      for (int a : it->second) dict += std::to_string(a) + " 0 R ";
      dict += "]";
    }
    raw_.set(p, dict + " >>");
  }
  raw_.set(pages_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                       std::to_string(page_objs_.size()) + " >>");
  std::string catalog =
      "<< /Type /Catalog /Pages " + std::to_string(pages_) + " 0 R " + catalog_extra;
  // xfa_ is tested for presence here, so an XFA document gets a form dictionary even with no
  // fields; its value matters only for /NeedsRendering.
  if (!fields_.empty() || xfa_) {
    std::string f;
    for (int n : fields_) f += std::to_string(n) + " 0 R ";
    std::string acro = "<< /Fields [" + f + "]";
    if (need_appearances_ || xfa_) acro += " /NeedAppearances true";
    // /DR resolves the /Helv name that the fields use in their /DA strings.
    acro +=
        " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " + std::to_string(helvetica_) + " 0 R >> >>";
    if (xfa_) {
      const int xdp =
          raw_.add_stream("", "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"></xdp:xdp>");
      acro += " /XFA [(xdp) " + std::to_string(xdp) + " 0 R]";
      if (*xfa_) catalog += " /NeedsRendering true";
    }
    acro += " >>";
    catalog += " /AcroForm " + acro;
  }
  raw_.set(catalog_, catalog + " >>");
  return raw_.bytes(catalog_);
}

void FixtureDoc::save(const std::filesystem::path& path) { write_file(path, bytes()); }

// ---------------------------------------------------------- named fixtures

std::filesystem::path greek_native_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595.276, 841.89};
  page.content =
      doc.text(72, 760, 16, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ") + doc.text(72, 720, 12, "ΑΦΜ 123456789") +
      doc.text(72, 700, 12, "Οδός Πανεπιστημίου 42 Αθήνα") +
      doc.text(72, 680, 12, "Ο υπάλληλος Γεώργιος Παπαδόπουλος εργάζεται στην εταιρεία.");
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::filesystem::path scanned_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  const int image = doc.add_grey_image(85, 110, 235);
  PageSpec page;
  // An image fills the unit square, so the matrix stretches it to 612 by 792 points. At 85 by 110
  // pixels that is 7.2 points per pixel, or 10 dpi, and the page has no text operators.
  page.content = "q 612 0 0 792 0 0 cm /Im0 Do Q\n";
  page.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

PageSpec landscape_turned(PageSpec upright) {
  if (upright.rotate != 0) throw std::invalid_argument("landscape_turned takes an upright page");
  // Portrait (x, y) goes to landscape (y0 + y1 - y, x): /Rotate 90 shows the
  // landscape point at the portrait point's place.
  const double flip = upright.media_box[1] + upright.media_box[3];
  const auto turn = [flip](const std::array<double, 4>& b) {
    // A high y turns into a low x, so the y bounds swap places. With flip 792, [0 0 612 792]
    // becomes [0 0 792 612].
    return std::array<double, 4>{flip - b[3], b[0], flip - b[1], b[2]};
  };
  PageSpec out = std::move(upright);
  // The matrix is the same mapping applied to the content: (72, 700) lands at (92, 72).
  // Coordinates in extra_entries are not turned.
  out.content = "q 0 1 -1 0 " + num(flip) + " 0 cm\n" + out.content + "\nQ\n";
  out.media_box = turn(out.media_box);
  if (out.crop_box) out.crop_box = turn(*out.crop_box);
  out.rotate = 90;
  return out;
}

std::filesystem::path rotated_pdf(const std::filesystem::path& path, int rotate) {
  FixtureDoc doc;
  PageSpec page;
  page.rotate = rotate;
  page.content = doc.latin(72, 700, 20, "ROTATED SAMPLE");
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::filesystem::path offset_box_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec page;
  // The box is still 612 by 792 but starts at (100, 200), so the text at (172, 892) sits 72 right
  // of and 692 above its lower-left corner.
  page.media_box = {100, 200, 712, 992};
  page.content = doc.latin(172, 892, 20, "OFFSET");
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::filesystem::path acroform_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec page;
  page.content = doc.latin(72, 700, 14, "Name of the applicant:");
  const int p = doc.add_page(page);
  doc.add_text_field(p, {72, 640, 400, 670}, "FILLED VALUE");
  doc.save(path);
  return path;
}

std::filesystem::path xfa_pdf(const std::filesystem::path& path, bool full) {
  FixtureDoc doc;
  PageSpec page;
  page.content = doc.latin(72, 700, 14, "Please wait while the form loads.");
  doc.add_page(page);
  doc.set_xfa(full);
  doc.save(path);
  return path;
}

std::filesystem::path hidden_text_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  // The form names its own font resource because its stream looks up /FH there.
  const int form = doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /FH " +
          std::to_string(doc.helvetica_obj()) + " 0 R >> >>",
      doc.latin(72, 400, 20, "INFORM"));
  PageSpec page;
  // CLIPPED lies far outside the 10 by 10 clip at the origin, and Q lifts that clip again. Render
  // mode 3 neither fills nor strokes, so HIDDEN is in the content but leaves no mark.
  page.content = doc.latin(72, 700, 20, "VISIBLE") + "q 0 0 10 10 re W n\n" +
                 doc.latin(72, 600, 20, "CLIPPED") + "Q\n" +
                 "BT 3 Tr /FH 20 Tf 72 500 Td (HIDDEN) Tj ET\n" + "q /Fm0 Do Q\n";
  page.extra_resources = "/XObject << /Fm0 " + std::to_string(form) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::filesystem::path two_page_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec first;
  first.content = doc.latin(72, 700, 14, "First page of the fixture document.");
  // Page order follows the add_page calls, so this is page index 0.
  doc.add_page(first);
  PageSpec second;
  second.content = doc.latin(72, 700, 14, "Second page with other words on it.");
  doc.add_page(second);
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
