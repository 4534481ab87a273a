#!/usr/bin/env python3
"""A misbehaving SFTP server for the client's fault tests, run by sshd as the
"sftp" subsystem. The case to play is the first word of the file named on the
command line:

  version4      answers SSH_FXP_INIT with version 4
  length4       answers the first request with a packet whose length is 4
  length262145  ... whose length field is 262145
  unknownid     answers the first request under a request id never used
  shortread     serves /short (100000 bytes, byte i = i*7 mod 251) in data
                replies of at most 1000 bytes
  longread      serves /short (as above) in whole replies, but answers the
                read at offset 32768 with 100 bytes more than it asked for
  emptyread     serves /short (as above), answering the first read at each
                offset past 0 with a data reply without bytes (the protocol
                lets a server send fewer bytes than asked), the next whole
  nodata        serves /short (as above), but answers every read at offset
                32768 with a data reply without bytes
  names_X       lists /tree as ".", "..", "ok" and one unsafe name X:
                dotdot (".." as a file), slash ("a/b"), empty (""), nul ("a\\0b")
  exitmid       opens a file of 1000000 bytes and exits with status 3 at the
                second read
"""
import struct
import sys

rd = sys.stdin.buffer
wr = sys.stdout.buffer


def read_exact(n):
    data = b""
    while len(data) < n:
        chunk = rd.read(n - len(data))
        if not chunk:
            sys.exit(0)
        data += chunk
    return data


def read_packet():
    (length,) = struct.unpack(">I", read_exact(4))
    body = read_exact(length)
    return body[0], body[1:]


def send(body, length=None):
    wr.write(struct.pack(">I", len(body) if length is None else length) + body)
    wr.flush()


def s(b):
    return struct.pack(">I", len(b)) + b


def status(rid, code, msg=b""):
    send(bytes([101]) + struct.pack(">II", rid, code) + s(msg) + s(b"en"))


SHORT = bytes((i * 7) % 251 for i in range(100000))


def main():
    case = open(sys.argv[1], "rb").read().split()[0].decode()
    ptype, _ = read_packet()
    assert ptype == 1
    send(bytes([2]) + struct.pack(">I", 4 if case == "version4" else 3))
    reads = 0
    answered = set()
    while True:
        ptype, payload = read_packet()
        (rid,) = struct.unpack(">I", payload[:4])
        rest = payload[4:]
        if case == "length4":
            send(bytes([101]) + b"\0\0\0", length=4)
            continue
        if case == "length262145":
            send(bytes([103]) + struct.pack(">I", rid), length=262145)
            continue
        if case == "unknownid":
            status(rid + 1000, 0)
            continue
        if ptype in (3, 11):  # open, opendir
            send(bytes([102]) + struct.pack(">I", rid) + s(b"H"))
        elif ptype in (8, 17):  # fstat, stat: a regular file
            size = 1000000 if case == "exitmid" else len(SHORT)
            send(bytes([105]) + struct.pack(">IIQI", rid, 1 | 4, size, 0o100644))
        elif ptype == 5:  # read
            (hl,) = struct.unpack(">I", rest[:4])
            offset, length = struct.unpack(">QI", rest[4 + hl:4 + hl + 12])
            reads += 1
            if case == "exitmid":
                if reads >= 2:
                    sys.exit(3)
                send(bytes([103]) + struct.pack(">I", rid) + s(b"x" * length))
                continue
            if offset >= len(SHORT):
                status(rid, 1)
            elif case == "emptyread" or case == "nodata":
                empty = offset == 32768 if case == "nodata" else offset > 0 and offset not in answered
                answered.add(offset)
                n = 0 if empty else min(length, len(SHORT) - offset)
                send(bytes([103]) + struct.pack(">I", rid) + s(SHORT[offset:offset + n]))
            elif case == "longread":
                n = min(length, len(SHORT) - offset) + (100 if offset == 32768 else 0)
                send(bytes([103]) + struct.pack(">I", rid) + s(SHORT[offset:offset + n]))
            else:
                n = min(1000, length, len(SHORT) - offset)
                send(bytes([103]) + struct.pack(">I", rid) + s(SHORT[offset:offset + n]))
        elif ptype == 12:  # readdir
            if reads:
                status(rid, 1)
                continue
            reads += 1
            bad = {"names_dotdot": b"..", "names_slash": b"a/b", "names_empty": b"",
                   "names_nul": b"a\0b"}[case]
            dir_attrs = struct.pack(">II", 4, 0o40755)
            file_attrs = struct.pack(">II", 4, 0o100644)
            entries = [(b".", dir_attrs), (b"..", dir_attrs), (b"ok", file_attrs), (bad, file_attrs)]
            body = bytes([104]) + struct.pack(">II", rid, len(entries))
            for name, attrs in entries:
                body += s(name) + s(name) + attrs
            send(body)
        else:  # close and everything else
            status(rid, 0)


main()
