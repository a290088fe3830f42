// Generated Greek forms (an employer form, a tax-office page), drawn in pieces so that its values
// and its labels can be left out of a copy, and read through the text layer's rows, field tokens
// and identifier association.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "detectors/identifier_association.h"
#include "pdf/pdf_engine.h"

namespace quorvel::fixtures {

// Which pieces of the form are drawn. Left-out pieces still put their glyphs
// into the font, so two copies differ in those pieces' ink alone.
enum class FormPieces { all, labels, values };

// The page the form is drawn on. Its lines are placed from the bottom-left
// corner of `media_box`; `landscape` draws the page turned in a landscape box
// that /Rotate 90 shows upright (then `rotate` must be 0).
struct FormPage {
  std::array<double, 4> media_box{0, 0, 595, 842};
  int rotate = 0;
  bool landscape = false;
  FormPieces drawn = FormPieces::all;
};

// One page, 10 pt DejaVu Sans, lines at these PDF points from the box's
// corner ("|" separates a label from its value, [] marks the value):
//   (72, 760)  "ΑΦΜ: |[094014201]"
//   (72, 740)  "ΑΜΚΑ: |[12345678901]"
//   (72, 720)  "IBAN: |[GR16 0110 1250 0000 0001 2300 695]"
//   (72, 700)  "Τηλ. |[(210) 1234567]"
//   (300, 680) "Αριθμός Μητρώου Εργοδότη" and below it, (300, 668) "[12345678]"
//   (72, 640)  "ΑΦΜ Εργοδότη: |[094014202]" (its check digit fails)
//   (72, 620)  "ΚΑΔ ΑΦΜ 123456789" (an activity code clause: no value)
//   (72, 600)  "Πληρωμή με αριθμό |[0123456789]| του λογαριασμού"
std::filesystem::path employer_form_pdf(const std::filesystem::path& path,
                                        const FormPage& page = {});

// The same page with tax-office fields:
//   (72, 760)  "Δ.Ο.Υ.: |[Α΄ ΑΘΗΝΩΝ]"
//   (72, 730)  "Δ.Ο.Υ.: |[Νέας]" and below it, at the label's margin, (72, 718)
//              "[Ιωνίας]": a wrap that only the office names complete
//   (72, 690)  "Η δήλωση υποβάλλεται στη |[Δ.Ο.Υ. Καλαμαριάς]|, εντός της προθεσμίας."
std::filesystem::path tax_office_form_pdf(const std::filesystem::path& path,
                                          const FormPage& page = {});

// A page of typed label/value fields and a signer block:
//   (72, 760)  "Προμηθευτής: |[ΒΗΤΑ ΕΜΠΟΡΙΚΗ Ο.Ε.]"
//   (72, 730)  "Επωνυμία: |[ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.]" (a bare company label: no field)
//   (72, 700)  "Ονοματεπώνυμο" and, 48 points to its right, "[Μαρία Οικονόμου]"
//   (72, 670)  "Διεύθυνση:" and at x 150 "[Οδός Πατησίων 25]", below it
//              (150, 658) "[Κυψέλη]"
//   (72, 630)  "Δ.Ο.Υ.: |[Α΄ ΑΘΗΝΩΝ]"
//   (100, 560) "Ο Εντολέας" and (350, 560) "Ο Ανάδοχος", under them
//   (100, 520) "[Χαρ/μπος Λαμπρόπουλος]" and (350, 520) "[Αικ/νη Σταθάκη]"
std::filesystem::path typed_form_pdf(const std::filesystem::path& path, const FormPage& page = {});

// A signer block alone, 12 pt: (100, 700) "Ο Εντολέας" and (400, 700)
// "Ο Ανάδοχος", under them (100, 650) `left_name` and (400, 650)
// "Αικ/νη Σταθάκη".
std::filesystem::path signer_block_pdf(const std::filesystem::path& path,
                                       std::string_view left_name);

// A form of colon labels, one value each:
//   (72, 760)  "Ονοματεπώνυμο:" and at x 200 "[Γεώργιος Νικολάου]", under the
//              value (200, 748) "[Κ.]" (an initial)
//   (72, 720)  "ΑΦΜ: |[094014201]"
//   (72, 700)  "ΑΜΚΑ:" and below it (72, 688) "[12345678901]"
//   (72, 660)  "IBAN: |[GR16 0110 1250 0000]" wrapping to (72, 648) "[0001 2300 695]"
//   (72, 620)  "Αριθμός Λογαριασμού:" and below it
//              (72, 608) "[GR16 0110 1250 0000 0001 2300 696]" (its check fails)
//   (72, 580)  "Ονοματεπώνυμο" and, 48 points to its right, "[Μαρία Οικονόμου]"
std::filesystem::path colon_form_pdf(const std::filesystem::path& path, const FormPage& page = {});

// The first page of a PDF read as the text-layer form pass reads it: rows
// with glyph geometry, their field tokens and every identifier association
// with every switch on.
struct FormRead {
  std::vector<FieldToken> tokens;
  pdf::ReadingFrame frame;
  std::vector<IdentifierAssociation> records;
};
FormRead read_form(const std::filesystem::path& pdf);

}  // namespace quorvel::fixtures
