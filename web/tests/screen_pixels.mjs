// screen_pixels.mjs -- what a screenshot of the page shows, read back in the tests: Chromium's PNG (8 bits per
// channel, RGB or RGBA, not interlaced) decoded with node's own zlib, and how much of the screen is one flat
// colour (an empty canvas shows the page's green).
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  const b = Buffer.from(buffer);
  if (b.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < b.length) {
    const length = b.readUInt32BE(at), type = b.toString('latin1', at + 4, at + 8);
    const body = b.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) {
        throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0, up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) row.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    [previous, row] = [row, previous];
  }
  return { width, height, pixels };
}

// The share of the screenshot's pixels (every 7th, in both directions) within `tolerance` of the colour [r, g, b].
export function shareOf(image, colour, tolerance = 6) {
  let hits = 0, all = 0;
  for (let y = 0; y < image.height; y += 7) {
    for (let x = 0; x < image.width; x += 7) {
      const k = (y * image.width + x) * 3;
      all++;
      if (colour.every((c, i) => Math.abs(image.pixels[k + i] - c) <= tolerance)) hits++;
    }
  }
  return hits / all;
}

// The colour most of the sampled pixels have, and its share: a screen showing a picture has no colour on more
// than a part of it, an empty or cleared canvas one colour on nearly all.
export function flattest(image) {
  const counts = new Map();
  let all = 0;
  for (let y = 0; y < image.height; y += 7) {
    for (let x = 0; x < image.width; x += 7) {
      const k = (y * image.width + x) * 3;
      const key = (image.pixels[k] >> 3) * 1024 + (image.pixels[k + 1] >> 3) * 32 + (image.pixels[k + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
      all++;
    }
  }
  let best = 0, colour = 0;
  for (const [key, n] of counts) if (n > best) [best, colour] = [n, key];
  return { share: best / all, colour: [(colour >> 10) << 3, ((colour >> 5) & 31) << 3, (colour & 31) << 3] };
}
