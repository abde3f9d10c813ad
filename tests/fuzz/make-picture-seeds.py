#!/usr/bin/env python3
"""Makes the desktop pictures that the decoder's tests read and the desktop_picture fuzzer
starts from: one picture of four flat colours in each form a user may hand in, and broken or
hostile ones. Usage: make-picture-seeds.py [FOLDER] (default: corpus/desktop_picture beside this
file). Needs ImageMagick's convert."""
import os
import struct
import subprocess
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus", "desktop_picture")


def path(name):
    return os.path.join(out, name)


def convert(*arguments):
    subprocess.run(["convert", *arguments], check=True)


def write(name, data):
    with open(path(name), "wb") as file:
        file.write(data)


def read(name):
    with open(path(name), "rb") as file:
        return file.read()


# Four 8x8 blocks, so that a JPEG's blocks each hold one colour and decode nearly exactly.
convert("-size", "8x8", "xc:#c03020", "xc:#20a040", "+append",
        "(", "-size", "8x8", "xc:#3050c0", "xc:#e8e8e8", "+append", ")", "-append",
        "-strip", "PNG24:" + path("picture.png"))
reference = path("picture.png")
# Without gamma chunks, as editors write most 16-bit pictures.
convert(reference, "-strip", "-depth", "16", "PNG48:" + path("picture-16-bit.png"))
convert(reference, "-strip", "-interlace", "PNG", "PNG24:" + path("picture-interlaced.png"))
jpeg = ["-quality", "100", "-sampling-factor", "1x1"]
convert(reference, *jpeg, path("picture.jpg"))
convert(reference, *jpeg, "-interlace", "JPEG", path("picture-progressive.jpg"))
convert(reference, *jpeg, "-colorspace", "CMYK", path("picture-cmyk.jpg"))

# Cut off halfway through the pixels: the PNG inside its image data, the JPEG inside its scan.
for name, pixels_start in (("picture.png", b"IDAT"), ("picture.jpg", b"\xff\xda")):
    data = read(name)
    start = data.index(pixels_start) + 8
    stem, extension = os.path.splitext(name)
    write(stem + "-truncated" + extension, data[: start + (len(data) - start) // 2])

# A few hundred bytes that claim a picture of 20000 x 20000 pixels (PNG) or 60000 x 60000 (JPEG).
png = bytearray(read("picture.png"))
header = b"IHDR" + struct.pack(">II", 20000, 20000) + bytes(png[24:29])
png[12:33] = header + struct.pack(">I", zlib.crc32(header))
write("picture-claims-huge.png", bytes(png))

# A text chunk whose length claims two gigabytes, in a file of a hundred bytes (found by the
# fuzzer: libpng set that much memory aside before reading the chunk).
png = read("picture.png")
write("picture-chunk-claims-2-gb.png", png[:33] + struct.pack(">I", 0x7FFFFFFF) + b"tEXtdate" + png[33:])
jpeg_data = bytearray(read("picture.jpg"))
frame = jpeg_data.index(b"\xff\xc0")
jpeg_data[frame + 5 : frame + 9] = struct.pack(">HH", 60000, 60000)
write("picture-claims-huge.jpg", bytes(jpeg_data))


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def entropy_coded(bits):
    bits += "1" * (-len(bits) % 8)
    data = bytearray()
    for i in range(0, len(bits), 8):
        data.append(int(bits[i : i + 8], 2))
        if data[-1] == 0xFF:
            data.append(0)  # stuffed
    return bytes(data)


# A baseline JPEG of two blocks whose one component names quantisation table 1, which no
# segment defines. Each block's DC difference is the largest there is (category 15), so the
# coefficient times whatever a decoder finds in the undefined table overflows.
undefined_table = (
    b"\xff\xd8"
    + segment(0xDB, b"\x00" + bytes([1] * 64))
    + segment(0xC0, b"\x08" + struct.pack(">HH", 8, 16) + b"\x01" + b"\x01\x11\x01")
    + segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x0f")  # DC: "0" is category 15
    + segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")  # AC: "0" ends the block
    + segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    + entropy_coded(("0" + "1" * 15 + "0") * 2)
    + b"\xff\xd9"
)
write("jpeg-undefined-quantisation-table.jpg", undefined_table)
