#!/usr/bin/env python3
"""pack_assets.py -- the game's assets made for the browser's download, into a folder of their own.

    pack_assets.py ASSET_DIR SOURCE_DIR OUT_DIR [--soundgen PROGRAM] [--jobs N] [--cache FOLDER]

The desktop game keeps its assets as they are (sprites at twice the stage size, CD-quality sound); a phone
downloads every byte, so the page gets its own set, each made from the best source there is:
- Sprites are rasterised from their SVG (SOURCE_DIR/assets/sprites, by the manifest) at 1.5 pixels per stage
  unit, the density a phone shows the stage at (a 390-point-wide screen at 3 pixels a point is 1170 pixels
  for the stage's 768 units). Large opaque pictures (the backgrounds: soft gradients and shapes, no alpha)
  become JPEG at one pixel per unit, which keeps their gradients smooth at a fraction of a PNG's size; the
  level selection holds all six worlds' backgrounds at once, so their pixels are also what a phone's memory
  and texture uploads pay for most. SDL_image tells JPEG from PNG by the first bytes, so the file keeps the
  name the game asks for. Everything else is a palette PNG (pngquant,
  alpha kept; one it cannot shrink within its quality floor stays full colour).
- Music is rendered again by the sound generator (--soundgen) and encoded to Ogg Vorbis in mono at 22.05 kHz
  and quality 0 (about 24 kbit/s): a phone's speaker is mono, and the tracks are synthesised tones with
  little above 10 kHz. (Quality -1 would save a sixth more, but leaves audible holes in the 2-5 kHz band.)
  Without --soundgen the desktop's Ogg file is decoded and encoded the same way.
- Sound effects become IMA ADPCM WAV files in mono at 22.05 kHz, a quarter of the bytes of their 16-bit PCM
  at 44.1 kHz; SDL reads the format as it reads any WAV file. ADPCM pads the last block with up to 23 ms of
  silence, which would slow a short looping tick (the score's count, 40 ms) audibly, so an effect under a
  tenth of a second stays 16-bit PCM at 22.05 kHz: a few kilobytes each.
- The fonts keep only the characters the game's sources and data use, plus Latin-1 and common punctuation,
  through fontTools' subsetter, and only what SDL_ttf without HarfBuzz reads: the outlines and the kerning
  table, without the OpenType layout tables and without hinting instructions (FreeType's auto-hinter does
  that work, and at a phone's density hinting is hardly seen): a quarter of the bytes.
- Anything else is copied.

A file is redone only when its source is newer, or when the way it is made changed (the recipe noted beside
OUT_DIR, in OUT_DIR.stamps); files gone from the assets go from OUT_DIR too. With --cache, a file made once
from the same sources, recipe and tools is taken from that folder (web/build_cache.py), so that a fresh tree
makes only what is new. A tool that is missing (rsvg-convert, Pillow, pngquant, oggenc, sox, fontTools) leaves
the file as the desktop has it, with a note.
"""
import argparse
import concurrent.futures
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

from build_cache import Cache, tool_version

# Bumped whenever a file below would come out differently, so that every file is made again.
RECIPE = ('web-assets 6: sprites 1.5x, opaque >= 512x512 as JPEG 80 at 1x; music mono 22050 q0; '
          'effects IMA ADPCM 22050, under 0.1 s PCM; fonts unhinted, kern table only')
SPRITE_SCALE = 1.5
BACKDROP_SCALE = 1.0
JPEG_QUALITY = 80
JPEG_MIN_PIXELS = 512 * 512
MUSIC_RATE = 22050
MUSIC_QUALITY = '0'
EFFECT_RATE = 22050
SHORT_EFFECT_SECONDS = 0.1

notes = set()


def note(text):
    if text not in notes:
        notes.add(text)
        print('pack_assets: ' + text, file=sys.stderr)


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst)


def copy(src, dst):
    shutil.copyfile(src, dst + '.part')
    os.replace(dst + '.part', dst)


def run(args):
    return subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).returncode == 0


def read_manifest(path):
    """The sprite manifest's lines: (name, svg, width, height) in stage units."""
    sprites = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            m = re.fullmatch(r'([A-Za-z0-9_]+)\s+([A-Za-z0-9_.-]+\.svg)\s+([1-9][0-9]*)\s+([1-9][0-9]*)', line)
            if m:
                sprites.append((m.group(1), m.group(2), int(m.group(3)), int(m.group(4))))
    return sprites


# ---- sprites

def sprite(svg, fallback_png, dst, width, height, tools):
    """The sprite at the web's density: JPEG for a large opaque picture, else a palette PNG."""
    if not tools['rsvg']:
        note('rsvg-convert not found; sprites are copied at the desktop\'s size')
        return quantise(fallback_png, dst, tools)
    def rasterise(scale, out):
        pw, ph = max(1, round(width * scale)), max(1, round(height * scale))
        if not run([tools['rsvg'], '--format=png', f'--width={pw}', f'--height={ph}', '--output', out, svg]):
            raise RuntimeError(f'rsvg-convert could not rasterise {svg}')
        return pw * ph

    with tempfile.TemporaryDirectory() as tmp:
        raster = os.path.join(tmp, 'raster.png')
        if rasterise(SPRITE_SCALE, raster) >= JPEG_MIN_PIXELS and opaque(raster, tools):
            backdrop = os.path.join(tmp, 'backdrop.png')
            rasterise(BACKDROP_SCALE, backdrop)
            return as_jpeg(backdrop, dst, tools)
        quantise(raster, dst, tools)


