#!/usr/bin/env python3
"""Assembles the Windows icon assets/icons/veltora.ico from the program's icon
pictures assets/icons/veltora-{16,32,48,64,128,256}.png (drawn by
tools/make-assets.sh).

The 256 px picture goes in as it is, PNG-compressed, as Windows Vista and later
read it. The smaller ones go in as 32-bit bitmaps with an alpha channel and an
AND mask, the form every reader of icons knows (the shell's small icons,
older extractors, Wine), so they are decoded here: Python's standard library
alone, zlib for the inflation.

    tools/make-ico.py            writes assets/icons/veltora.ico
    tools/make-ico.py -o FILE    writes FILE instead

The output depends only on the pictures: run it again after make-assets.sh and
commit the .ico with them.
"""
import argparse
import pathlib
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
PNG_FROM = 256  # sizes from this one up are stored PNG-compressed
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class IconError(Exception):
    pass


def png_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise IconError("not a PNG file")
    pos = len(PNG_SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise IconError("truncated chunk")
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise IconError(f"bad CRC in chunk {kind.decode('latin-1')}")
        yield kind, body
        pos += 12 + length
        if kind == b"IEND":
            return
    raise IconError("no IEND chunk")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """Returns (width, height, rows), each row a bytearray of RGBA pixels.
    Reads 8-bit truecolour with or without alpha, not interlaced: what the
    picture tool writes."""
    header = None
    idat = bytearray()
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None:
        raise IconError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise IconError(f"unsupported PNG form (depth {depth}, colour type {colour}, "
                        f"interlace {interlace}); expected 8-bit RGB or RGBA, not interlaced")
    bpp = 4 if colour == 6 else 3
    stride = width * bpp
    raw = zlib.decompress(bytes(idat))
    if len(raw) != height * (stride + 1):
        raise IconError("image data has the wrong length")
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                upper_left = previous[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + paeth(left, previous[i], upper_left)) & 0xFF
        elif kind != 0:
            raise IconError(f"unknown row filter {kind}")
        previous = line
        if bpp == 3:
            rgba = bytearray(width * 4)
            for x in range(width):
                rgba[4 * x:4 * x + 3] = line[3 * x:3 * x + 3]
                rgba[4 * x + 3] = 255
            line = rgba
        rows.append(line)
    return width, height, rows


def bitmap_entry(width, height, rows):
    """A 32-bit icon bitmap: BITMAPINFOHEADER (height doubled for the mask),
    BGRA pixels bottom-up, then the 1-bit AND mask bottom-up, rows padded to
    four bytes. The mask marks as transparent what is less than half opaque."""
    mask_stride = ((width + 31) // 32) * 4
    pixels = bytearray()
    mask = bytearray()
    for line in reversed(rows):
        mask_row = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = line[4 * x:4 * x + 4]
            pixels += bytes((b, g, r, a))
            if a < 128:
                mask_row[x // 8] |= 0x80 >> (x % 8)
        mask += mask_row
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def build_ico(pictures):
    """pictures: a list of (size, PNG bytes), ascending. Returns the .ico."""
    images = []
    for size, png in pictures:
        width, height, rows = decode_png(png)
        if (width, height) != (size, size):
            raise IconError(f"the {size} px picture is {width}×{height}")
        images.append(png if size >= PNG_FROM else bitmap_entry(width, height, rows))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (size, _), image in zip(pictures, images):
        dim = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    icons = root / "assets" / "icons"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", type=pathlib.Path, default=icons / "veltora.ico")
    args = parser.parse_args()
    pictures = []
    for size in SIZES:
        path = icons / f"veltora-{size}.png"
        try:
            pictures.append((size, path.read_bytes()))
        except OSError as error:
            sys.exit(f"make-ico.py: {error}")
    try:
        ico = build_ico(pictures)
    except IconError as error:
        sys.exit(f"make-ico.py: {error}")
    args.output.write_bytes(ico)
    print(f"{args.output}: {len(pictures)} images, {len(ico)} bytes")


if __name__ == "__main__":
    main()
