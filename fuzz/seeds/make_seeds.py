#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets that no test fixture gives: a program
per block kind and one of full sheets, Config.txt files, a small library using every
line kind, report descriptors, scripts of a brick's answers for the protocol
target (see protocol_fuzz.cpp for how it reads them), example lists and scripts of
the calls under the hidraw layer."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS = b"Derecho%Izquierdo% 150%0%1000%0%400%800%31%"


def put(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


# Programs: records of 92 bytes, as the program file writes them.
def rec(t, st, v=10, a1=0, a2=0, result=0, text=b"", payload=b""):
    return (struct.pack("<BBBhhB", t, st, v, a1, a2, result) + text.ljust(10, b" ")[:10]
            + bytes(10) + payload.ljust(64, b" ")[:64])


def kinds():
    k = []
    def add(t, s, vs):
        k.extend((t, s, v) for v in vs)
    for s in (10, 11, 17):
        add(10, s, (10, 11, 12))
    for s in range(12, 16):
        add(10, s, (13, 14))
    add(10, 16, (10,))
    add(11, 10, (10, 12, 13)); add(11, 11, (10, 11, 12, 13)); add(11, 12, (10, 11, 14, 16, 17))
    add(11, 13, (10, 15))
    add(12, 10, (10, 11)); add(12, 11, (10,)); add(12, 12, (10, 12)); add(12, 13, (10, 13)); add(12, 14, (12,))
    for s in (10, 11, 17, 18):
        add(13, s, (10, 11))
    for s in range(12, 17):
        add(13, s, (12, 13))
    for s in range(10, 15):
        add(14, s, (11, 12))
    add(14, 15, (11, 12, 13))
    for t in (15, 16):
        for s in range(10, 16):
            add(t, s, (10, 11))
        for s in range(16, 21):
            add(t, s, (10,))
    add(15, 21, (11,))
    add(17, 10, (10, 11))
    for s in range(11, 16):
        add(17, s, (10,))
    add(17, 16, (10, 11, 12, 13, 14))
    return k


def block(t, s, v):
    text = b"AB" if t == 10 else b"A-C" if t == 11 else b"Fin"
    payload = bytes([1, 12, 10, 10, 20, 11, 10, 5, 12]) if (t, s) == (10, 16) else bytes(i * 40 for i in range(6))
    return rec(t, s, v, 1, 129 if (t, s) == (11, 13) else 2, 1, text, payload)


def start(v=10):
    return rec(17, 10, v, text=b"Inicio", payload=SETTINGS)


END = rec(17, 16, 10)
for t, s, v in kinds():
    if (t, s) == (17, 10):
        records = [start(v), END]
    elif (t, s) in ((17, 13), (17, 15)):
        records = [start(), rec(17, 14, 10, text=b"Sub"), END, rec(17, 13, 10, text=b"Sub"), rec(17, 15, 10)]
    else:
        records = [start(), block(t, s, v), END]
    put("programs", "kind_%d_%d_%d.gtf" % (t, s, v), b"".join(records))
wait = rec(13, 10, 10, 1)
put("programs", "full_sheets.gtf", b"".join([start()] + [wait] * 601 + [rec(17, 13, text=b"Sub")] + [wait] * 129))

# Config.txt: the defaults, short and damaged ones.
put("config", "defaults.txt", b"1\r\n1\r\n1\r\n0\r\n0\r\n0\r\nClib_K3Q5_USB0.LIB\r\n\r\n")
put("config", "lf_only.txt", b"1\n3\n0\n1\n1\n3\n/otra/libreria.LIB\n")
put("config", "short.txt", b"1\r\n2\r\n")
put("config", "zero.txt", b"0\r\n")
put("config", "numbers.txt", b"1\r\n9\r\n1\r\n1\r\n1\r\n-32768.5\r\nx\rresto\r\n")

# A small library with every kind of line; its control code is the one libtool's
# control-code prints for it.
LIB = (b"; semilla\r\nBRICKMODEL K3Q5\r\nBRICKMEM 256\r\nSETVERSION MV-K3.2\r\nLIBVERSION 2.0\r\n"
       b"ZEMOBYTECODE %s\r\nMACTION 1 AVANZAR\r\nMTIME 1 SEGUNDOS\r\nBEGINSET\r\n"
       b"SET NOP $00 ARGVOID\r\nSET JMP $02 ARGADDR\r\nSET SETV !F012 ARGTWOVARCST\r\nSET MOTOR $0C ARGMTIME\r\n"
       b"FIXHEAD\r\n{\r\n   ORG 0\r\n}\r\nDEFAULT\r\n{\r\nFSIZE 1\r\n   NOP\r\n}\r\n"
       b"MOD 10 10 *\r\n{\r\nFSIZE 2\r\n NEW_AUTOLABEL 1\r\n_AUTOLABEL: 1\r\n   JMP _AUTOLABEL1\r\n}\r\n"
       b"MOD 14 10 11\r\n{\r\nFSIZE 3\r\n_?A 5\r\n   SETV _VAR1,_CST1+?A\r\n}\r\n"
       b"HLP 10 10 10\r\nAvanzar|Los dos motores adelante.\xa1\r\nEND\r\n")
put("library", "small.LIB", LIB % b"C96BA944BE1C6B61")

# Report descriptors.
put("descriptor", "vendor64.bin", bytes([0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x01, 0x29, 0x40, 0x15, 0x00,
                                         0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x81, 0x00, 0x19, 0x01, 0x29, 0x40,
                                         0x91, 0x00, 0xC0]))
put("descriptor", "numbered.bin", bytes([0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x85, 0x02, 0x95, 0x20, 0x81,
                                         0x02, 0x85, 0x03, 0x95, 0x10, 0x91, 0x02]))
put("descriptor", "push_pop.bin", bytes([0x75, 0x08, 0x95, 0x04, 0xA4, 0x95, 0x10, 0x81, 0x02, 0xB4, 0x91, 0x02]))
put("descriptor", "wide.bin", bytes([0x77, 0x00, 0x00, 0x00, 0x80, 0x97, 0x00, 0x00, 0x00, 0x80, 0x81, 0x02, 0xFE,
                                     0x02, 0x10, 0xAA, 0xBB, 0x91, 0x02]))

# Protocol scripts: clock (4 bytes), automatic connection flag, then steps. A step is
# a command byte and what it reads: enumerate gives a count and per device 1 (the
# brick) or 0 and two ids; open gives a way (0: 65-byte reports, 1: a descriptor of
# the next byte's length, 2: two lengths, 0xFF: cannot open); a write gives 0 (sent)
# or 0xFF (gone); a read 0xFE (time-out), 0xFF (gone) or a length and the reply.
def reply(*b):
    return bytes([len(b)] + list(b))


SENT = b"\x00"
OK = SENT + reply(0)
connect = b"\x00" + b"\x01\x01" + b"\x00" + SENT + reply(0x21)
put("protocol", "connect_download_run.bin",
    bytes(4) + b"\x00" + connect + b"\x02\x05\x00" + OK + OK + b"\x03" + OK + b"\x04" + OK)
put("protocol", "console.bin",
    b"\xff\xff\xff\xf0" + b"\x01" + connect + b"\x06\x05" + OK + b"\x07\x48" + OK + b"\x08\x03" + OK
    + b"\x09" + SENT + reply(0x20, 0, 0x80) + b"\x0a" + SENT + reply(0x20) + b"\x0b\xb8\x01\x10\xf4\x01" + SENT
    + b"\x05" + OK)
with open(os.path.join(HERE, "descriptor", "vendor64.bin"), "rb") as f:
    vendor64 = f.read()
put("protocol", "descriptor_timeout_lost.bin",
    bytes(4) + b"\x00"
    + b"\x01" + b"\x02" + b"\x00\x12\x34\x56\x78" + b"\x01" + b"\x01" + bytes([len(vendor64)]) + vendor64 + SENT + b"\xfe"
    + b"\x00" + b"\x01\x01" + b"\x02\x41\x00\x09\x00" + SENT + reply(0x16) + b"\x09" + SENT + b"\xff")

# Factory bench scripts: the same clock, flag and answers as a protocol script, read in
# the order the bench asks (a key byte below E0 is Enter). A brick that connects and
# answers every command with an empty reply passes up to the light check.
put("factory", "answers_empty.bin", bytes(4) + b"\x00" + connect + bytes(400))

# Example lists: a stop at an unknown list, names that leave the program folder, a
# kit list with one entry more than its menu, a truncated last entry, a caption ended
# by a line feed alone.
put("examples", "stop_unknown_list.txt", b"0 gorvax_uno.gtf%gorvax_uno.txt%Uno\r\n; otro.gtf%otro.txt%Otro\r\n")
put("examples", "unsafe_names.txt",
    b"9 ../fuera.gtf%/etc/passwd%Fuera\r\n9 carpeta\\ej.gtf%C:ayuda.txt%Otra\r\n: lista10.gtf%VOID%Diez\r\n%")
put("examples", "too_many.txt", b"".join(b"0 ejemplo%d.gtf%%ayuda%d.txt%%Ejemplo %d\r\n" % (i, i, i) for i in range(9)))
put("examples", "truncated.txt", b"1 medio.gtf%ayu")
put("examples", "lf_caption.txt", b"2 curvas.gtf%curvas.txt%linea\nsigue\r\n3 x.gtf%void%\r\n")

# hidraw scripts, round by round: flags (1 hidapi opens the node, 2 a sysfs copy,
# 4 the node opens for its ioctls, 8 and 16 those fail, 32 the node tells a size of the
# next 4 bytes), the descriptor's length (2 bytes) and bytes, then a byte for each init
# hidapi is asked for until one succeeds, then the operations: a count, and per
# operation a buffer length and a kind (0 write: the report and how it goes, 0 sent,
# 1 gone, 2 the next 2 bytes; 1 read: the time-out in 2 bytes and 0xFE nothing came,
# 0xFF gone, or a length and the bytes).
with open(os.path.join(HERE, "descriptor", "numbered.bin"), "rb") as f:
    numbered = f.read()


def hround(flags, desc, told=None):
    b = bytes([flags]) + struct.pack("<H", len(desc)) + desc
    return b + (struct.pack("<i", told) if told is not None else b"")


def hwrite(report, how=0):
    return bytes([len(report), 0]) + report + bytes([how])


def hread(length, answer, timeout=100):
    return bytes([length, 1]) + struct.pack("<H", timeout) + (answer if isinstance(answer, bytes) else bytes([answer]))


put("hidraw", "sysfs_vendor64.bin",
    hround(1 | 2, vendor64) + b"\x01" + b"\x03" + hwrite(bytes(range(65)))
    + hread(65, bytes([64]) + bytes(range(1, 65))) + hread(65, 0xFE))
put("hidraw", "node_numbered.bin",
    hround(1 | 4, numbered) + b"\x01" + b"\x02" + hwrite(b"\x03" + bytes(16), 2) + b"\x10\x00"
    + hread(33, bytes([33, 2]) + bytes(range(32)), 50))
put("hidraw", "init_late_size_long.bin",
    hround(1 | 4 | 32, vendor64, 100) + b"\x00\x01" + b"\x01" + hread(65, 0xFF, 0)
    + hround(0, b"") + hround(1 | 4 | 32, vendor64, 4096) + b"\x01" + hwrite(bytes(65), 1))
