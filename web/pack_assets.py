#!/usr/bin/env python3
"""pack_assets.py -- the game's built assets made smaller for the browser's download, into a folder of their own.

    pack_assets.py ASSET_DIR SOURCE_DIR OUT_DIR

Sprites are quantised to a palette with pngquant (alpha kept; a sprite it cannot shrink within its quality
floor stays as it is); the fonts keep only the characters the game's sources and data use, plus Latin-1 and
common punctuation, through fontTools' subsetter; everything else is copied. A file is redone only when its
source is newer, or, for the fonts, when the set of characters changed (noted beside OUT_DIR, in
OUT_DIR.stamps); files gone from ASSET_DIR go from OUT_DIR too. Without pngquant or fontTools the files are copied unchanged, with a note.
"""
import hashlib
import os
import shutil
import subprocess
import sys


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst)


def copy(src, dst):
    shutil.copyfile(src, dst + '.part')
    os.replace(dst + '.part', dst)


def quantise(src, dst, pngquant):
    if pngquant:
        # Exit status 98/99: the result would be larger or below the quality floor; the original is kept.
        r = subprocess.run([pngquant, '--quality=70-95', '--speed=3', '--strip', '--skip-if-larger', '--force',
                            '--output', dst + '.part', '--', src], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if r.returncode == 0 and os.path.exists(dst + '.part'):
            os.replace(dst + '.part', dst)
            return
        if os.path.exists(dst + '.part'):
            os.remove(dst + '.part')
    copy(src, dst)


def text_characters(source_dir):
    """Every character of the game's sources and data, with printable ASCII, Latin-1 and common symbols."""
    chars = set(chr(c) for c in range(0x20, 0x7f)) | set(chr(c) for c in range(0xa0, 0x100))
    chars |= set('\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2190\u2191\u2192\u2193\u2605\u2606\u2713\u2714\u00d7')
    for top in ('src', 'data'):
        for root, _, files in os.walk(os.path.join(source_dir, top)):
            for name in files:
                if not name.endswith(('.cpp', '.hpp', '.json', '.xml', '.txt')):
                    continue
                with open(os.path.join(root, name), encoding='utf-8', errors='ignore') as f:
                    chars |= set(f.read())
    return ''.join(sorted(c for c in chars if c.isprintable() or c == ' '))


def subset_font(src, dst, stamp, text, stamp_text):
    if not newer(src, dst) and os.path.exists(stamp) and open(stamp).read() == stamp_text:
        return
    try:
        import logging
        from fontTools import subset
        # Tables it drops (the font tools' own timestamps) are no news.
        logging.getLogger('fontTools').setLevel(logging.ERROR)
    except ImportError:
        print('pack_assets: fontTools not found; fonts are copied whole', file=sys.stderr)
        copy(src, dst)
        return
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    font = subset.load_font(src, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, dst + '.part', options)
    os.replace(dst + '.part', dst)
    os.makedirs(os.path.dirname(stamp), exist_ok=True)
    with open(stamp, 'w') as f:
        f.write(stamp_text)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    asset_dir, source_dir, out_dir = (os.path.abspath(a) for a in sys.argv[1:])
    pngquant = shutil.which('pngquant')
    if not pngquant:
        print('pack_assets: pngquant not found; sprites are copied whole', file=sys.stderr)
    text = text_characters(source_dir)
    text_hash = hashlib.sha256(text.encode()).hexdigest()
    wanted = set()
    for root, _, files in os.walk(asset_dir):
        rel_root = os.path.relpath(root, asset_dir)
        os.makedirs(os.path.join(out_dir, rel_root), exist_ok=True)
        for name in files:
            src = os.path.join(root, name)
            rel = os.path.normpath(os.path.join(rel_root, name))
            dst = os.path.join(out_dir, rel)
            wanted.add(rel)
            if name.endswith('.ttf'):
                subset_font(src, dst, os.path.join(out_dir + '.stamps', rel + '.chars'), text, text_hash)
            elif not newer(src, dst):
                continue
            elif name.endswith('.png'):
                quantise(src, dst, pngquant)
            else:
                copy(src, dst)
    # What the assets no longer hold leaves the download too.
    for root, _, files in os.walk(out_dir):
        for name in files:
            rel = os.path.normpath(os.path.relpath(os.path.join(root, name), out_dir))
            if rel not in wanted:
                os.remove(os.path.join(root, name))
    return 0


if __name__ == '__main__':
    sys.exit(main())