def opaque(src, tools):
    """Whether every pixel of src is opaque (False without Pillow: the picture then stays a PNG)."""
    if not tools['pil']:
        note('Pillow not found; backgrounds stay PNG')
        return False
    with tools['pil'].open(src) as im:
        if im.mode in ('RGBA', 'LA') or 'transparency' in im.info:
            return im.convert('RGBA').getchannel('A').getextrema() == (255, 255)
        return True


def as_jpeg(src, dst, tools):
    with tools['pil'].open(src) as im:
        out = io.BytesIO()
        im.convert('RGB').save(out, 'JPEG', quality=JPEG_QUALITY, optimize=True)
    with open(dst + '.part', 'wb') as f:
        f.write(out.getvalue())
    os.replace(dst + '.part', dst)


def quantise(src, dst, tools):
    if tools['pngquant']:
        # Exit status 98/99: the result would be larger or below the quality floor; the original is kept.
        r = subprocess.run([tools['pngquant'], '--quality=70-95', '--speed=3', '--strip', '--skip-if-larger',
                            '--force', '--output', dst + '.part', '--', src], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if r.returncode == 0 and os.path.exists(dst + '.part'):
            os.replace(dst + '.part', dst)
            return
        if os.path.exists(dst + '.part'):
            os.remove(dst + '.part')
    else:
        note('pngquant not found; sprites are full-colour PNGs')
    copy(src, dst)


# ---- sounds

def music(src_ogg, dst, tools, soundgen):
    """A music track in mono at the web's rate and quality, from the generator's PCM where there is one."""
    if not tools['oggenc']:
        note('oggenc not found; music is copied as the desktop has it')
        return copy(src_ogg, dst)
    track = os.path.splitext(os.path.basename(src_ogg))[0]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, track + '.wav')
        if not (soundgen and run([soundgen, '--out', tmp, track]) and os.path.exists(wav)):
            if not tools['oggdec']:
                note('neither the sound generator nor oggdec; music is copied as the desktop has it')
                return copy(src_ogg, dst)
            if not run([tools['oggdec'], '--quiet', '--output', wav, src_ogg]):
                raise RuntimeError(f'oggdec could not decode {src_ogg}')
        # A fixed stream serial (oggenc picks a random one otherwise) keeps the file the same build to build.
        serial = str(int(hashlib.sha256(track.encode()).hexdigest()[:6], 16))
        if not run([tools['oggenc'], '--quiet', '--downmix', '--resample', str(MUSIC_RATE), '--quality',
                    MUSIC_QUALITY, '--serial', serial, '--output', dst + '.part', wav]):
            raise RuntimeError(f'oggenc could not encode {wav}')
    os.replace(dst + '.part', dst)


def seconds(wav):
    """The length of a PCM WAV file, or None when Python's reader does not know its format."""
    try:
        with wave.open(wav, 'rb') as w:
            return w.getnframes() / float(w.getframerate())
    except (wave.Error, EOFError, ZeroDivisionError):
        return None


def effect(src, dst, tools):
    if not tools['sox']:
        note('sox not found; sound effects are copied as the desktop has them')
        return copy(src, dst)
    length = seconds(src)
    short = length is not None and length < SHORT_EFFECT_SECONDS
    # sox picks the output's format from its name, so the partial file keeps the .wav ending.
    part = dst[:-4] + '.part.wav'
    encoding = ['--encoding', 'signed-integer', '--bits', '16'] if short else ['--encoding', 'ima-adpcm']
    if not run([tools['sox'], '--no-dither', src, '--channels', '1', '--rate', str(EFFECT_RATE)] + encoding + [part]):
        raise RuntimeError(f'sox could not convert {src}')
    os.replace(part, dst)


# ---- fonts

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


def subset_font(src, dst, text):
    try:
        import logging
        from fontTools import subset
        # Tables it drops (the font tools' own timestamps) are no news.
        logging.getLogger('fontTools').setLevel(logging.ERROR)
    except ImportError:
        note('fontTools not found; fonts are copied whole')
        return copy(src, dst)
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF', 'MATH']
    options.legacy_kern = True
    options.hinting = False
    options.name_IDs = ['*']
    options.notdef_outline = True
    font = subset.load_font(src, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, dst + '.part', options)
    os.replace(dst + '.part', dst)


# ---- the folder

def find_tools():
    try:
        from PIL import Image
    except ImportError:
        Image = None
    return {'rsvg': shutil.which('rsvg-convert'), 'pngquant': shutil.which('pngquant'), 'pil': Image,
            'oggenc': shutil.which('oggenc'), 'oggdec': shutil.which('oggdec'), 'sox': shutil.which('sox')}


