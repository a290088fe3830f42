# Check-digit-valid Greek identifiers for the list fixtures of this folder:
# tax numbers (ΑΦΜ), social-security numbers (ΑΜΚΑ, a birth date and a Luhn
# digit) and Greek IBANs (mod 97), drawn from a seeded generator so that the
# documents come out the same every time.
import random


def afm(rng):
    while True:
        body = [rng.randint(0, 9) for _ in range(8)]
        if body[0] == 0:
            continue
        check = sum(d << (8 - i) for i, d in enumerate(body)) % 11 % 10
        return "".join(map(str, body)) + str(check)


def luhn_digit(digits):
    total = 0
    for i, d in enumerate(reversed(digits)):
        if i % 2 == 0:
            d *= 2
            if d > 9:
                d -= 9
        total += d
    return (10 - total % 10) % 10


def amka(rng):
    day, month, year = rng.randint(1, 28), rng.randint(1, 12), rng.randint(40, 99)
    body = [int(c) for c in f"{day:02d}{month:02d}{year:02d}"] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


def iban(rng):
    bank = rng.choice(["011", "014", "017", "026"])
    bban = bank + "".join(str(rng.randint(0, 9)) for _ in range(20))
    rearranged = bban + "1627" + "00"  # G=16, R=27
    check = 98 - int(rearranged) % 97
    compact = f"GR{check:02d}{bban}"
    return " ".join(compact[i:i + 4] for i in range(0, len(compact), 4))


def greek_amount(v):
    whole, frac = f"{v:.2f}".split(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return ".".join(groups) + "," + frac
