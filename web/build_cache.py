"""build_cache.py -- the browser build's slow products (the assets made for the download, the page's gzip and
brotli copies) kept in a folder of the user's by what they were made from, so that a fresh checkout or a
clean tree of the same sources takes them from there instead of making them again.

An entry's key is a hash of everything its file is made from: the recipe, the sources' bytes, the tools'
versions. A file is stored only once it is whole, and an entry untouched for a month is removed.
"""
import hashlib
import os
import tempfile
import time

MONTH = 30 * 24 * 3600


def tool_version(path):
    """What changes when a tool is upgraded: its program's size and time (None for no tool)."""
    if not path:
        return 'none'
    st = os.stat(os.path.realpath(path))
    return f'{os.path.realpath(path)} {st.st_size} {int(st.st_mtime)}'


class Cache:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder) if folder else None
        if self.folder:
            os.makedirs(self.folder, exist_ok=True)

    @staticmethod
    def key(*parts, files=()):
        h = hashlib.sha256()
        for p in parts:
            b = p if isinstance(p, bytes) else str(p).encode('utf-8')
            h.update(len(b).to_bytes(8, 'little') + b)
        for path in files:
            with open(path, 'rb') as f:
                h.update(hashlib.sha256(f.read()).digest())
        return h.hexdigest()

    def _path(self, key):
        return os.path.join(self.folder, key[:2], key)

    def get(self, key, dst):
        """Writes the entry to dst and returns True, or returns False when there is none."""
        data = self.get_bytes(key)
        if data is None:
            return False
        with open(dst + '.part', 'wb') as f:
            f.write(data)
        os.replace(dst + '.part', dst)
        return True

    def put(self, key, src):
        with open(src, 'rb') as f:
            self.put_bytes(key, f.read())

    def get_bytes(self, key):
        if not self.folder:
            return None
        path = self._path(key)
        try:
            with open(path, 'rb') as f:
                data = f.read()
            os.utime(path)
            return data
        except OSError:
            return None

    def put_bytes(self, key, data):
        if not self.folder:
            return
        path = self._path(key)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix='.part-')
        with os.fdopen(fd, 'wb') as f:
            f.write(data)
        os.replace(tmp, path)

    def prune(self):
        """Removes the entries no build has used for a month."""
        if not self.folder:
            return
        old = time.time() - MONTH
        for root, _, files in os.walk(self.folder):
            for name in files:
                path = os.path.join(root, name)
                try:
                    if os.path.getmtime(path) < old:
                        os.remove(path)
                except OSError:
                    pass
