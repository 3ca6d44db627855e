"""The modder's loop with real programs: unpack the demo archive, paint a red
square into a hull picture, save it the ways Pillow and netpbm save TGA
pictures, repack with quelm-cli and unpack the new archive. The painted
pixels must come back red, every other pixel (attribute bit included) and
every other entry as it was. A PNG under the picture's name is refused.

The attribute bit follows the picture's alpha: an RGBA save that paints
over the background and clears part of the tank moves the outline; a save
without alpha keeps the bits of the entry it replaces, or, resized, sets
every bit with a note; a 16-bit save that declares no attribute bit keeps
the old bits; the unedited picture comes back bit for bit. GraphicsMagick,
a reader of TGA alpha, sees an unpacked picture transparent exactly where
the bit is 0.

Usage: pictures_from_paint_programs.py QUELM_CLI QUELM_DEMO
Exits 77 (skipped) when Pillow, netpbm's pamtotga or GraphicsMagick is missing."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
ENTRY = "hull_olive"
SQUARE = (4, 28, 8)  # left, top (counted from the top row), side: on background and track
CLEARED = (24, 24, 6)  # left, top, side: made transparent in the RGBA save, on the hull
RED = 0x7C00  # 5 bits of red
ATTRIBUTE_BIT = 0x8000
BLOCK_HEADER = 484

try:
    from PIL import Image, ImageDraw
except ImportError:
    print("skipped: python3 PIL is missing (apt-get install python3-pil)")
    sys.exit(SKIPPED)
if not all(shutil.which(tool) for tool in ("pamtotga", "tgatoppm", "pnmpaste", "ppmmake")):
    print("skipped: netpbm's pamtotga is missing (apt-get install netpbm)")
    sys.exit(SKIPPED)
if not shutil.which("gm"):
    print("skipped: GraphicsMagick's gm is missing (apt-get install graphicsmagick)")
    sys.exit(SKIPPED)

CLI, DEMO = sys.argv[1:3]


def run(*command):
    result = subprocess.run(command, capture_output=True)
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr.decode(errors='replace')}")
    return result


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def block_words(block):
    """Width, height and pixel words of an image block, bottom row first."""
    width, height = struct.unpack_from("<ii", block, 280)
    return width, height, list(struct.unpack_from(f"<{width * height}H", block, BLOCK_HEADER))


def in_square(index, width, height, square=SQUARE):
    left, top, side = square
    x, row_from_top = index % width, height - 1 - index // width
    return left <= x < left + side and top <= row_from_top < top + side


def corners(square):
    left, top, side = square
    return (left, top, left + side - 1, top + side - 1)


def paint(image):
    ImageDraw.Draw(image).rectangle(corners(SQUARE), fill=(255, 0, 0))
    return image


def painted_word(index, width, height, before):
    """The word expected where the red square was painted without alpha."""
    return RED | (before & ATTRIBUTE_BIT) if in_square(index, width, height) else before


def outline_moved_word(index, width, height, before):
    """The word expected after the RGBA save: the square painted opaque, the
    cleared square transparent, the rest as it was."""
    if in_square(index, width, height):
        return RED | ATTRIBUTE_BIT
    if in_square(index, width, height, CLEARED):
        return before & ~ATTRIBUTE_BIT
    return before


def bits_as_alpha(picture):
    """The picture as RGBA, its alpha from the attribute bits: Pillow reads
    16-bit TGA pictures as opaque RGB."""
    image = Image.open(picture).convert("RGBA")
    width, height, words = block_words(read(os.path.join(os.path.dirname(picture), ENTRY)))
    image.putalpha(Image.frombytes("L", (width, height),
                                   bytes(255 if word & ATTRIBUTE_BIT else 0 for word in words))
                   .transpose(Image.FLIP_TOP_BOTTOM))
    return image


def pillow(mode="RGB", **options):
    def save(picture):
        image = paint(Image.open(picture).convert("RGB"))
        if mode == "P":
            image = image.convert("P", palette=Image.ADAPTIVE)
        elif mode == "RGBA":
            image.putalpha(128)  # the same everywhere: no attribute bits of its own
        image.save(picture, **options)
    return save


def pillow_outline_moved(picture):
    image = bits_as_alpha(picture)
    draw = ImageDraw.Draw(image)
    draw.rectangle(corners(SQUARE), fill=(255, 0, 0, 255))
    cleared = image.crop(corners(CLEARED)[:2] + tuple(c + 1 for c in corners(CLEARED)[2:]))
    cleared.putalpha(0)
    image.paste(cleared, corners(CLEARED)[:2])
    image.save(picture)


def sixteen_bit_without_attribute(picture):
    """Red painted into the words, bit 15 cleared everywhere and the image
    descriptor 0, as ffmpeg saves rgb555le."""
    data = bytearray(read(picture))
    width, height = struct.unpack_from("<HH", data, 12)
    data[17] = 0
    for i in range(width * height):
        (word,) = struct.unpack_from("<H", data, 18 + 2 * i)
        struct.pack_into("<H", data, 18 + 2 * i, RED if in_square(i, width, height) else word & ~ATTRIBUTE_BIT)
    write(picture, bytes(data))


def pamtotga(*options):
    def save(picture):
        folder = os.path.dirname(picture)
        left, top, side = SQUARE
        square = os.path.join(folder, "square.ppm")
        write(square, run("ppmmake", "red", str(side), str(side)).stdout)
        ppm = os.path.join(folder, ENTRY + ".ppm")  # pamtotga puts the input's name in the image ID
        write(ppm, run("tgatoppm", picture).stdout)
        write(ppm, run("pnmpaste", square, str(left), str(top), ppm).stdout)
        write(picture, run("pamtotga", *options, ppm).stdout)
    return save


# Each save and the word it gives at each place, from the word there before.
SAVES = {
    "Pillow default": (pillow(), painted_word),
    "Pillow run-length": (pillow(compression="tga_rle"), painted_word),
    "Pillow top row first": (pillow(orientation=1), painted_word),
    "Pillow palette (P)": (pillow("P"), painted_word),
    "Pillow RGBA, alpha the same everywhere": (pillow("RGBA"), painted_word),
    "Pillow RGBA moving the outline": (pillow_outline_moved, outline_moved_word),
    "16-bit declaring no attribute bit": (sixteen_bit_without_attribute, painted_word),
    "unedited": (lambda picture: None, lambda index, width, height, before: before),
    "pamtotga default": (pamtotga(), painted_word),
    "pamtotga -rgb -norle": (pamtotga("-rgb", "-norle"), painted_word),
}


def set_switches(manifest):
    """Rebuild only ENTRY: its switch 1, every other line's 0."""
    lines = read(manifest).split(b"\r\n")
    for i, line in enumerate(lines[1:], start=1):
        fields = line.split(b",")
        if len(fields) == 6:
            fields[5] = b"1" if fields[0] == ENTRY.encode() else b"0"
            lines[i] = b",".join(fields)
    write(manifest, b"\r\n".join(lines))


