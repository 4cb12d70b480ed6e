#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/.

The targets other than fuzz_angle_text take their input through libFuzzer's
FuzzedDataProvider, which reads strings from the front of the input and
numbers from the back. Builder lays out a seed the same way, so each seed
below says in plain values what the target will see.

Run from anywhere: python3 fuzz/seeds.py (the files are committed; run it
again only after changing the seeds). The seeds are added beside what long
fuzzing runs grew there (scripts/fuzz --long); after a change to the order in
which a target reads its input, that grown corpus means nothing any more:
empty the target's folder first.
"""

import hashlib
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


class Builder:
    """The bytes a FuzzedDataProvider reads as the given calls, in order."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order the provider takes them

    def integral(self, lo, hi, value, bits=None):
        """ConsumeIntegralInRange(lo, hi) == value; bits: the type's width."""
        span = hi - lo
        width = bits or 64
        count = 0
        while count * 8 < width and (span >> (count * 8)) > 0:
            count += 1
        offset = value - lo
        assert 0 <= offset <= span
        # The first byte taken is the most significant one.
        for i in reversed(range(count)):
            self.back.append((offset >> (8 * i)) & 0xFF)
        return self

    def boolean(self, value):
        self.back.append(1 if value else 0)
        return self

    def uint64(self, value):
        return self.integral(0, 2**64 - 1, value, 64)

    def int32(self, value):
        return self.integral(-(2**31), 2**31 - 1, value, 32)

    def uint8(self, value):
        return self.integral(0, 255, value, 8)

    def string(self, text):
        """ConsumeRandomLengthString: "\\" doubled, "\\" + other byte ends it."""
        data = text.encode() if isinstance(text, str) else bytes(text)
        self.front += data.replace(b"\\", b"\\\\") + b"\\;"
        return self

    def rest(self, text):
        """ConsumeRemainingBytesAsString: whatever is left of the front."""
        self.front += text.encode() if isinstance(text, str) else bytes(text)
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def double_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def write(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for data in seeds:
        if isinstance(data, str):
            data = data.encode()
        (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def angle_text():
    return [
        "35 39 31.04", "139 44 43.6", "35.71006 N", "139.810697 E", "35.71006n", "S35.5", "35.5s", "-35.5",
        "35.5-", "+35.5", "W139 44 43.6", "35 39 31.04 S", "S 35 39 31.04", "35\u00b039\u203231.04\u2033N",
        "35\u5ea639\u520631.04\u79d2", "35:39:31.04", "35/39/31.04", "35 39.5", "0 30", "35 39 31 04", "35,5",
        "1e2", "1E2 30", "35 -39 31", "35-39-31", "35 S 39", "S 35 N", "N 35 S", "S-35", ".5", "", "   ", "S",
        "abc", "35..5", "1.2.3 4", "12.5", " 12.5 ", "+3", "-2.5e3", "5.", "1,5", "12 5", "1E400", "1e-400",
        "1.7976931348623157e308", "4.9406564584124654e-324", "\t35.5\r\n", "35\x0039", "\xef\xbc\x93\xef\xbc\x95",
    ]


# FormatAngle: how angle_format_fuzz.cpp reads its input.
def angle_case(value=None, dms=None, decimals=4, fmt=0, signs=1):
    b = Builder()
    if dms is None:
        b.integral(0, 3, 0).uint64(double_bits(value))
    else:
        d, m, s10000, steps = dms
        b.integral(0, 3, 2).integral(-1000, 1000, d).integral(0, 60, m).integral(0, 600000, s10000)
        b.integral(-8, 8, steps)
    if isinstance(decimals, tuple):  # any int
        b.boolean(False).int32(decimals[0])
    else:
        b.boolean(True).integral(0, 7, decimals)
    b.uint8(fmt)
    if isinstance(signs, int):
        b.boolean(True).integral(0, 5, signs)
    else:
        b.boolean(False).string(signs)
    return b.bytes()


def angle_format():
    nan = float("nan")
    seeds = []
    for fmt in (0, 1, 2):
        seeds += [
            angle_case(35.658622222222222, fmt=fmt),
            angle_case(-139.74544444444444, fmt=fmt, signs=2),
            angle_case(-35.658622222222222, decimals=5, fmt=fmt, signs=1),
            angle_case(0.0, fmt=fmt),
            angle_case(-0.0, fmt=fmt),
            angle_case(35.999999995, fmt=fmt),
            angle_case(359.99999999999, fmt=fmt),
            angle_case(-1e-12, fmt=fmt),
            angle_case(nan, fmt=fmt),
            angle_case(dms=(35, 59, 599999, 3), decimals=4, fmt=fmt),
            angle_case(dms=(-999, 59, 599999, -2), decimals=7, fmt=fmt),
        ]
    seeds += [
        angle_case(float("inf"), fmt=0),
        angle_case(2147483647.5, decimals=1, fmt=1),
        angle_case(5e-324, decimals=(100,), fmt=2),
        angle_case(1.0, decimals=(-1,), fmt=0),
        angle_case(1.0, fmt=3),
        angle_case(-5.5, fmt=1, signs=3),
        angle_case(-5.5, fmt=0, signs="\xff"),
    ]
    return seeds


# FormatNumber and FormatLength: how number_format_fuzz.cpp reads its input.
def number_case(value, decimals, unit=2, tie=None):
    b = Builder()
    if tie is None:
        b.integral(0, 2, 0).uint64(double_bits(value))
    else:
        numerator, power, half = tie
        b.integral(0, 2, 1).integral(-100000000000, 100000000000, numerator).integral(0, 12, power)
        b.boolean(half)
    if decimals < 0:
        b.integral(0, 3, 3).integral(-(2**31), -1, decimals, 32)
    elif decimals <= 8:
        b.integral(0, 3, 0).integral(0, 8, decimals)
    else:
        b.integral(0, 3, 2).integral(0, 2000, decimals)
    b.integral(-2, 6, unit)
    return b.bytes()


def number_format():
    return [
        number_case(12345.67891, 4),
        number_case(-1234.5, 4),
        number_case(-123.4, 4, unit=0),
        number_case(0.5, 3),
        number_case(0.0625, 3),
        number_case(-0.00001, 4),
        number_case(1234567, 0),
        number_case(123456789012.345, 3),
        number_case(float("nan"), 4),
        number_case(float("-inf"), 4),
        number_case(1e300, 4, unit=-2),
        number_case(-1.7976931348623157e308, 0),
        number_case(5e-324, 1074),
        number_case(1234.5678, 4, unit=5),
        number_case(1, -1),
        number_case(0, 0, tie=(21424550, 6, True)),
        number_case(0, 0, tie=(-25, 1, False)),
    ]


# The INI file: how ini_file_fuzz.cpp reads its input.
READ, WRITE, DELETE, WRITE_INT, CREATE = range(5)
INI_NAMES = 31  # entries of kNames
INI_VALUES = 21  # entries of kValues


def ini_case(kind, body, steps, drop_last_byte=False):
    """steps: (operation, section, key, value); names and values are strings
    (taken as they are), or ints that pick from the target's lists."""
    b = Builder()
    b.integral(0, 4, kind)
    b.string(body)
    if kind >= 3:
        b.boolean(drop_last_byte)
    for op, section, key, value in steps:
        for name in (section, key):
            if isinstance(name, int):
                b.integral(0, 2, 1).integral(0, INI_NAMES - 1, name)
            else:
                b.integral(0, 2, 2).string(name)
        b.integral(0, 4, op)
        if op == WRITE:
            if isinstance(value, int):
                b.integral(0, 3, 0).integral(0, INI_VALUES - 1, value)
            else:
                b.integral(0, 3, 2).string(value)
        elif op == WRITE_INT:
            b.int32(value)
    return b.bytes()


SETTINGS_FILE = (
    "; written by hand\r\n[Settings]\r\nUnit=meter\r\nDeg=dd mm ss.ssss\r\n\r\n[Font]\r\nName = \"MS Gothic\" \r\n"
    "Size=0x0A\r\n"
)


def ini_file():
    return [
        ini_case(0, "", [(WRITE, "Settings", "Unit", "meter"), (READ, "settings", "UNIT", None)]),
        ini_case(1, SETTINGS_FILE, [(WRITE, "Font", "Name", "Noto Sans CJK JP"), (DELETE, "Settings", "Deg", None)]),
        ini_case(2, SETTINGS_FILE, [(WRITE, "Form", "Top", "-20"), (WRITE_INT, "Form", "Left", -2147483648)]),
        ini_case(3, SETTINGS_FILE, [(WRITE, "Settings", "Unit", "\u65e5\u672c"), (READ, "Font", "Size", None)]),
        ini_case(4, SETTINGS_FILE, [(WRITE, "New", "Key", "v"), (DELETE, "Font", "Size", None)], drop_last_byte=True),
        ini_case(1, "[a]\nk=1\n[A]\nk=2\n[b]\r\nk=3", [(WRITE, "b", "k", "4"), (WRITE, "a", "j", " x ")]),
        ini_case(1, "key=before any section\n[s]\n;k=comment\n k = v \n[s]\nk=dup",
                 [(WRITE, "s", "k", "w"), (DELETE, "s", "k", None), (READ, "s", "k", None)]),
        ini_case(1, "[s]\nk=caf\xe9", [(WRITE, "s", "n", "1"), (READ, "s", "k", None)]),
        ini_case(0, "", [(CREATE, "a", "b", None), (WRITE, "s", "k", "\u00e9\U0001f600")]),
        ini_case(1, "[x]\nk=1\n", [(WRITE, 11, 12, 13), (WRITE, "s", " [x]", "v"), (READ, "x", "k", None)]),
    ]


# The CSV reader: how csv_reader_fuzz.cpp reads its input.
BUFFER_SIZES = [1, 2, 3, 4, 5, 7, 16, 64, 1 << 16]


def csv_raw(text, buffer_size=1 << 16, pieces=()):
    b = Builder()
    b.integral(0, len(BUFFER_SIZES) - 1, BUFFER_SIZES.index(buffer_size))
    b.integral(0, 16, len(pieces))
    for p in pieces:
        b.integral(1, 8, p)
    b.boolean(True)
    b.rest(text)
    return b.bytes()


def csv_records(records, crlf=False, bom=False, buffer_size=1 << 16, pieces=()):
    b = Builder()
    b.integral(0, len(BUFFER_SIZES) - 1, BUFFER_SIZES.index(buffer_size))
    b.integral(0, 16, len(pieces))
    for p in pieces:
        b.integral(1, 8, p)
    b.boolean(False).boolean(crlf).boolean(bom)
    for fields in records:
        b.integral(1, 8, len(fields))
        for f in fields:
            b.string(f)
    return b.bytes()


def csv_reader():
    example = (
        "lat1,lon1,h1,lat2,lon2,h2\n35 39 31.04,139 44 43.6,10,35.71006 N,139.810697 E,20\n"
        "# comment\n\n   \n\"35\u00b039'31.04\"\"N\",139.7,0,35.7,139.8,0\r\n"
    )
    return [
        csv_raw(example),
        csv_raw("\ufeff" + example, buffer_size=2, pieces=(1, 1, 1, 2)),
        csv_raw("a,\"b,\nc\",d\r\ne,f", buffer_size=3, pieces=(2, 5)),
        csv_raw("1,2,3,4,5,6,7,8\n1\n,,\n \"x\",\"y\"z,\"\"\"\"\r\r\n\r", buffer_size=1),
        csv_raw("\"unterminated,\n\n", buffer_size=4),
        csv_raw("#only a comment"),
        csv_records([["35.5", "139", "0", "35.6", "139.1", "0"], ["a\nb", "\"", ",", "", " #", "\r"]], crlf=True),
        csv_records([["x"], ["1", "2", "3", "4", "5", "6", "7"]], bom=True, buffer_size=5, pieces=(3, 1, 4)),
    ]


# The whole calculation: how calculation_fuzz.cpp reads its input.
ANGLE_FORMATS = ["dd mm ss.ssss", "dd.dddddddd", "ddmm.mmmmmm"]
LENGTH_UNITS = ["millimeter", "centimeter", "meter", "kilometer", "feet", "mile", "nautical mile"]


def calc_case(texts, deg="dd mm ss.ssss", unit="meter", japanese=False, summary_japanese=False):
    """texts: the six station texts; deg and unit: a list entry (upper-cased
    when given so) or any other text, typed into the list."""
    b = Builder()
    for t in texts:
        b.string(t)
    for text, entries in ((deg, ANGLE_FORMATS), (unit, LENGTH_UNITS)):
        if text.lower() in entries:
            b.integral(0, len(entries), entries.index(text.lower())).boolean(text != text.lower())
        else:
            b.integral(0, len(entries), len(entries)).string(text)
    b.boolean(japanese).boolean(summary_japanese)
    return b.bytes()


def calculation():
    return [
        calc_case(["35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"]),
        calc_case(["35.5", "139.5", "12.3", "36.5", "140.5", "45.6"], deg="dd.dddddddd", unit="kilometer",
                  japanese=True, summary_japanese=True),
        calc_case(["0", "0", "0", "0", "179.5", "0"], deg="ddmm.mmmmmm"),
        calc_case(["30", "0", "0", "-30", "180", "0"], unit="nautical mile"),
        calc_case(["abc", "139", "0", "35", "139", "0"], unit="FEET"),
        calc_case(["35", "139", "0", "35", "139", "0"], unit="millimeter"),
        calc_case(["35", "139", "0", "35.00001", "139", "1"], unit="centimeter", japanese=True),
        calc_case(["90", "0", "0", "-90", "0", "0"]),
        calc_case(["35.5", "139.5", "2e305", "36.5", "140.5", "0"], unit="mile"),
        calc_case(["35\u5ea639\u520631.04\u79d2", "W139 44 43.6", "-2.5e3", "S35.5", "139.810697E", "abc"],
                  deg="DD MM SS.SSSS", unit="furlong"),
        calc_case(["1e400", "-1e-400", "", " ", "35,5", "1.7976931348623157e308"], deg="", unit="METER"),
    ]


def main():
    write("fuzz_angle_text", angle_text())
    write("fuzz_angle_format", angle_format())
    write("fuzz_number_format", number_format())
    write("fuzz_ini_file", ini_file())
    write("fuzz_csv_reader", csv_reader())
    write("fuzz_calculation", calculation())


if __name__ == "__main__":
    main()
