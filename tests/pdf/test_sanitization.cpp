/*
 * Builds small raster PDFs by hand and checks whether verify_sanitized accepts them, which error
 * it gives and how many pages it counts; a further test checks that separate_output refuses an
 * output path that leads to the source. RasterParts starts as a conforming page, a test changes
 * some of its pieces, build turns them into bytes, and verify_sanitized reads these back from a
 * temporary file. Object numbers follow from the order of the add calls in build and are written
 * literally in the dictionaries, so the two must change together.
 */
#include "pdf/sanitization.h"

#include <gtest/gtest.h>

// qpdf reads this macro while its headers are parsed, so it has to be defined ahead of the
// include.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDFExc.hh>

#include <unistd.h>

#include "base/image.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::RawPdf;
using fixtures::TempDir;

// The pieces of a one-page raster output; each case changes some of them.
struct RasterParts {
  // Catalog, page tree, page, image and content become objects 1 to 5, and the references in these
  // defaults rely on those numbers.
  std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  std::string pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  std::string page_extra;  // inserted into the page dictionary
  std::string resources = "<< /ProcSet [/PDF /ImageC] /XObject << /image 4 0 R >> >>";
  std::string image_dict =
      "/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace "
      "/DeviceRGB /Filter /DCTDecode";
  // An image is drawn into the unit square, which this matrix stretches to 72 by 72, the size of
  // the MediaBox that build writes.
  std::string content = "q 72 0 0 72 0 0 cm /image Do Q";
  bool has_contents = true;
  bool has_resources = true;
  bool page_objects_null = false;  // objects 3 to 5 written as null
  bool image_null = false;         // object 4 written as null
  bool content_null = false;       // object 5 written as null
  std::vector<std::string> extra;  // objects 6, 7, ...
  std::string trailer_extra;
  bool xref_stream = false;
  bool second_page = false;  // a second page sharing image and content
};

std::string build(const RasterParts& p) {
  RawPdf raw;
  raw.add(p.catalog);
  // A second page replaces p.pages altogether, so a case cannot combine second_page with its own
  // page tree.
  raw.add(p.second_page ? "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>" : p.pages);
  std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] ";
  if (p.has_resources) page += "/Resources " + p.resources + " ";
  if (p.has_contents) page += "/Contents 5 0 R ";
  page += p.page_extra + " >>";
  const std::string jpeg = encode_jpeg(Image(8, 8, Image::Format::Rgb, 200));
  // The three nulls still use up numbers 3 to 5, so the extra objects keep starting at 6.
  // image_null and content_null have no effect in this branch.
  if (p.page_objects_null) {
    raw.add("null");
    raw.add("null");
    raw.add("null");
  } else {
    raw.add(page);
    if (p.image_null) {
      raw.add("null");
    } else {
      raw.add_stream(p.image_dict, jpeg);
    }
    if (p.content_null) {
      raw.add("null");
    } else {
      raw.add_stream("", p.content);
    }
  }
  // This page takes number 6, as the /Kids array above expects, and moves the extra objects on to
  // 7. It reuses image 4 and content 5, so neither is written twice.
  if (p.second_page) {
    raw.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] /Resources " + p.resources +
            " /Contents 5 0 R >>");
  }
  for (const std::string& e : p.extra) raw.add(e);
  // The 1 is the catalog's object number. trailer_extra is not used when a cross-reference stream
  // is asked for.
  return p.xref_stream ? raw.bytes_with_xref_stream(1) : raw.bytes(1, p.trailer_extra);
}