def edited_copy(work, pristine, label, save):
    """A copy of the unpack whose picture of ENTRY is edited and saved by
    save(), with only ENTRY's line switched on. Gives the manifest's path."""
    folder = os.path.join(work, label.replace(" ", "_"))
    shutil.copytree(pristine, folder)
    save(os.path.join(folder, ENTRY + ".tga"))
    set_switches(os.path.join(folder, "Tanks.txt"))
    return os.path.join(folder, "Tanks.txt")


def changed_pixels(old_block, new_block, expected_word):
    if new_block[:BLOCK_HEADER] != old_block[:BLOCK_HEADER]:
        return ["the block header changed"]
    width, height, old = block_words(old_block)
    _, _, new = block_words(new_block)
    changes = []
    for i, (before, after) in enumerate(zip(old, new)):
        expected = expected_word(i, width, height, before)
        if after != expected:
            changes.append(f"pixel {i % width},{i // width} (bottom row 0): {after:#06x}, expected {expected:#06x}")
    return changes


def repack_and_unpack(work, pristine, label, save):
    """Repacks the edited copy and unpacks the new archive. Gives the folder
    of the new unpack, the repack's standard error and failures of entries
    other than ENTRY that changed."""
    manifest = edited_copy(work, pristine, label, save)
    archive = os.path.join(work, label + ".azp")
    repack = run(CLI, "-q", "-v", "repack", manifest, archive)
    again = os.path.join(work, label + " again")
    run(CLI, "-q", "unpack", archive, again)
    entries = [name for name in os.listdir(pristine) if not name.endswith((".tga", ".txt"))]
    failures = [f"entry {name} changed" for name in entries
                if name != ENTRY and read(os.path.join(again, name)) != read(os.path.join(pristine, name))]
    return again, repack.stderr.decode(errors="replace"), failures


