"""The real peer: CHIRP's own generic CSV driver reads what `talvinor export chirp` writes,
and a file that driver saves is imported whole by `talvinor import`.

Run as: chirp_peer.py TALVINOR_BINARY
"""

import builtins
import csv
import decimal
import io
import os
import struct
import subprocess
import sys
import tempfile

from chirp import chirp_common
from chirp.drivers import generic_csv

# Debian 12's driver opens its files with mode "rU", which Python 3.11 refuses.
_open = builtins.open


def _open_without_u(file, mode="r", *args, **kwargs):
    return _open(file, mode.replace("U", ""), *args, **kwargs)


generic_csv.open = _open_without_u

TALVINOR = sys.argv[1]
failures = []


def check(holds, what):
    if not holds:
        failures.append(what)
        print("FAILED:", what)


def talvinor(folder, *arguments, stdin=None):
    run = subprocess.run([TALVINOR, *arguments], cwd=folder, input=stdin, capture_output=True, timeout=60)
    check(run.returncode == 0, "talvinor %s: status %d, %s" % (" ".join(arguments), run.returncode,
                                                                run.stderr.decode()))
    return run.stdout.decode("utf-8")


def plain_list(folder):
    """The folder's list as (Hz, description) pairs, from talvinor's plain CSV."""
    text = talvinor(folder, "export", "csv", "-").lstrip("\ufeff")
    rows = list(csv.reader(io.StringIO(text, newline="")))[1:]
    return [(int(decimal.Decimal(f) * 1000000), d) for f, d in rows]


HARD_CASES = [
    ("1024.0003", "Above 1024"),
    ("1299.9999", "Near the top"),
    ("1300", "The top; of the range"),
    ("446.00625", 'PMR "one", with a comma'),
    ("0.0001", "The bottom"),
    ("146.52", "  leading blanks"),
    ("27.185", "Glyphs \u263a \u00b0 \u2302"),
    ("162.55", "Same name"),
    ("162.4", "Same name"),
    ("118.1", ""),
]

with tempfile.TemporaryDirectory() as folder:
    # Out: a list made by importing the hard cases, exported for CHIRP.
    source = "Frequency,Description\r\n" + "".join(
        '%s,"%s"\r\n' % (f, d.replace('"', '""')) for f, d in HARD_CASES)
    talvinor(folder, "import", "-", stdin=source.encode("utf-8"))
    expected = plain_list(folder)
    check(len(expected) == len(HARD_CASES), "the hard cases are all in the list")
    talvinor(folder, "export", "chirp", "radio.csv")

    radio = generic_csv.CSVRadio(os.path.join(folder, "radio.csv"))
    check(radio.errors == [], "CHIRP reads every row: %s" % radio.errors)
    memories = [m for m in radio.get_memories() if not m.empty]
    got = [(m.freq, m.name) for m in memories]
    check(got == expected, "CHIRP gets every frequency and name:\n  %s\n  %s" % (got, expected))
    check(all(m.duplex == "off" for m in memories), "every row is receive only")
    check([m.number for m in memories] == list(range(len(expected))), "locations count from 0")
    check({m.mode for m in memories} <= set(chirp_common.MODES), "every mode is one of CHIRP's")

with tempfile.TemporaryDirectory() as folder:
    # In: memories made and saved by CHIRP's driver, imported into an empty list.
    radio = generic_csv.CSVRadio(None)
    channels = [
        (146520000, "Calling"),
        (446006250, 'Say "hi", twice'),
        (162550000, "NOAA 1"),
        (1296200000, "23 cm"),
        (7100000, "40 m"),
        (121500000, "Guard"),
    ]
    for number, (hz, name) in enumerate(channels, start=1):
        memory = chirp_common.Memory()
        memory.number = number
        memory.freq = hz
        memory.name = name
        memory.mode = "AM" if hz < 30000000 or 108000000 <= hz <= 137000000 else "FM"
        memory.comment = name + " (from CHIRP)"
        radio.set_memory(memory)
    radio.save(os.path.join(folder, "saved.csv"))
    report = talvinor(folder, "import", "saved.csv")
    # The driver's new file keeps its own default memory 0 too.
    saved = [(146010000, "")] + [(hz, name + " (from CHIRP)") for hz, name in channels]
    check(report == "%d entries added, 0 duplicates skipped, 0 refused, 0 descriptions cut\n" % len(saved),
          "the saved file is imported whole: %r" % report)
    # Each frequency is the single that typing its MHz would give (446.00625 is 446.00626 then).
    def single(hz):
        return struct.unpack("<f", struct.pack("<f", hz / 1e6))[0]
    arrived = [(single(hz), name) for hz, name in plain_list(folder)]
    check(arrived == [(single(hz), name) for hz, name in saved],
          "every memory arrives:\n  %s\n  %s" % (arrived, saved))

if failures:
    sys.exit(1)
print("CHIRP's driver and talvinor agree on every entry")