TEST(VerifySanitized, AcceptsTheRasterGrammarAndNamesTheFailedTest) {
  const char* kDoc = "Hidden-data verification failed: document structure";
  const char* kOrphan = "Hidden-data verification failed: orphan object";
  const char* kPage = "Hidden-data verification failed: page structure";
  const char* kRes = "Hidden-data verification failed: resources";
  const char* kImage = "Hidden-data verification failed: image structure";
  const char* kContent = "Hidden-data verification failed: non-image content";
  struct Case {
    const char* name;
    RasterParts parts;
    const char* message;  // nullptr: accepted
  };
  // Starts from the conforming parts and applies one change, so a refusal can be traced to that
  // change alone.
  auto with = [](auto change) {
    RasterParts p;
    change(p);
    return p;
  };
  const Case cases[] = {
      {"conforming", RasterParts{}, nullptr},
      {"trailer /ID", with([](RasterParts& p) { p.trailer_extra = "/ID [<00> <00>]"; }), nullptr},
      {"catalog /Pages only", with([](RasterParts& p) { p.catalog = "<< /Pages 2 0 R >>"; }),
       nullptr},
      {"trailer /Info", with([](RasterParts& p) {
         p.extra = {"<< /Producer (x) >>"};
         p.trailer_extra = "/Info 6 0 R";
       }),
       kDoc},
      {"trailer /Info null", with([](RasterParts& p) { p.trailer_extra = "/Info null"; }), kDoc},
      {"catalog /Metadata", with([](RasterParts& p) {
         p.catalog = "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>";
         // Object 6 has to exist, or the reference from the catalog would dangle and raise a
         // reader error instead of the structure message.
         p.extra = {"<< >>"};
       }),
       kDoc},
      {"catalog /AcroForm", with([](RasterParts& p) {
         p.catalog = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>";
       }),
       kDoc},
      {"catalog /Names",
       with([](RasterParts& p) { p.catalog = "<< /Type /Catalog /Pages 2 0 R /Names << >> >>"; }),
       kDoc},
      {"catalog /Outlines", with([](RasterParts& p) {
         p.catalog = "<< /Type /Catalog /Pages 2 0 R /Outlines << >> >>";
       }),
       kDoc},
      {"catalog /OpenAction", with([](RasterParts& p) {
         p.catalog = "<< /Type /Catalog /Pages 2 0 R /OpenAction [3 0 R /Fit] >>";
       }),
       kDoc},
      {"info and orphan", with([](RasterParts& p) {
         p.trailer_extra = "/Info 6 0 R";
         // Object 7 is an orphan as well, yet the document message is expected: the trailer fault
         // is reported ahead of the orphan.
         p.extra = {"<< /Producer (x) >>", "<< /Secret (y) >>"};
       }),
       kDoc},
      {"orphan", with([](RasterParts& p) { p.extra = {"<< /Secret (y) >>"}; }), kOrphan},
      {"orphan null", with([](RasterParts& p) { p.extra = {"null"}; }), nullptr},
      {"referenced from an allowed array", with([](RasterParts& p) {
         p.resources = "<< /ProcSet [/PDF /ImageC 6 0 R] /XObject << /image 4 0 R >> >>";
         // Being referenced is enough here: an arbitrary dictionary reached through /ProcSet is
         // not an orphan, and its keys are not refused.
         p.extra = {"<< /Anything (y) >>"};
       }),
       nullptr},
      {"xref stream", with([](RasterParts& p) { p.xref_stream = true; }), kOrphan},
      {"no pages and an orphan",
       with([](RasterParts& p) { p.pages = "<< /Type /Pages /Kids [] /Count 0 >>"; }), kOrphan},
      {"no pages", with([](RasterParts& p) {
         p.pages = "<< /Type /Pages /Kids [] /Count 0 >>";
         // With no page in /Kids, objects 3 to 5 would be orphans and give that message first, as
         // in the case above. As nulls they do not count, so the check for pages is reached.
         p.page_objects_null = true;
       }),
       "Output verification failed: no pages"},
      {"page /Annots", with([](RasterParts& p) { p.page_extra = "/Annots []"; }), kPage},
      {"page /Group", with([](RasterParts& p) { p.page_extra = "/Group << /S /Transparency >>"; }),
       kPage},
      {"page /Thumb", with([](RasterParts& p) { p.page_extra = "/Thumb 4 0 R"; }), kPage},
      {"page /Metadata", with([](RasterParts& p) { p.page_extra = "/Metadata 4 0 R"; }), kPage},
      {"page /CropBox and /Rotate",
       with([](RasterParts& p) { p.page_extra = "/CropBox [0 0 72 72] /Rotate 90"; }), nullptr},
      {"page without resources", with([](RasterParts& p) {
         p.has_resources = false;
         // Without resources nothing refers to the image, so it is written as null to keep the
         // orphan test from failing. The content still names /image, and the file is accepted.
         p.image_null = true;
       }),
       nullptr},
      {"resources /Font",
       with([](RasterParts& p) { p.resources = "<< /Font << >> /XObject << /image 4 0 R >> >>"; }),
       kRes},
      {"resources /ExtGState", with([](RasterParts& p) {
         p.resources = "<< /ExtGState << >> /XObject << /image 4 0 R >> >>";
       }),
       kRes},
      {"resources /ColorSpace", with([](RasterParts& p) {
         p.resources = "<< /ColorSpace << >> /XObject << /image 4 0 R >> >>";
       }),
       kRes},
      {"resources /Pattern", with([](RasterParts& p) {
         p.resources = "<< /Pattern << >> /XObject << /image 4 0 R >> >>";
       }),
       kRes},
      {"resources /Shading", with([](RasterParts& p) {
         p.resources = "<< /Shading << >> /XObject << /image 4 0 R >> >>";
       }),
       kRes},
      {"resources /Properties", with([](RasterParts& p) {
         p.resources = "<< /Properties << >> /XObject << /image 4 0 R >> >>";
       }),
       kRes},
      {"form XObject",
       with([](RasterParts& p) { p.image_dict = "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"; }),
       kImage},
      {"no subtype",
       with([](RasterParts& p) { p.image_dict = "/Type /XObject /Width 8 /Height 8"; }), kImage},
      {"subtype by reference", with([](RasterParts& p) {
         p.image_dict =
             "/Type /XObject /Subtype 6 0 R /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace "
             "/DeviceRGB /Filter /DCTDecode";
         // Object 6 does resolve to /Image and is referenced, so the refusal comes from the
         // subtype being indirect rather than from its value.
         p.extra = {"/Image"};
       }),
       kImage},
      {"image /SMask", with([](RasterParts& p) { p.image_dict += " /SMask 4 0 R"; }), kImage},
      {"image /Mask", with([](RasterParts& p) { p.image_dict += " /Mask [0 0]"; }), kImage},
      {"image /Metadata", with([](RasterParts& p) { p.image_dict += " /Metadata 4 0 R"; }), kImage},
      {"image with all ten keys",
       with([](RasterParts& p) { p.image_dict += " /Decode [0 1 0 1 0 1] /DecodeParms << >>"; }),
       nullptr},
      {"text", with([](RasterParts& p) { p.content = "BT (secret) Tj ET"; }), kContent},
      {"path", with([](RasterParts& p) { p.content = "0 0 m 10 10 l S"; }), kContent},
      {"inline image",
       with([](RasterParts& p) { p.content = "q BI /W 1 /H 1 /CS /G /BPC 8 ID \x7f EI Q"; }),
       kContent},
      {"marked content", with([](RasterParts& p) { p.content = "/P BMC q Q EMC"; }), kContent},
      {"nested q and cm", with([](RasterParts& p) {
         // The outer matrix is the identity and the inner one scales to the page; both q operators
         // are closed by the two Q at the end.
         p.content = "q 1 0 0 1 0 0 cm q 72 0 0 72 0 0 cm /image Do Q Q";
       }),
       nullptr},
      {"page without contents", with([](RasterParts& p) {
         p.has_contents = false;
         // Nothing refers to object 5 once /Contents is gone, so a real stream there would be an
         // orphan.
         p.content_null = true;
       }),
       nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "out.pdf";
    fixtures::write_file(path, build(c.parts));
    if (c.message == nullptr) {
      // A refusal is caught and recorded under the case name, so the remaining cases still run.
      try {
        EXPECT_EQ(verify_sanitized(path), 1);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "refused: " << e.what();
      }
      continue;
    }
    // A broken rule must surface as ValueError with the exact text. Another exception type would
    // leave the loop and fail the test.
    try {
      verify_sanitized(path);
      ADD_FAILURE() << "accepted";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(VerifySanitized, CountsPagesAndRefusesIncrementalUpdates) {
  TempDir dir;
  RasterParts two;
  two.second_page = true;
  fixtures::write_file(dir / "two.pdf", build(two));
  EXPECT_EQ(verify_sanitized(dir / "two.pdf"), 2);

  const std::string base = build(RasterParts{});
  // The base holds objects 1 to 5, so 6 is one past the highest number, and 1 is the catalog.
  // Object 5 is redefined as an empty stream while the earlier drawing stays in the bytes before
  // it.
  const std::string updated = fixtures::append_incremental_update(
      base, 6, 1, {{5, "<< /Length 0 >>\nstream\n\nendstream"}});
  fixtures::write_file(dir / "update.pdf", updated);
  try {
    verify_sanitized(dir / "update.pdf");
    ADD_FAILURE() << "accepted";
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), "Hidden-data verification failed: document structure");
  }
}

TEST(VerifySanitized, ReaderErrorsPassThrough) {
  TempDir dir;
  // These cases keep reading failures apart from broken rules: file system and qpdf errors arrive
  // with their own types, not as ValueError.
  EXPECT_THROW(verify_sanitized(dir / "missing.pdf"), std::filesystem::filesystem_error);
  fixtures::write_file(dir / "junk.pdf", "not a pdf");
  EXPECT_THROW(verify_sanitized(dir / "junk.pdf"), QPDFExc);

  // A reference to an object that does not exist.
  RasterParts dangling;
  // The conforming file ends at object 5, so 99 has no target. A reference in /ProcSet is
  // otherwise accepted, which leaves the lookup as the cause.
  dangling.resources = "<< /ProcSet [/PDF 99 0 R] /XObject << /image 4 0 R >> >>";
  fixtures::write_file(dir / "dangling.pdf", build(dangling));
  EXPECT_THROW(verify_sanitized(dir / "dangling.pdf"), PdfReadError);

  // A key defined twice in one dictionary.
  RasterParts twice;
  // build already writes a /MediaBox and appends page_extra to the same dictionary, which makes
  // this the second one.
  twice.page_extra = "/MediaBox [0 0 10 10]";
  fixtures::write_file(dir / "twice.pdf", build(twice));
  EXPECT_THROW(verify_sanitized(dir / "twice.pdf"), PdfReadError);

  // Nesting far deeper than any reader follows is refused, not a crash.
  RasterParts deep;
  // The brackets balance and /CropBox is an accepted page key, so the depth of 20000 arrays is
  // what gets refused.
  deep.page_extra = "/CropBox " + std::string(20000, '[') + std::string(20000, ']');
  fixtures::write_file(dir / "deep.pdf", build(deep));
  EXPECT_THROW(verify_sanitized(dir / "deep.pdf"), PdfReadError);

  // Two cross-reference entries swapped: object headers no longer match.
  std::string swapped = build(RasterParts{});
  // The leading newline keeps the search from matching the end of startxref, and adding 1 steps
  // over it to the keyword itself.
  const std::size_t table = swapped.rfind("\nxref\n") + 1;
  // The free entry of object 0 comes first in the table; skipping the four characters matched at
  // its end gives the start of object 1's entry.
  const std::size_t first_entry = swapped.find(" f \n", table) + 4;
  auto entry_at = [&](int object) {
    // Classic cross-reference entries are 20 bytes long, so object 3 starts 40 bytes after object
    // 1 and object 5 starts 80 bytes after it.
    return first_entry + static_cast<std::size_t>(object - 1) * 20;
  };
  // Object 3's entry is saved before it is overwritten. Both replacements have equal length, so
  // the positions stay valid, and a lookup of object 3 then lands on the header of object 5.
  const std::string third = swapped.substr(entry_at(3), 20);
  swapped.replace(entry_at(3), 20, swapped.substr(entry_at(5), 20));
  swapped.replace(entry_at(5), 20, third);
  fixtures::write_file(dir / "swapped.pdf", swapped);
  EXPECT_THROW(verify_sanitized(dir / "swapped.pdf"), PdfReadError);

  // Cross-reference data that does not point where it should.
  std::string broken = build(RasterParts{});
  // Six added bytes push object 3 and all that follows out of place, while the recorded offsets,
  // including the one to the table, keep their old values.
  broken.insert(broken.find("3 0 obj"), "      ");
  fixtures::write_file(dir / "broken.pdf", broken);
  // QPDFExc derives from std::runtime_error, so this accepts a qpdf error as well as other runtime
  // errors.
  EXPECT_THROW(verify_sanitized(dir / "broken.pdf"), std::runtime_error);
}

TEST(SeparateOutput, RefusesTheSourceUnderAnyName) {
  TempDir dir;
  const auto source = dir / "in.pdf";
  fixtures::write_file(source, "x");
  std::filesystem::create_directory(dir / "sub");
  // Same file name and same content as the source, but a different file: neither likeness may
  // cause a refusal.
  fixtures::write_file(dir / "sub" / "in.pdf", "x");
  // A hard link is a second name for the same file, so comparing path text, even after resolving
  // symbolic links, would not reveal it.
  std::filesystem::create_hard_link(source, dir / "hard.pdf");
  std::filesystem::create_symlink(source, dir / "soft.pdf");
  struct Case {
    std::filesystem::path output;
    bool refused;
  };
  const Case cases[] = {
      {source, true},
      {dir / "." / "in.pdf", true},
      {dir / "sub" / ".." / "in.pdf", true},
      {dir / "hard.pdf", true},
      {dir / "soft.pdf", true},
      {dir / "sub" / "in.pdf", false},  // same name, other folder
      {dir / "new.pdf", false},         // does not exist yet
      {dir / "IN.pdf", false},          // letter case separates paths here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.string());
    if (c.refused) {
      try {
        separate_output(source, c.output);
        ADD_FAILURE() << "accepted";
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Output must be a separate file from the source PDF");
      }
    } else {
      EXPECT_NO_THROW(separate_output(source, c.output));
    }
  }
  // A relative spelling of the source.
  const auto cwd = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back below for later tests.
  // EXPECT_THROW does not leave the test on failure, which means the restoring line is still
  // reached.
  std::filesystem::current_path(dir.path());
  EXPECT_THROW(separate_output("in.pdf", dir / "in.pdf"), ValueError);
  std::filesystem::current_path(cwd);
  // The identity test needs the source when the output exists.
  EXPECT_THROW(separate_output(dir / "gone.pdf", dir / "sub" / "in.pdf"),
               std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace quorvel
