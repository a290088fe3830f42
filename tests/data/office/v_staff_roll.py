#!/usr/bin/python3
# Writes v_staff_roll.fodt, a bank's staff roll as LibreOffice Writer lays it
# out: a title with the bank's name and the document's heading on one line,
# a paragraph naming two employees with their fathers' names in the genitive
# ("του Χαραλάμπους", "του Θεμιστοκλέους"), a ruled table whose surname and
# given name stand in capitals in cells of their own, and a list whose
# surnames are given names' genitives ("Παναγιώτου Ελένη"); and its planted
# values. make_v_staff_roll.sh exports it to PDF and makes its scan.
import json

people = [("ΑΝΤΩΝΙΟΥ", "ΣΟΦΙΑ"), ("ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "ΒΑΣΙΛΙΚΗ"), ("ΤΣΟΥΚΑΛΑ", "ΕΙΡΗΝΗ"),
          ("ΜΑΥΡΙΔΗ", "ΑΓΓΕΛΙΚΗ"), ("ΚΟΝΤΟΥ", "ΠΑΝΑΓΙΩΤΗΣ")]
listed = ["Παναγιώτου Ελένη", "Θεοδώρου Κωνσταντίνος", "Σταυρίδη Μαρίνα", "Ηλιοπούλου Δέσποινα"]
truth = [{"kind": "COMPANY_NAME", "text": "ΤΡΑΠΕΖΑ ΚΡΗΤΗΣ Α.Ε.", "how": "title, before a dash and the heading"}]


def cell(text):
    return ('     <table:table-cell table:style-name="C"><text:p>' + text +
            '</text:p></table:table-cell>\n')


body = ['   <text:p text:style-name="H">ΤΡΑΠΕΖΑ ΚΡΗΤΗΣ Α.Ε. — ΚΑΤΑΣΤΑΣΗ ΠΡΟΣΩΠΙΚΟΥ</text:p>\n',
        '   <text:p text:style-name="J">Στο κατάστημα υπηρετούν ο Ευάγγελος Ραφαηλίδης του Χαραλάμπους '
        'και της Μαρίνας και η Δήμητρα Κουτσούκου του Θεμιστοκλέους και της Ευτέρπης, ως ταμίες.</text:p>\n']
truth += [{"kind": "NAME", "text": "Ευάγγελος Ραφαηλίδης", "how": "running text"},
          {"kind": "NAME", "text": "Χαραλάμπους", "how": "father's name after \"του\", genitive in -ους"},
          {"kind": "NAME", "text": "Μαρίνας", "how": "mother's name after \"της\""},
          {"kind": "NAME", "text": "Δήμητρα Κουτσούκου", "how": "running text"},
          {"kind": "NAME", "text": "Θεμιστοκλέους", "how": "father's name after \"του\", genitive in -ους"},
          {"kind": "NAME", "text": "Ευτέρπης", "how": "mother's name after \"της\""}]
body.append('   <table:table table:name="T1">\n    <table:table-column table:number-columns-repeated="3"/>\n')
body.append('    <table:table-row>\n' + cell("Επώνυμο") + cell("Όνομα") + cell("Τμήμα") + '    </table:table-row>\n')
for surname, given in people:
    body.append('    <table:table-row>\n' + cell(surname) + cell(given) + cell("ΤΑΜΕΙΟ") +
                '    </table:table-row>\n')
    truth += [{"kind": "NAME", "text": surname, "how": "surname cell of its own, capitals"},
              {"kind": "NAME", "text": given, "how": "given-name cell of its own after the surname"}]
body.append('   </table:table>\n')
body.append('   <text:p text:style-name="S">Αναπληρωτές ταμίες</text:p>\n')
for name in listed:
    body.append('   <text:p>' + name + '</text:p>\n')
    truth.append({"kind": "NAME", "text": name, "how": "surname first, a given name's genitive"})

head = open("l_contract.fodt", encoding="utf-8").read().split("  <office:text>\n")[0]
style = '''  <style:style style:name="C" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.08cm" fo:border="0.5pt solid #000000"/>
  </style:style>
 </office:automatic-styles>'''
head = head.replace(" </office:automatic-styles>", style, 1)
doc = head + "  <office:text>\n" + "".join(body) + "  </office:text>\n </office:body>\n</office:document>\n"
open("v_staff_roll.fodt", "w", encoding="utf-8").write(doc)
with open("v_staff_roll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
