#!/usr/bin/env python3
"""finish_page.py -- the last step of the browser build, once every file of the page is in its folder:

  finish_page.py <web source folder> <page folder> [--cache FOLDER]

- index.html is written from the source's with the sizes of the program and the data file, so that the loading
  bar can count both whatever the server compresses;
- sw.js is written from the source's with the list of the page's files and a version made of their content, so
  that the service worker keeps them all from its install and a new build replaces the old copy;
- every file worth compressing gets a gzip (.gz) and, when Debian's python3-brotli is there, a brotli (.br) copy
  beside it, for a server that sends them as they are (web/serve.mjs does).
Files are replaced only when their content changed, so a build that changed nothing leaves them alone. With
--cache, a compressed copy made once of the same bytes is taken from that folder (web/build_cache.py)."""
import gzip
import hashlib
import json
import os
import sys
import zlib

from build_cache import Cache

try:
    import brotli
except ImportError:  # the page still works; the server sends gzip only
    brotli = None

COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.svg')
# Loaded by the page on every start: the service worker keeps these (the icons for the installed app too).
SKIP = ('.gz', '.br')


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def compressed(cache, data, how, make):
    """The compressed copy of data, from the cache when it has it."""
    key = Cache.key(how, hashlib.sha256(data).digest())
    copy = cache.get_bytes(key)
    if copy is None:
        copy = make()
        cache.put_bytes(key, copy)
    return copy


def main():
    args = sys.argv[1:]
    cache = Cache(None)
    if len(args) == 4 and args[2] == '--cache':
        cache = Cache(args[3])
        args = args[:2]
    if len(args) != 2:
        sys.exit(__doc__)
    src, page = args
    sizes = {name: os.path.getsize(os.path.join(page, name)) for name in ('bubblegrove.wasm', 'bubblegrove.data')}
    with open(os.path.join(src, 'index.html'), encoding='utf-8') as f:
        html = f.read()
    marker = '{"bubblegrove.wasm": 0, "bubblegrove.data": 0}'
    if marker not in html:
        sys.exit('finish_page.py: index.html has no place for the download sizes')
    html = html.replace(marker, json.dumps(sizes, sort_keys=True))
    write_if_changed(os.path.join(page, 'index.html'), html.encode('utf-8'))

    files = sorted(n for n in os.listdir(page)
                   if os.path.isfile(os.path.join(page, n)) and not n.endswith(SKIP) and not n.endswith('.tmp')
                   and n != 'sw.js')
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode('utf-8') + b'\0')
        with open(os.path.join(page, name), 'rb') as f:
            digest.update(hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]
    with open(os.path.join(src, 'sw.js'), encoding='utf-8') as f:
        sw = f.read()
    for key, value in (("'BUILD_VERSION'", json.dumps(version)), ("['BUILD_FILES']", json.dumps(['./'] + files))):
        if key not in sw:
            sys.exit('finish_page.py: sw.js has no place for ' + key)
        sw = sw.replace(key, value)
    write_if_changed(os.path.join(page, 'sw.js'), sw.encode('utf-8'))

    for name in files + ['sw.js']:
        if not name.endswith(COMPRESSED):
            continue
        path = os.path.join(page, name)
        fresh = lambda copy: os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(path)
        with open(path, 'rb') as f:
            data = f.read()
        if not fresh(path + '.gz'):
            write_if_changed(path + '.gz', compressed(cache, data, f'gzip 9 zlib {zlib.ZLIB_RUNTIME_VERSION}',
                                                      lambda: gzip.compress(data, compresslevel=9, mtime=0)))
            os.utime(path + '.gz')
        if brotli and not fresh(path + '.br'):
            write_if_changed(path + '.br', compressed(cache, data, f'brotli 11 {brotli.__version__}',
                                                      lambda: brotli.compress(data, quality=11)))
            os.utime(path + '.br')
        elif not brotli and os.path.exists(path + '.br'):
            os.remove(path + '.br')
    print(f'finish_page.py: version {version}, {len(files)} files' + ('' if brotli else ' (no brotli)'))


if __name__ == '__main__':
    main()
