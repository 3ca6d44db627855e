"""Saves every picture NAME.tga in a folder again as Pillow saves an RGB
picture: 24-bit pixels, uncompressed or run-length compressed. Run by a
Python that has Pillow (benchlib.pillow_python).

Usage: pillow_save.py FOLDER raw|rle"""

import os
import sys

from PIL import Image


def main():
    folder, form = sys.argv[1:]
    for name in os.listdir(folder):
        if name.endswith(".tga"):
            path = os.path.join(folder, name)
            with Image.open(path) as picture:
                rgb = picture.convert("RGB")
            rgb.save(path, **({"compression": "tga_rle"} if form == "rle" else {}))


if __name__ == "__main__":
    main()
