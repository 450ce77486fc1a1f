// serve.test.mjs -- what scripts/web's server sends of the built page: each file the page loads as its brotli or
// gzip copy to a browser that accepts one, with the encoding, the type and the length of what is sent, the copy
// unpacking to the file itself; and the whole download as sent within 3 MB.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { readFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { acceptedEncodings, serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = resolve(process.env.BG_WEB_PAGE || join(here, '../../build-web/page'));
// What a first visit fetches: the page, its scripts, the program, the data file, the icon on the loading screen,
// the manifest and the service worker.
const PAGE_FILES = ['index.html', 'bubblegrove.data.js', 'bubblegrove.js', 'bubblegrove.wasm', 'bubblegrove.data',
                    'icon-192.png', 'manifest.webmanifest', 'sw.js'];

let server, base;
before(async () => ({ server, url: base } = await serve(pageDir)));
after(() => new Promise((ok) => server.close(ok)));

function get(path, acceptEncoding) {
  return new Promise((ok, fail) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    request(new URL(path, base), { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

function unpack(encoding, body) {
  if (encoding === 'br') return brotliDecompressSync(body);
  if (encoding === 'gzip') return gunzipSync(body);
  return body;
}

describe('the page as the server sends it', () => {
  test('Accept-Encoding is read with its q values', () => {
    assert.deepEqual([...acceptedEncodings('gzip, deflate, br')].sort(), ['br', 'deflate', 'gzip']);
    assert.deepEqual([...acceptedEncodings('br;q=0, gzip;q=0.5')], ['gzip']);
    assert.deepEqual([...acceptedEncodings(undefined)], []);
  });

  test('each file in the encoding asked for, with its type and the length sent; the whole within 3 MB', async () => {
    const sent = {};
    for (const [accept, wanted] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], [undefined, undefined]]) {
      let total = 0;
      for (const f of PAGE_FILES) {
        const r = await get(f, accept);
        assert.equal(r.status, 200, f);
        const original = readFileSync(join(pageDir, f));
        const compressible = !f.endsWith('.png');
        assert.equal(r.headers['content-encoding'], compressible ? wanted : undefined, `${f} for ${accept}`);
        assert.equal(Number(r.headers['content-length']), r.body.length, `${f}: the length is what is sent`);
        assert.ok(unpack(r.headers['content-encoding'], r.body).equals(original), `${f} unpacks to the file`);
        if (compressible) assert.equal(r.headers.vary, 'Accept-Encoding', f);
        total += r.body.length;
      }
      sent[accept || 'identity'] = total;
    }
    assert.equal((await get('bubblegrove.wasm', 'br')).headers['content-type'], 'application/wasm');
    console.log(`the page as sent: ${JSON.stringify(sent)} bytes`);
    assert.ok(sent['gzip, deflate, br'] <= 3e6, `${sent['gzip, deflate, br']} bytes with brotli`);
    assert.ok(sent.gzip <= 3e6, `${sent.gzip} bytes with gzip`);
  });
});
