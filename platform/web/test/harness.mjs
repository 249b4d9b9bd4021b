// What the browser test and the start-up measurement share: a static server for the built site,
// headless Chromium, and the exit code for "cannot run here".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

export const SKIP = 77;

export function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

// Resolves to Chromium running headless, or leaves with SKIP when it or playwright-core is missing.
export async function launchBrowser(site) {
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    skip('playwright-core is not installed (npm install in platform/web/test)');
  }
  const executablePath = findChromium();
  if (!executablePath) skip('no chromium on PATH');
  if (!fs.existsSync(path.join(site, 'soulward.wasm'))) skip(`no web build in ${site}`);
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

// A static server on the loopback address, with the wasm type that streaming compilation wants,
// and gzip where the browser asks for it, as web hosts do. Resolves to { url, close }.
export async function serveSite(site) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const packed = new Map();
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, rel);
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = `${file}:${fs.statSync(file).mtimeMs}`;
      if (!packed.has(key)) packed.set(key, zlib.gzipSync(body, { level: 9 }));
      body = packed.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers).end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Notes, in page time (milliseconds since the page started), the first animation frame after
// the game started and the first after it drew a frame. Run before the page's own scripts.
export function watchFirstFrame() {
  const tick = () => {
    const M = window.Module;
    if (M && M.soulwardReady && window.soulwardReadyAt === undefined) window.soulwardReadyAt = performance.now();
    if (M && M.soulwardReady && M.soulwardQuery('stats').frames > 0) {
      window.soulwardFirstFrameAt = performance.now();
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}
