#!/usr/bin/python3
# Writes p_b_calc_cost_headings.fods, a landscape summary of a month's staff
# costs by department whose money headings wrap in their cells: "Μικτές
# αποδοχές" and "Κόστος εργασίας" wrap by the narrow width of their columns,
# "Καθαρές" / "αποδοχές" and "Πληρωτέο" / "ποσό" stand on two lines of their
# own; the department, its head count and its cost centre code (no money) beside
# them, the employer's contributions negative with a trailing minus, a row of
# totals under a blank row; and its planted values. make_producers.sh exports it
# to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, page, merged_cell
from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount

rng = random.Random(5127)
departments = ["Λογιστήριο", "Αποθήκη Ασπροπύργου", "Πωλήσεις Βορείου Ελλάδος", "Τεχνική υποστήριξη",
               "Εξυπηρέτηση πελατών", "Μεταφορές", "Προμήθειες"]

layout, master = page(True)
rows = ["<table:table-row>" + merged_cell("ΔΕΛΤΑ ΔΙΑΝΟΜΕΣ Α.Ε. — ΚΟΣΤΟΣ ΠΡΟΣΩΠΙΚΟΥ ΣΕΠΤΕΜΒΡΙΟΥ 2025", 8, "cetl") +
        "</table:table-row>",
        "<table:table-row>" + text_cell("", "ce0") + "</table:table-row>",
        "<table:table-row>" + "".join(merged_cell(t, 1) for t in [
            "Κωδ. κέντρου", "Τμήμα", "Άτομα", "Μικτές αποδοχές", "Εισφορές εργοδότη", "Κόστος εργασίας",
            "Καθαρές\nαποδοχές", "Πληρωτέο\nποσό"]) + "</table:table-row>"]
truth = []
sums = [0.0] * 5
for n, name in enumerate(departments, 1):
    people = rng.randint(2, 14)
    gross = round(people * rng.uniform(900, 2100), 2)
    employer = round(gross * 0.2229, 2)
    cost = round(gross + employer, 2)
    net = round(gross * rng.uniform(0.72, 0.8), 2)
    paid = round(net - rng.randint(0, 9) * 10, 2)
    values = [gross, -employer, cost, net, paid]
    for k, v in enumerate(values):
        sums[k] = round(sums[k] + abs(v), 2)
    rows.append("<table:table-row>" + text_cell(f"ΚΚ-{300 + 7 * n}", "cesc") + text_cell(name, "ces") +
                text_cell(str(people), "cesc") + "".join(number_cell(v, "cet") for v in values) +
                "</table:table-row>")
    truth += [{"kind": "AMOUNT", "text": greek_amount(abs(v)), "how": how} for v, how in zip(values, [
        "number cell under a heading wrapped by its column's width",
        "negative number cell, trailing minus, under a wrapped heading",
        "number cell under a heading wrapped by its column's width",
        "number cell under a heading of two lines",
        "number cell under a heading of two lines"])]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + text_cell("Σύνολο εταιρείας", "ces") + text_cell("", "ce0") +
            number_cell(sums[0], "cet") + number_cell(-sums[1], "cet") +
            "".join(number_cell(v, "cet") for v in sums[2:]) + "</table:table-row>")
truth += [{"kind": "AMOUNT", "text": greek_amount(v), "how": "total under the table"} for v in sums]

doc = spreadsheet("Κόστος", ["2.2cm", "5.6cm", "1.5cm", "2.4cm", "2.4cm", "2.4cm", "2.6cm", "2.6cm"],
                  rows, DATA_STYLES, cell_styles("10pt") + layout, master)
open("p_b_calc_cost_headings.fods", "w", encoding="utf-8").write(doc)
with open("p_b_calc_cost_headings.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
