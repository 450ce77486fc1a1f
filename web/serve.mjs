// serve.mjs -- serves the built page on this machine only: node serve.mjs <folder> [port]. Also used by the
// browser test. Files only, no listings; the types the page needs (wasm, manifest) and no caching, so a
// rebuild shows at the next reload (with an ETag, so that an unchanged file is not sent twice). A file with a brotli (.br) or gzip (.gz) copy beside it (the build makes
// them) is sent as that copy to a browser that accepts it, with its encoding and length.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json',
};

// The encodings an Accept-Encoding header allows ("gzip, deflate, br", "br;q=0" refuses brotli).
export function acceptedEncodings(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// Starts the server; resolves to { server, url } once it listens (port 0 picks a free one).
export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      let body = null;
      const copies = [];
      if (!file.endsWith('.gz') && !file.endsWith('.br')) {
        headers.Vary = 'Accept-Encoding';
        const accepted = acceptedEncodings(req.headers['accept-encoding']);
        if (accepted.has('br')) copies.push(['br', '.br']);
        if (accepted.has('gzip')) copies.push(['gzip', '.gz']);
      }
      for (const [encoding, suffix] of copies) {
        try {
          body = await readFile(file + suffix);
          headers['Content-Encoding'] = encoding;
          break;
        } catch {
          // no such copy: the next, or the file itself
        }
      }
      if (!body) body = await readFile(file);
      // A browser that has this very copy (the service worker checking what the page already loaded) hears so
      // and downloads nothing.
      const info = await stat(file);
      headers.ETag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}-${headers['Content-Encoding'] || 'identity'}"`;
      if (req.headers['if-none-match'] === headers.ETag) {
        res.writeHead(304, { ETag: headers.ETag, 'Cache-Control': 'no-cache', Vary: headers.Vary || '' });
        res.end();
        return;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (req.method !== 'HEAD') server.bytesSent += body.length;
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  // What the server has sent of files' content, for the tests.
  server.bytesSent = 0;
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs <folder> [port]');
    process.exit(2);
  }
  const { url } = await serve(folder, Number(port || 8080));
  console.log(`Bubble Grove is served at ${url} (Ctrl-C stops)`);
}
