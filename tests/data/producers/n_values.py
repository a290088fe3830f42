# Check-digit-valid values for the n_ documents of this folder, beside those
# of idlist_values.py: a social-security number (ΑΜΚΑ) that opens with a
# given birth date, a card number with its Luhn digit, and Greek dates written
# the several ways offices write them.
from idlist_values import luhn_digit

MONTHS_GENITIVE = ["Ιανουαρίου", "Φεβρουαρίου", "Μαρτίου", "Απριλίου", "Μαΐου", "Ιουνίου",
                   "Ιουλίου", "Αυγούστου", "Σεπτεμβρίου", "Οκτωβρίου", "Νοεμβρίου", "Δεκεμβρίου"]


def amka_born(rng, born):
    """An ΑΜΚΑ whose first six figures are the birth date DDMMYY."""
    body = [int(c) for c in born.strftime("%d%m%y")] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


def card(rng, prefix="4"):
    """A 16-figure card number in four groups, its last figure the Luhn digit."""
    body = [int(c) for c in prefix] + [rng.randint(0, 9) for _ in range(15 - len(prefix))]
    digits = "".join(map(str, body)) + str(luhn_digit(body))
    return " ".join(digits[i:i + 4] for i in range(0, 16, 4))


def long_date(d):
    """"7 Νοεμβρίου 2025"."""
    return f"{d.day} {MONTHS_GENITIVE[d.month - 1]} {d.year}"
