#!/usr/bin/env python3
"""stable_package.py -- the data file's loader made the same for the same data:

  stable_package.py <loader .data.js> <data file>

Emscripten's file packager names each package it writes with a random id (kept for a browser cache of the
package the page does not use), so that every build wrote a new loader, a new service worker's version and new
compressed copies, and a player's browser fetched the whole page again after a build that changed nothing. The
id is replaced by one made from the data file's content."""
import hashlib
import os
import re
import sys
import uuid


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    loader, data = sys.argv[1], sys.argv[2]
    with open(data, 'rb') as f:
        stable = uuid.UUID(bytes=hashlib.sha256(f.read()).digest()[:16], version=4)
    with open(loader, encoding='utf-8') as f:
        text = f.read()
    text, n = re.subn(r'"package_uuid": "[0-9a-f-]{36}"', f'"package_uuid": "{stable}"', text)
    if n != 1:
        sys.exit(f'stable_package.py: {loader} names no package id')
    with open(loader + '.tmp', 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(loader + '.tmp', loader)


if __name__ == '__main__':
    main()