def cached(make, cache, key, dst):
    """make, unless the cache has its file; what it makes goes to the cache."""
    def run_cached():
        if cache.get(key, dst):
            return
        make()
        cache.put(key, dst)
    return run_cached


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('asset_dir')
    parser.add_argument('source_dir')
    parser.add_argument('out_dir')
    parser.add_argument('--soundgen', help='the sound generator, to render the music again from its source')
    parser.add_argument('--jobs', type=int, default=len(os.sched_getaffinity(0)) or 2)
    parser.add_argument('--cache', help='a folder that keeps the files made, by what they were made from')
    a = parser.parse_args()
    asset_dir, source_dir, out_dir = (os.path.abspath(p) for p in (a.asset_dir, a.source_dir, a.out_dir))
    soundgen = os.path.abspath(a.soundgen) if a.soundgen else None
    if soundgen and not os.access(soundgen, os.X_OK):
        print(f'pack_assets: the sound generator {soundgen} cannot be run', file=sys.stderr)
        return 2
    tools = find_tools()
    cache = Cache(a.cache)
    # What the files are made with, for the cache's keys.
    made_with = [RECIPE] + [tool_version(tools[t]) for t in ('rsvg', 'pngquant', 'oggenc', 'oggdec', 'sox')]
    for module in ('PIL', 'fontTools'):
        try:
            made_with.append(f'{module} {__import__(module).__version__}')
        except ImportError:
            made_with.append(f'no {module}')
    svg_dir = os.path.join(source_dir, 'assets', 'sprites')
    sprites = {name: (svg, w, h) for name, svg, w, h in read_manifest(os.path.join(svg_dir, 'manifest.txt'))}
    text = text_characters(source_dir)
    stamps = out_dir + '.stamps'
    os.makedirs(stamps, exist_ok=True)

    # A file is made again when its recipe changed: the common one, and for the fonts their characters.
    def stamp_ok(rel, recipe):
        path = os.path.join(stamps, rel + '.recipe')
        return os.path.exists(path) and open(path, encoding='utf-8').read() == recipe

    def set_stamp(rel, recipe):
        path = os.path.join(stamps, rel + '.recipe')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(recipe)

    jobs, wanted = [], set()
    for root, dirs, files in os.walk(asset_dir):
        rel_root = os.path.relpath(root, asset_dir)
        # The desktop's density sets: the page has its own, made here from the sources.
        if rel_root == 'sprites':
            dirs[:] = [d for d in dirs if d not in ('1x', '1.5x', '2x')]
        os.makedirs(os.path.join(out_dir, rel_root), exist_ok=True)
        for name in files:
            src = os.path.join(root, name)
            rel = os.path.normpath(os.path.join(rel_root, name))
            dst = os.path.join(out_dir, rel)
            wanted.add(rel)
            stem, ext = os.path.splitext(name)
            recipe, sources = RECIPE, [src]
            if ext == '.ttf':
                recipe += '\nfont characters ' + hashlib.sha256(text.encode()).hexdigest()
                make = lambda src=src, dst=dst: subset_font(src, dst, text)
            elif ext == '.png' and stem in sprites:
                svg, w, h = sprites[stem]
                svg = os.path.join(svg_dir, svg)
                recipe += f'\nsprite {w}x{h}'
                sources = [svg] if os.path.exists(svg) else [src]
                make = lambda svg=svg, src=src, dst=dst, w=w, h=h: (
                    sprite(svg, src, dst, w, h, tools) if os.path.exists(svg) else quantise(src, dst, tools))
            elif ext == '.png':
                make = lambda src=src, dst=dst: quantise(src, dst, tools)
            elif ext == '.ogg':
                if soundgen:
                    sources.append(soundgen)
                make = lambda src=src, dst=dst: music(src, dst, tools, soundgen)
            elif ext == '.wav':
                make = lambda src=src, dst=dst: effect(src, dst, tools)
            else:
                recipe = 'copy'
                make = lambda src=src, dst=dst: copy(src, dst)
            if stamp_ok(rel, recipe) and not any(newer(s, dst) for s in sources):
                continue
            jobs.append((rel, recipe, cached(make, cache, Cache.key(rel, recipe, *made_with, files=sources), dst)))

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        futures = {pool.submit(make): (rel, recipe) for rel, recipe, make in jobs}
        for f in concurrent.futures.as_completed(futures):
            rel, recipe = futures[f]
            try:
                f.result()
                set_stamp(rel, recipe)
            except Exception as e:  # one bad file fails the build, after the others are done
                print(f'pack_assets: {rel}: {e}', file=sys.stderr)
                failed = True

    # What the assets no longer hold leaves the download too.
    for root, _, files in os.walk(out_dir):
        for name in files:
            rel = os.path.normpath(os.path.relpath(os.path.join(root, name), out_dir))
            if rel not in wanted:
                os.remove(os.path.join(root, name))
    cache.prune()
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
