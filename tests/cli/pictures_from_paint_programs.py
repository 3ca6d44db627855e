"""The modder's loop with real programs: unpack the demo archive, paint a red
square into a hull picture, save it the ways Pillow and netpbm save TGA
pictures, repack with quelm-cli and unpack the new archive. The painted
pixels must come back red, every other pixel (attribute bit included) and
every other entry as it was. A PNG under the picture's name is refused.

Usage: pictures_from_paint_programs.py QUELM_CLI QUELM_DEMO
Exits 77 (skipped) when Pillow or netpbm's pamtotga is missing."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
ENTRY = "hull_olive"
SQUARE = (4, 28, 8)  # left, top (counted from the top row), side: on background and track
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


def in_square(index, width, height):
    left, top, side = SQUARE
    x, row_from_top = index % width, height - 1 - index // width
    return left <= x < left + side and top <= row_from_top < top + side


def paint(image):
    left, top, side = SQUARE
    ImageDraw.Draw(image).rectangle((left, top, left + side - 1, top + side - 1), fill=(255, 0, 0))
    return image


def pillow(mode="RGB", **options):
    def save(picture):
        image = paint(Image.open(picture).convert("RGB"))
        if mode == "P":
            image = image.convert("P", palette=Image.ADAPTIVE)
        elif mode == "RGBA":
            image.putalpha(128)  # alpha is not used
        image.save(picture, **options)
    return save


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


SAVES = {
    "Pillow default": pillow(),
    "Pillow run-length": pillow(compression="tga_rle"),
    "Pillow top row first": pillow(orientation=1),
    "Pillow palette (P)": pillow("P"),
    "Pillow RGBA": pillow("RGBA"),
    "pamtotga default": pamtotga(),
    "pamtotga -rgb -norle": pamtotga("-rgb", "-norle"),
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


def changed_pixels(old_block, new_block):
    if new_block[:BLOCK_HEADER] != old_block[:BLOCK_HEADER]:
        return ["the block header changed"]
    width, height, old = block_words(old_block)
    _, _, new = block_words(new_block)
    changes = []
    for i, (before, after) in enumerate(zip(old, new)):
        expected = RED | (before & ATTRIBUTE_BIT) if in_square(i, width, height) else before
        if after != expected:
            changes.append(f"pixel {i % width},{i // width} (bottom row 0): {after:#06x}, expected {expected:#06x}")
    return changes


def check_repack(work, pristine, label, save):
    manifest = edited_copy(work, pristine, label, save)
    archive = os.path.join(work, label + ".azp")
    run(CLI, "-q", "-v", "repack", manifest, archive)
    again = os.path.join(work, label + " again")
    run(CLI, "-q", "unpack", archive, again)
    entries = [name for name in os.listdir(pristine) if not name.endswith((".tga", ".txt"))]
    failures = [f"entry {name} changed" for name in entries
                if name != ENTRY and read(os.path.join(again, name)) != read(os.path.join(pristine, name))]
    return failures + changed_pixels(read(os.path.join(pristine, ENTRY)), read(os.path.join(again, ENTRY)))[:5]


def check_png_refused(work, pristine):
    def save_png(picture):
        paint(Image.open(picture).convert("RGB")).save(picture, format="PNG")
    manifest = edited_copy(work, pristine, "png", save_png)
    archive = os.path.join(work, "png.azp")
    result = subprocess.run([CLI, "-q", "-v", "repack", manifest, archive], capture_output=True, text=True)
    failures = []
    if result.returncode != 1:
        failures.append(f"exit status {result.returncode}, expected 1")
    message = "Error Building Azp file." + manifest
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
        results = [report(label, check_repack(work, pristine, label, save)) for label, save in SAVES.items()]
        results.append(report("a PNG under the .tga name is refused", check_png_refused(work, pristine)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