def check_repack(work, pristine, label, save, expected_word):
    again, _, failures = repack_and_unpack(work, pristine, label, save)
    return failures + changed_pixels(read(os.path.join(pristine, ENTRY)), read(os.path.join(again, ENTRY)),
                                     expected_word)[:5]


def check_resized(work, pristine):
    """A 72 x 72 resize without alpha: every attribute bit set, and notes."""
    def save(picture):
        Image.open(picture).convert("RGB").resize((72, 72)).save(picture)
    again, errors, failures = repack_and_unpack(work, pristine, "resized", save)
    width, height, words = block_words(read(os.path.join(again, ENTRY)))
    if (width, height) != (72, 72):
        failures.append(f"{width} x {height} pixels, expected 72 x 72")
    if any(not word & ATTRIBUTE_BIT for word in words):
        failures.append(f"{sum(not word & ATTRIBUTE_BIT for word in words)} pixels without the attribute bit")
    for note in (f"note: {ENTRY}.tga: the picture's 72 x 72 pixels differ from the 64 x 64 of the block it "
                 "replaces.",
                 f"note: {ENTRY}.tga has no attribute bits of its own (no alpha channel, or the same alpha "
                 "everywhere) and replaces no block of its size: every pixel's attribute bit is set, the whole "
                 "picture is tank."):
        if note not in errors.splitlines():
            failures.append(f"no line {note!r} in {errors!r}")
    return failures


def check_alpha_seen_by_graphicsmagick(work, pristine):
    """GraphicsMagick reads the unpacked picture's alpha: 0 exactly where the
    attribute bit is 0."""
    png = os.path.join(work, ENTRY + ".png")
    run("gm", "convert", os.path.join(pristine, ENTRY + ".tga"), png)
    width, height, words = block_words(read(os.path.join(pristine, ENTRY)))
    alpha = Image.open(png).convert("RGBA").getchannel("A").transpose(Image.FLIP_TOP_BOTTOM).tobytes()
    wrong = sum((a != 0) != bool(word & ATTRIBUTE_BIT) for a, word in zip(alpha, words))
    transparent = sum(a == 0 for a in alpha)
    failures = [f"{wrong} of {width * height} pixels whose alpha disagrees with their attribute bit"] if wrong else []
    if transparent == 0 or transparent == width * height:
        failures.append(f"{transparent} transparent pixels: the demo picture has background and tank")
    return failures


def check_png_refused(work, pristine):
    def save_png(picture):
        paint(Image.open(picture).convert("RGB")).save(picture, format="PNG")
    manifest = edited_copy(work, pristine, "png", save_png)
    archive = os.path.join(work, "png.azp")
    result = subprocess.run([CLI, "-q", "-v", "repack", manifest, archive], capture_output=True, text=True)
    failures = []
    if result.returncode != 1:
        failures.append(f"exit status {result.returncode}, expected 1")
    message = "Error Building Azp file. " + manifest
    reason = ENTRY + ".tga: a PNG file, not a TGA picture: save it as TGA"
    if not (result.stderr.startswith(message) and reason in result.stderr):
        failures.append(f"message {result.stderr!r}")
    if os.path.exists(archive):
        failures.append("an archive was written")
    if read(os.path.join(os.path.dirname(manifest), ENTRY)) != read(os.path.join(pristine, ENTRY)):
        failures.append("the entry file changed")
    return failures


def report(label, failures):
    print(f"{'FAIL' if failures else 'ok  '} {label}")
    for failure in failures:
        print(f"     {failure}")
    return not failures


def main():
    with tempfile.TemporaryDirectory() as work:
        demo = os.path.join(work, "Tanks.azp")
        pristine = os.path.join(work, "unpacked")
        run(DEMO, demo)
        run(CLI, "-q", "unpack", demo, pristine)
        results = [report(label, check_repack(work, pristine, label, save, expected))
                   for label, (save, expected) in SAVES.items()]
        results.append(report("a 72 x 72 resize without alpha", check_resized(work, pristine)))
        results.append(report("GraphicsMagick sees the attribute bit as alpha",
                              check_alpha_seen_by_graphicsmagick(work, pristine)))
        results.append(report("a PNG under the .tga name is refused", check_png_refused(work, pristine)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
