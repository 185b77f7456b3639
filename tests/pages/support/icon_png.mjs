// Stand-in app icons for the page tests: a rounded tile in two colours taken from the icon id,
// so every app looks different and the same app looks the same in every screenshot.
import { deflateSync, crc32 } from 'node:zlib';

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

function hue(id, salt) {
  let h = salt;
  for (const c of id) h = (h * 31 + c.codePointAt(0)) >>> 0;
  return h % 360;
}

function rgb(h, s, l) {
  const f = n => {
    const k = (n + h / 30) % 12;
    const a = s * Math.min(l, 1 - l);
    return Math.round(255 * (l - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
  };
  return [f(0), f(8), f(4)];
}

export function iconPng(id, size = 64) {
  const top = rgb(hue(id, 7), 0.7, 0.6);
  const bottom = rgb((hue(id, 7) + 40) % 360, 0.75, 0.42);
  const radius = size * 0.22;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 4);
    for (let x = 0; x < size; x++) {
      // Distance outside the rounded corner decides the edge's alpha.
      const cx = Math.min(Math.max(x + 0.5, radius), size - radius);
      const cy = Math.min(Math.max(y + 0.5, radius), size - radius);
      const d = Math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
      const alpha = Math.max(0, Math.min(1, 0.5 - d));
      const t = y / (size - 1);
      const inner = Math.hypot(x - size / 2, y - size / 2) < size * 0.2;
      const colour = inner ? [255, 255, 255] : top.map((c, i) => Math.round(c + (bottom[i] - c) * t));
      row.set([...colour, Math.round(alpha * 255)], 1 + x * 4);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8-bit RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
