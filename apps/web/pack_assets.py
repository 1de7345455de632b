#!/usr/bin/env python3
"""The browser page's copy of the assets, made small for the one file the player downloads:
JSON with the whitespace between its tokens left out (every token kept as written), the
READMEs left out, and the two fonts cut down to the characters the renderer rasterises
(the ranges in apps/render/font.cpp, the icons in platform/ui/icon_glyphs.h) with
Debian's fonttools; all in one gzip-compressed archive, OUT/assets.velpack, which the page
unpacks into its file system before the game starts. In the archive each file is its path
below the asset root (UTF-8, '/'-separated), a zero byte, its length as 4 bytes little
endian, and its bytes.

  pack_assets.py ASSETS OUT SOURCE_ROOT DEJAVU_TTF ICON_TTF
"""
import os
import gzip
import re
import struct
import shutil
import subprocess
import sys


def minify_json(text):
    out, i, n, in_string = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == '\\' and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif c not in ' \t\r\n':
            out.append(c)
        i += 1
    return ''.join(out)


def font_ranges(font_cpp):
    text = open(font_cpp, encoding='utf-8').read()
    found = re.search(r'Ranges\[\]\s*=\s*\{(.*?)\};', text, re.S)
    if not found:
        sys.exit(f'pack_assets: no Ranges[] table in {font_cpp}')
    pairs = re.findall(r'\{\s*(0x[0-9A-Fa-f]+|\d+)\s*,\s*(0x[0-9A-Fa-f]+|\d+)\s*\}', found.group(1))
    if not pairs:
        sys.exit(f'pack_assets: the Ranges[] table in {font_cpp} lists no ranges')
    return ','.join(f'U+{int(a, 0):04X}-{int(a, 0) + int(b, 0) - 1:04X}' for a, b in pairs)


def icon_codepoints(glyphs_h):
    codes = re.findall(r'\{\s*"[^"]+"\s*,\s*(0x[0-9A-Fa-f]+)\s*\}', open(glyphs_h, encoding='utf-8').read())
    if not codes:
        sys.exit(f'pack_assets: no icon glyphs in {glyphs_h}')
    return ','.join(f'U+{int(c, 16):04X}' for c in codes)


def subset(font, unicodes, out):
    subprocess.run(['pyftsubset', font, f'--unicodes={unicodes}', '--no-hinting', '--drop-tables+=FFTM',
                    f'--output-file={out}'], check=True)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    assets, out, root, dejavu, icons = sys.argv[1:]
    staging = out + '.part'
    shutil.rmtree(staging, ignore_errors=True)
    for folder, _, files in os.walk(assets):
        target = os.path.join(staging, os.path.relpath(folder, assets))
        os.makedirs(target, exist_ok=True)
        for name in files:
            if name.endswith('.md'):
                continue
            source = os.path.join(folder, name)
            if name.endswith('.json'):
                with open(source, encoding='utf-8') as f:
                    text = f.read()
                with open(os.path.join(target, name), 'w', encoding='utf-8', newline='') as f:
                    f.write(minify_json(text))
            else:
                shutil.copyfile(source, os.path.join(target, name))
    fonts = os.path.join(staging, 'Fonts')
    os.makedirs(fonts, exist_ok=True)
    subset(dejavu, font_ranges(os.path.join(root, 'apps/render/font.cpp')), os.path.join(fonts, 'DejaVuSans.ttf'))
    subset(icons, icon_codepoints(os.path.join(root, 'platform/ui/icon_glyphs.h')),
           os.path.join(fonts, 'fontawesome-webfont.ttf'))
    archive = bytearray()
    for folder, _, files in sorted(os.walk(staging)):
        for name in sorted(files):
            source = os.path.join(folder, name)
            path = os.path.relpath(source, staging).replace(os.sep, '/').encode('utf-8')
            with open(source, 'rb') as f:
                data = f.read()
            archive += path + b'\0' + struct.pack('<I', len(data)) + data
    shutil.rmtree(staging)
    os.makedirs(staging)
    with open(os.path.join(staging, 'assets.velpack'), 'wb') as f:
        f.write(gzip.compress(bytes(archive), compresslevel=9, mtime=0))
    shutil.rmtree(out, ignore_errors=True)
    os.rename(staging, out)


if __name__ == '__main__':
    main()
