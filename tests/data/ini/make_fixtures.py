#!/usr/bin/env python3
"""Writes the INI fixtures: <case>.ini is a file as found on disk,
<case>.expected.ini the same file after the writes that the test table in
tests/core/platform_ini_file_test.cpp applies to it. The expected bytes are
spelled out here by hand, line by line."""
import pathlib

HERE = pathlib.Path(__file__).parent


def u16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def put(name, data):
    (HERE / name).write_bytes(data)


# UTF-16LE with a mark; Japanese text. Writes: replace Lat1, add Lon1 after
# the last key of Option, add section Extra at the end.
put("utf16le.ini", u16("[Option]\r\nVersion=Ver 2.03\r\nLat1=35 39 31.04\r\n"
                       "[Font]\r\nFont_Name=\uff2d\uff33 \u30b4\u30b7\u30c3\u30af\r\n"))
put("utf16le.expected.ini", u16("[Option]\r\nVersion=Ver 2.03\r\nLat1=\u5317\u7def35\r\nLon1=139\r\n"
                                "[Font]\r\nFont_Name=\uff2d\uff33 \u30b4\u30b7\u30c3\u30af\r\n"
                                "[Extra]\r\nK=\U0001F600\r\n"))

# UTF-16BE with a mark.
put("utf16be.ini", b"\xfe\xff" + "[Option]\r\nLat1=1\r\n".encode("utf-16-be"))
put("utf16be.expected.ini", b"\xfe\xff" + "[Option]\r\nLat1=\u00e9\r\n".encode("utf-16-be"))

# UTF-8 with a mark.
put("utf8bom.ini", b"\xef\xbb\xbf[Option]\r\nLat1=\xc3\xa9\r\n")
put("utf8bom.expected.ini", b"\xef\xbb\xbf[Option]\r\nLat1=\xc3\xbc\r\nLon1=\xe6\x9d\xb1\r\n")

# No mark, LF line ends, one Latin-1 line and a comment. Untouched lines
# keep their bytes and LF; rewritten lines are UTF-8 with CR LF.
put("latin1.ini", b"[Option]\n; comment \xe9\nName=Stra\xdfe\nCity=M\xfcnchen\nLat1=x\n")
put("latin1.expected.ini", b"[Option]\n; comment \xe9\nName=Wei\xc3\x9f\r\nCity=M\xfcnchen\nLat1=y\r\n")

# Odd spacing, letter case, quotes. The text before "=" of a rewritten key
# is kept; a new key goes after the last key, before the blank line.
put("spacing.ini", b"  [ option ]  \r\n  lat1   =   spaced value   \r\nQuoted = \"  keep inner  \"\r\n"
                   b"Half=\"open\r\nEmptyQuotes=\"\"\r\n\r\n[Font]\r\n")
put("spacing.expected.ini", b"  [ option ]  \r\n  lat1   =new\r\nQuoted = \"  keep inner  \"\r\n"
                            b"Half=\"open\r\nEmptyQuotes=\"\"\r\nAdded=1\r\n\r\n[Font]\r\n")

# Duplicate keys and a duplicate section: only the first of each counts.
put("duplicates.ini", b"[Option]\r\nLat1=first\r\nLat1=second\r\n[Font]\r\nX=1\r\n"
                      b"[option]\r\nLat1=third\r\nLon1=other\r\n")
put("duplicates.expected.ini", b"[Option]\r\nLat1=new\r\nLat1=second\r\nLon1=v\r\n[Font]\r\nX=1\r\n"
                               b"[option]\r\nLat1=third\r\nLon1=other\r\n")

# Comments stay where they are; deleting removes exactly the key's line;
# a section without keys gets its new key right after its header.
put("comments.ini", b"; header comment\r\n[Option]\r\n; about lat\r\nLat1=1\r\nAlt1=5\r\n"
                    b"; trailing comment\r\n\r\n[Font]\r\n; no keys yet\r\n")
put("comments.expected.ini", b"; header comment\r\n[Option]\r\n; about lat\r\nAlt1=5\r\nLon1=2\r\n"
                             b"; trailing comment\r\n\r\n[Font]\r\nChar_set=0\r\n; no keys yet\r\n")

# The last line has no line end: one is added before anything appended.
put("noeol.ini", b"[Option]\r\nLat1=1")
put("noeol.expected.ini", b"[Option]\r\nLat1=1\r\nLon1=2\r\n[Font]\r\nChar_set=0\r\n")

# An empty file becomes UTF-8 without a mark.
put("empty.ini", b"")
put("empty.expected.ini", b"[Option]\r\nLat1=x\r\n")

# UTF-16 cut in the middle of a code unit: the dangling byte goes.
put("odd_utf16.ini", u16("[Option]\r\nLat1=1\r\n") + b"A")
put("odd_utf16.expected.ini", u16("[Option]\r\nLat1=1\r\nLon1=2\r\n"))

# An unpaired surrogate in one value; the line is kept as it was when
# another key is written.
put("surrogate.ini", b"\xff\xfe" + "[Option]\r\nBad=a".encode("utf-16-le") + b"\x00\xd8"
    + "b\r\nLat1=1\r\n".encode("utf-16-le"))
put("surrogate.expected.ini", b"\xff\xfe" + "[Option]\r\nBad=a".encode("utf-16-le") + b"\x00\xd8"
    + "b\r\nLat1=2\r\n".encode("utf-16-le"))

# The file a first run leaves: the mark, then the fourteen keys of one save.
put("first_run.expected.ini", u16(
    "[Option]\r\nVersion=Ver 1.00\r\nLat1=35 39 31.04\r\nLon1=139 44 43.6\r\nAlt1=0\r\n"
    "Lat2=35.71006 N\r\nLon2=139.810697 E\r\nAlt2=0\r\nAzFormat=dd mm ss.ssss\r\nLengthUnit=meter\r\n"
    "MainTop=379\r\nMainLeft=-20\r\n"
    "[Font]\r\nChar_set=0\r\nFont_Name=Tahoma\r\nFont_Size=9\r\n"))
