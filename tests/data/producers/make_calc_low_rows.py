#!/usr/bin/python3
# Writes calc_low_rows.fods, a spreadsheet of overtime payments whose rows
# are set lower than Calc's default (0.42 cm), so that each cell's text
# nearly meets its rules: row number, days, hours and two amount columns in
# the Greek currency format, and its planted values.
# make_producers.sh exports it to PDF with LibreOffice Calc.
import json
import random

from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount

rng = random.Random(10)


def row(cells):
    return '<table:table-row table:style-name="ro1">' + "".join(cells) + "</table:table-row>"


rows = [row([text_cell("ΚΑΤΑΣΤΑΣΗ ΥΠΕΡΩΡΙΑΚΗΣ ΑΠΑΣΧΟΛΗΣΗΣ — ΝΟΕΜΒΡΙΟΣ 2025", "ce0")]),
        row([text_cell("", "ce0")]),
        row([text_cell(t, "ceh") for t in ["Α/Α", "Ημέρες", "Ώρες", "Αποδοχές", "Καθαρό ποσό"]])]
truth = []
for i in range(1, 17):
    gross = rng.randint(30000, 190000) / 100
    net = round(gross * 0.81, 2)
    rows.append(row([number_cell(i, "cen"), number_cell(rng.randint(3, 22), "cen"),
                     number_cell(rng.randint(6, 60), "cen"), number_cell(gross, "cem"),
                     number_cell(net, "cem")]))
    truth.append({"kind": "AMOUNT", "text": greek_amount(gross) + " €", "how": "number cell after the hours, tall row"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(net) + " €", "how": "number cell after the gross amount, tall row"})

doc = spreadsheet("Υπερωρίες", ["1.2cm", "1.8cm", "1.8cm", "3.0cm", "3.0cm"], rows)
tall = (' <style:style style:name="ro1" style:family="table-row">'
        '<style:table-row-properties style:row-height="0.42cm" style:use-optimal-row-height="false"/>'
        '</style:style>\n')
doc = doc.replace("<office:automatic-styles>\n", "<office:automatic-styles>\n" + tall, 1)
open("calc_low_rows.fods", "w", encoding="utf-8").write(doc)
with open("calc_low_rows.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
