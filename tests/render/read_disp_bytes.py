#!/usr/bin/python3
"""Reads a drawable's display bytes from the byte layout alone (big-endian
QDataStream) and prints the fields as JSON, for the drawable tests."""
import json
import struct
import sys

data = open(sys.argv[1], 'rb').read()
pos = 0


def take(fmt):
    global pos
    values = struct.unpack_from('>' + fmt, data, pos)
    pos += struct.calcsize('>' + fmt)
    return values if len(values) > 1 else values[0]


def color():
    spec, a, r, g, b, _pad = take('bHHHHH')
    assert spec == 1, 'an RGB colour'
    return [r >> 8, g >> 8, b >> 8, a >> 8]


def byte_array():
    n = take('I')
    if n == 0xFFFFFFFF:
        return b''
    global pos
    value = data[pos:pos + n]
    pos += n
    return value


out = {}
out['revision'] = take('q')
out['visible'], out['forceInvisible'], out['nodeVisible'], out['displayOnNodes'] = map(bool, take('????'))
out['displayType'] = take('q')
flags = take('??????')
out['flags'] = list(flags)
out['contourCount'] = take('q')
out['geometricColor'], out['thresholdEnabled'] = map(bool, take('??'))
out['thresholdRange'] = list(take('dd'))
out['shadeColor'] = color()
out['lineThickness'] = take('d')
out['wireframeColor'] = color()
out['alpha'] = take('d')
out['vectorPlane'], out['vectorSkip'] = take('qq')
out['vectorHeadScale'], out['vectorBodyScale'] = take('dd')
out['colormapName'] = take('q')
out['colormapRange'] = list(take('dd'))
out['bindToLocal'] = bool(take('?'))
out['annotationLength'] = len(byte_array())
out['scalar'] = byte_array().hex()
out['vector'] = byte_array().hex()
out['threshold'] = byte_array().hex()
out['timeCode'] = take('d')
out['min'] = list(take('dddd'))
out['max'] = list(take('dddd'))
out['trailing'] = len(data) - pos
print(json.dumps(out))
