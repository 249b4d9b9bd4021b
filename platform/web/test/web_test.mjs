// Plays the browser build in headless Chromium: the page loads cleanly, a drag on the joystick
// area moves the hero, holding the fire control (with the stick still held) makes bullets, and
// saved data survives a reload. Exits 0 when all pass, 1 on a failure, 77 when it cannot run here.
//
//   node web_test.mjs [SITE_DIR] [SCREENSHOT]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const SKIP = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const shot = path.resolve(process.argv[3] || path.join(root, 'build/web/screenshot.png'));

function skip(why) {
  console.log(`web test skipped: ${why}`);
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

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not installed (npm install in platform/web/test)');
}
const executablePath = findChromium();
if (!executablePath) skip('no chromium on PATH');
if (!fs.existsSync(path.join(site, 'soulward.wasm'))) skip(`no web build in ${site}`);

// A static server on the loopback address, with the wasm type that streaming compilation wants.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, rel);
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
// SW_WEB_SCENE plays another scene of the packed content instead of Level1.
const sceneName = process.env.SW_WEB_SCENE || 'Level1';
const url = `http://127.0.0.1:${server.address().port}/index.html?scene=${encodeURIComponent(sceneName)}`;

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
});
let status = 1;
try {
  // A phone-sized landscape page at twice the pixel density: the game draws at 1280x720.
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const query = (what) => page.evaluate((w) => Module.soulwardQuery(w), what);
  const ready = async () => {
    await page.waitForFunction(() => window.Module && (Module.soulwardReady || Module.soulwardStartFailed),
                               null, { timeout: 90000 }).catch(() => {});
  };

  await page.goto(url);
  await ready();
  const started = await page.evaluate(() => !!(window.Module && Module.soulwardReady));
  check('the game starts', started);
  if (!started) throw new Error('not started: ' + errors.join(' | '));

  // Software GL draws few frames a second, so frames are waited for rather than timed.
  const s0 = await query('stats');
  await page.waitForFunction((n) => Module.soulwardQuery('stats').frames > n + 5, s0.frames, { timeout: 10000 })
    .catch(() => {});
  const s1 = await query('stats');
  check('frames run', s1.frames > s0.frames + 5, `${s0.frames} -> ${s1.frames}`);
  check('the drawing buffer follows the pixel ratio', s1.screen[0] === 1280 && s1.screen[1] === 720, JSON.stringify(s1.screen));
  check('WebGL2 is in use', s1.webgl === true);

  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const frameWait = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

  // Steer right with a finger on the joystick area.
  const stick = await query('joystick');
  const hero0 = await query('hero');
  let stickFinger = null;
  const haveStick = check(`${sceneName} has a joystick area`, stick.found);
  const haveHero = check(`${sceneName} has a hero`, hero0.found);
  if (haveStick && haveHero) {
    const sx = stick.x + Math.min(stick.width * 0.3, 120);
    const sy = stick.cy;
    stickFinger = { x: sx, y: sy, id: 1 };
    await touch('touchStart', [stickFinger]);
    for (let i = 1; i <= 8; i++) {
      stickFinger = { x: sx + i * 10, y: sy, id: 1 };
      await touch('touchMove', [stickFinger]);
      await frameWait();
    }
    await page.waitForTimeout(1000);
    const hero1 = await query('hero');
    const dx = hero1.x - hero0.x, dz = hero1.z - hero0.z;
    check('dragging the stick right moves the hero right', dx > 0.5 && Math.abs(dz) < dx,
                    `moved (${dx.toFixed(2)}, ${dz.toFixed(2)})`);
  }

  // Hold fire with a second finger while the first still steers.
  const fire = await query('fire');
  if (check(`${sceneName} has a fire control`, fire.found)) {
    const fireFinger = { x: fire.cx, y: fire.cy, id: 2 };
    const fingers = stickFinger ? [stickFinger, fireFinger] : [fireFinger];
    await touch('touchStart', fingers);
    let most = 0;
    let pointers = 0;
    for (let i = 0; i < 30 && most === 0; i++) {
      await page.waitForTimeout(100);
      const s = await query('stats');
      most = Math.max(most, s.bullets);
      pointers = Math.max(pointers, s.pointers);
    }
    check('holding fire makes bullets', most > 0, `${most} in flight`);
    if (stickFinger) check('both fingers are held at once', pointers === 2, `${pointers} pointers`);
    await touch('touchEnd', []);
  } else if (stickFinger) {
    await touch('touchEnd', []);
  }

  // Figures for the report, after a few seconds of play.
  await page.waitForTimeout(2000);
  const stats = await query('stats');
  const fps = await page.evaluate(() => new Promise((r) => {
    let n = 0; const t0 = performance.now();
    const tick = () => (++n < 60 ? requestAnimationFrame(tick) : r((n * 1000) / (performance.now() - t0)));
    requestAnimationFrame(tick);
  }));
  console.log(`figures: draw calls ${stats.drawCalls}, median frame ${stats.medianFrameMs.toFixed(2)} ms, ` +
              `${fps.toFixed(1)} frames/s, ${stats.frames} frames, audio ${await page.evaluate(() => Module.soulwardAudioState())}`);
  fs.mkdirSync(path.dirname(shot), { recursive: true });
  await page.screenshot({ path: shot });
  console.log(`screenshot: ${shot}`);

  // Saved data outlives a reload: a file written in the data folder is written back by itself.
  const stamp = `probe ${Date.now()}`;
  await page.evaluate((t) => FS.writeFile('/persistent/web-test-probe.txt', t), stamp);
  await page.waitForFunction(() => Module.soulwardStorage.saves > 0 && !Module.soulwardStorage.dirty
                                   && !Module.soulwardStorage.syncing, null, { timeout: 10000 }).catch(() => {});
  await page.reload();
  await ready();
  const kept = await page.evaluate(() => {
    try { return FS.readFile('/persistent/web-test-probe.txt', { encoding: 'utf8' }); } catch { return null; }
  });
  check('saved data survives a reload', kept === stamp, kept === null ? 'file missing' : '');

  check('no console errors', errors.length === 0, errors.slice(0, 5).join(' | '));
  status = results.every(Boolean) ? 0 : 1;
} catch (e) {
  console.log(`FAIL ${e.message}`);
  results.push(false);
} finally {
  await browser.close();
  server.close();
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(status);
