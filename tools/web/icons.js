// The page's icons as PNGs, drawn from the shapes of icon.svg:
//   icon-192.png, icon-512.png      rounded corners, for "any" use
//   icon-maskable-512.png           full bleed, the picture inside the
//                                   middle 80 % circle a launcher keeps
//   apple-touch-icon.png            180x180, full bleed (iOS rounds it)
// node icons.js DIR writes them into DIR.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const background = [0x10, 0x18, 0x28];
// The picture on a 512 grid: rounded rectangles [x, y, w, h, radius, colour] and a ball.
const shapes = [
  { rect: [96, 88, 128, 128, 24], color: [0xe0, 0x48, 0x6b] },
  { rect: [288, 152, 128, 128, 24], color: [0x3d, 0xb8, 0xf5] },
  { circle: [256, 330, 26], color: [0xf5, 0xb8, 0x3d] },
  { rect: [226, 360, 60, 90, 12], color: [0xe8, 0xec, 0xf4] },
  { rect: [176, 430, 160, 40, 20], color: [0xe8, 0xec, 0xf4] },
];

function insideRoundedRect(x, y, [rx, ry, w, h, r]) {
  if (x < rx || y < ry || x > rx + w || y > ry + h) return false;
  const cx = Math.min(Math.max(x, rx + r), rx + w - r);
  const cy = Math.min(Math.max(y, ry + r), ry + h - r);
  return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

// The colour at a point of the 512 grid; null outside the icon.
function colorAt(x, y, { cornerRadius, scale, middle }) {
  if (!insideRoundedRect(x, y, [0, 0, 512, 512, cornerRadius])) return null;
  // The picture scaled about its middle (the maskable icon's is smaller).
  const px = 256 + (x - 256) / scale;
  const py = middle + (y - 256) / scale;
  let color = background;
  for (const shape of shapes) {
    const hit = shape.rect
      ? insideRoundedRect(px, py, shape.rect)
      : (px - shape.circle[0]) ** 2 + (py - shape.circle[1]) ** 2 <= shape.circle[2] ** 2;
    if (hit) color = shape.color;
  }
  return color;
}

// RGBA pixels, 4x4 samples a pixel for smooth edges.
function draw(size, style) {
  const pixels = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const color = colorAt(((x + (sx + 0.5) / n) * 512) / size, ((y + (sy + 0.5) / n) * 512) / size, style);
          if (!color) continue;
          sum[0] += color[0];
          sum[1] += color[1];
          sum[2] += color[2];
          sum[3] += 255;
        }
      }
      const covered = sum[3] / 255;
      const at = (y * size + x) * 4;
      for (let c = 0; c < 3; c++) pixels[at + c] = covered ? Math.round(sum[c] / covered) : 0;
      pixels[at + 3] = Math.round(sum[3] / (n * n));
    }
  }
  return pixels;
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function encodePng(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) pixels.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const rounded = { cornerRadius: 96, scale: 1, middle: 256 };
// The picture's middle is (256, 279) and it reaches 249 units from there;
// the safe circle of a maskable icon has a radius of 0.4 x 512 = 205.
const fullBleed = { cornerRadius: 0, scale: 0.78, middle: 279 };
const icons = [
  ['icon-192.png', 192, rounded],
  ['icon-512.png', 512, rounded],
  ['icon-maskable-512.png', 512, fullBleed],
  ['apple-touch-icon.png', 180, fullBleed],
];

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node icons.js DIR');
  process.exit(2);
}
for (const [name, size, style] of icons) fs.writeFileSync(path.join(dir, name), encodePng(size, draw(size, style)));
