// Plays the browser build in headless Chromium: the game opens on its main menu, where taps set a
// volume and the graphics quality and enter level 1, after a reload the unlocks, the volume and
// the quality are still there, and Quit shows the menu again; the
// loading screen shows progress, the page loads
// cleanly, a drag on the joystick area moves the hero, holding the fire control (with the stick
// still held) makes bullets, the keys steer and fire, a tap on a buy button builds a tower for its
// souls, a level-up stops the game on its choice of upgrades until a tap on a card takes that one,
// saved data survives a reload, and on a dense phone screen the drawing buffer keeps to its budget
// while touches at the very edges still land on the right controls. Exits 0 when all pass, 1 on a
// failure, 77 when it cannot run here.
//
//   node web_test.mjs [SITE_DIR] [SCREENSHOT]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveSite } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const shot = path.resolve(process.argv[3] || path.join(root, 'build/web/screenshot.png'));
const shotOf = (name) => shot.replace(/\.png$/, `-${name}.png`);

const browser = await launchBrowser(site);
const server = await serveSite(site);
// SW_WEB_SCENE plays another scene of the packed content instead of Level1.
const sceneName = process.env.SW_WEB_SCENE || 'Level1';
const url = `${server.url}index.html?scene=${encodeURIComponent(sceneName)}`;

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
const near = (a, b, eps = 1.5) => Math.abs(a - b) <= eps;

// A page of the game on a phone of the given size; resolves once the game has started.
async function openGame(viewport, deviceScaleFactor, beforeLoad, at = url) {
  const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch: true });
  const page = await context.newPage();
  const errors = [], logs = [];
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  const g = {
    context, page, errors, logs, cdp,
    query: (what) => page.evaluate((w) => Module.soulwardQuery(w), what),
    touch: (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points }),
    frameWait: () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))),
    ready: () => page.waitForFunction(() => window.Module && (Module.soulwardReady || Module.soulwardStartFailed),
                                      null, { timeout: 90000 }).catch(() => {}),
    started: () => page.evaluate(() => !!(window.Module && Module.soulwardReady)),
  };
  const during = beforeLoad ? await beforeLoad(g) : null;
  await page.goto(at);
  await g.ready();
  g.loading = during ? await during() : null;
  return g;
}

// Waits for a few frames of the game to pass.
async function frames(g, n) {
  const f = (await g.query('stats')).frames;
  await g.page.waitForFunction((m) => Module.soulwardQuery('stats').frames >= m, f + n, { timeout: 20000 }).catch(() => {});
}

// A finger tap on the control at an object path, `along` of its width from the left.
async function tap(g, objectPath, along = 0.5) {
  const r = await g.query('control ' + objectPath);
  if (!r.found) return false;
  const at = { x: r.x + r.width * along, y: r.cy, id: 7 };
  await g.touch('touchStart', [at]);
  await frames(g, 2);
  await g.touch('touchEnd', []);
  await frames(g, 3);
  return true;
}

// Which quality button of the settings page is drawn in the marked colour ('Low+High' if more
// than one); opens no page itself.
async function qualityMarks(g) {
  const marked = [];
  for (const level of ['Low', 'Medium', 'High']) {
    const r = await g.query(`control MenuCanvas/SettingsScreen/Quality${level}`);
    if (r.found && r.color === '#C89A3AFF') marked.push(level);
  }
  return marked.join('+');
}

// The save file a won first level leaves: the unlock list with levels 1 and 2 open.
function saveWithTwoLevels() {
  const text = '{"boolList":[{"levelName":"Level1","locked":false},{"levelName":"Level2","locked":false},' +
               '{"levelName":"Level3","locked":true}]}';
  const head = [0, 1, 0, 0, 0, 255, 255, 255, 255, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0];
  const body = Buffer.from(text, 'utf8');
  const length = body.length < 128 ? [body.length] : [(body.length & 0x7f) | 0x80, body.length >> 7];
  return [...head, ...length, ...body, 0x0b];
}

// Drags a finger from `from` by `dx` CSS pixels, frame by frame, and keeps it down.
async function drag(g, id, from, dx) {
  await g.touch('touchStart', [{ ...from, id }]);
  let at = from;
  for (let i = 1; i <= 8; i++) {
    at = { x: from.x + (dx * i) / 8, y: from.y };
    await g.touch('touchMove', [{ ...at, id }]);
    await g.frameWait();
  }
  return { ...at, id };
}

// Waits for bullets in flight, up to three seconds; the most seen and the most pointers held.
async function bulletsWhile(g) {
  let most = 0, pointers = 0;
  for (let i = 0; i < 30 && most === 0; i++) {
    await g.page.waitForTimeout(100);
    const s = await g.query('stats');
    most = Math.max(most, s.bullets);
    pointers = Math.max(pointers, s.pointers);
  }
  return { most, pointers };
}

// Software GL draws few frames a second and a long frame counts as at most a tenth of a second,
// so moves are measured over game time rather than real time.
async function heroMovedBy(g, act, gameSeconds = 0.5) {
  const h0 = await g.query('hero');
  await act();
  const t0 = (await g.query('stats')).gameTime;
  await g.page.waitForFunction((t) => Module.soulwardQuery('stats').gameTime > t, t0 + gameSeconds, { timeout: 20000 })
    .catch(() => {});
  const h1 = await g.query('hero');
  return { dx: h1.x - h0.x, dz: h1.z - h0.z };
}
const moved = (m) => `moved (${m.dx.toFixed(2)}, ${m.dz.toFixed(2)})`;

let status = 1;
const pages = [];
try {
  // The main menu, the game's first screen: the first run shows level 1 alone open.
  const m = await openGame({ width: 1280, height: 720 }, 1, null, `${server.url}index.html`);
  pages.push(m);
  if (!(await m.started())) throw new Error('not started: ' + m.errors.join(' | '));
  const menu0 = await m.query('menu');
  check('the game opens on the main menu', menu0.scene === 'MainMenu', menu0.scene);
  check('the first run shows level 1 open and the rest covered',
        menu0.page === 0 && JSON.stringify(menu0.covers) === '[false,true,true]', JSON.stringify(menu0));
  // Settings by touch: the music slider tapped at its middle.
  const tapped = await tap(m, 'MenuCanvas/MainMenuScreen/SettingsButton') &&
                 await tap(m, 'MenuCanvas/SettingsScreen/AudioButton') &&
                 await tap(m, 'MenuCanvas/AudioSettingsScreen/MusicSlider', 0.5);
  const menu1 = await m.query('menu');
  check('a tap sets the music volume', tapped && Math.abs(menu1.music - 0.5) < 0.02, JSON.stringify(menu1));
  await m.page.screenshot({ path: shotOf('menu-audio') });
  await tap(m, 'MenuCanvas/AudioSettingsScreen/BackButton');
  // The quality in use is the marked button; a tap on Low marks it and draws the scene cheaper.
  const first = await qualityMarks(m);
  check('a first run marks High in the settings', first === 'High', first);
  await tap(m, 'MenuCanvas/SettingsScreen/QualityLow');
  await frames(m, 2);
  const low = await m.query('stats');
  const marked = await qualityMarks(m);
  check('a tap on Low marks Low alone', marked === 'Low', marked);
  check('at Low the scene is drawn smaller than the screen and without particles',
        low.quality === 'Low' && low.scenePixels[0] < low.screen[0] && low.scenePixels[1] < low.screen[1] &&
        low.effects === false && low.samples === 0, JSON.stringify(low));
  await m.page.screenshot({ path: shotOf('menu-settings') });
  await tap(m, 'MenuCanvas/SettingsScreen/BackButton');
  await m.page.screenshot({ path: shotOf('menu') });
  await tap(m, 'MenuCanvas/MainMenuScreen/LevelScroller/Level1Page/PlayButton');
  await frames(m, 3);
  const inLevel = await m.query('stats');
  check('a tap on Play enters level 1', inLevel.scene === 'Level1', inLevel.scene);
  // A won level saves its unlock; the file and the settings outlive a reload.
  const saved = await m.page.evaluate((bytes) => {
    try { FS.mkdir('/persistent/game_save'); } catch {}
    FS.writeFile('/persistent/game_save/unlockedLevels.txt', new Uint8Array(bytes));
    Module.ccall('soulward_mark_dirty', null, [], []);
    return true;
  }, saveWithTwoLevels());
  await m.page.waitForFunction(() => !Module.soulwardStorage.dirty && !Module.soulwardStorage.syncing, null,
                               { timeout: 10000 }).catch(() => {});
  await m.page.reload();
  await m.ready();
  await frames(m, 3);
  const menu2 = await m.query('menu');
  check('after a reload the menu opens on the unlocked level 2',
        saved && menu2.scene === 'MainMenu' && menu2.page === 1 && JSON.stringify(menu2.covers) === '[false,false,true]',
        JSON.stringify(menu2));
  check('after a reload the music volume is kept', Math.abs(menu2.music - 0.5) < 0.02, JSON.stringify(menu2));
  await tap(m, 'MenuCanvas/MainMenuScreen/SettingsButton');
  const keptMark = await qualityMarks(m);
  check('after a reload Low is still in use and marked', keptMark === 'Low' && (await m.query('stats')).quality === 'Low', keptMark);
  await tap(m, 'MenuCanvas/SettingsScreen/BackButton');

  // Quit: a page cannot close itself, so the game shows its menu again, opened afresh, and says so.
  const scroller = await m.query('control MenuCanvas/MainMenuScreen/LevelScroller');
  const finger = await drag(m, 8, { x: scroller.x + scroller.width * 0.3, y: scroller.y + scroller.height * 0.15 },
                            scroller.width * 0.5);
  await m.touch('touchEnd', []);
  await frames(m, 30);
  const swiped = await m.query('menu');
  check('a swipe turns the menu to the level 1 page', swiped.page === 0, JSON.stringify(swiped) + ' ' + JSON.stringify(finger));
  const quitLine = 'quit: the browser keeps the page open; back to the main menu';
  const quitTapped = await tap(m, 'MenuCanvas/MainMenuScreen/QuitButton');
  await frames(m, 5);
  const afterQuit = await m.query('menu');
  const mainShown = (await m.query('control MenuCanvas/MainMenuScreen/QuitButton')).found;
  const settingsHidden = !(await m.query('control MenuCanvas/SettingsScreen/BackButton')).found;
  check('a tap on Quit shows the main menu again on the unlocked level', quitTapped && afterQuit.scene === 'MainMenu' &&
        afterQuit.page === 1 && mainShown && settingsHidden, JSON.stringify(afterQuit));
  check('quitting in the browser is logged', m.logs.filter((l) => l === quitLine).length === 1,
        m.logs.filter((l) => l.startsWith('quit')).join(' | '));
  await m.page.screenshot({ path: shotOf('menu-after-quit') });
  await m.context.close();

  // A phone-sized landscape page at twice the pixel density, on a slow line so that the loading
  // screen can be watched: the game draws at 1280x720.
  const g = await openGame({ width: 640, height: 360 }, 2, async (g) => {
    await g.cdp.send('Network.enable');
    await g.cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 20, downloadThroughput: 400 * 1024, uploadThroughput: -1 });
    const seen = [];
    let shotTaken = false;
    const watch = setInterval(async () => {
      try {
        const s = await g.page.evaluate(() => {
          const el = (id) => document.getElementById(id);
          return el('loading') && { title: document.querySelector('#loading h1').textContent,
                                     text: el('status').textContent, value: Number(el('bar').getAttribute('aria-valuenow')),
                                     visible: el('loading').style.display !== 'none' };
        });
        if (!s || !s.visible) return;
        seen.push(s);
        if (!shotTaken && s.value > 20 && s.value < 90) {
          shotTaken = true;
          await g.page.screenshot({ path: shotOf('loading') });
        }
      } catch {}
    }, 50);
    return async () => {
      clearInterval(watch);
      await g.cdp.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      return seen;
    };
  });
  pages.push(g);
  const { page, query, touch } = g;
  check('the game starts', await g.started());
  if (!(await g.started())) throw new Error('not started: ' + g.errors.join(' | '));


  if (!(await g.started())) throw new Error('not started: ' + g.errors.join(' | '));

  const midway = g.loading.filter((s) => s.value > 0 && s.value < 100);
  check('the loading screen names the game and fills a bar', g.loading.length > 0 &&
        g.loading.every((s) => s.title === 'Soulward') && midway.length > 0,
        `${g.loading.length} looks, ${midway.length} part-way, last "${g.loading.at(-1)?.text}"`);
  const texts = [...new Set(g.loading.map((s) => s.text))];
  const raw = texts.filter((t) => /\d+\s*\/\s*\d+/.test(t));
  check('the loading screen shows no byte counts', raw.length === 0,
        raw.length ? raw.slice(0, 3).join(' | ') : texts.slice(0, 2).concat(texts.slice(-2)).join(' | '));
  check('the loading screen is gone once the game runs',
        await page.evaluate(() => document.getElementById('loading').style.display === 'none'));

  // Software GL draws few frames a second, so frames are waited for rather than timed.
  const s0 = await query('stats');
  await page.waitForFunction((n) => Module.soulwardQuery('stats').frames > n + 5, s0.frames, { timeout: 10000 })
    .catch(() => {});
  const s1 = await query('stats');
  check('frames run', s1.frames > s0.frames + 5, `${s0.frames} -> ${s1.frames}`);
  check('the drawing buffer follows the pixel ratio', s1.screen[0] === 1280 && s1.screen[1] === 720, JSON.stringify(s1.screen));
  check('WebGL2 is in use', s1.webgl === true);

  // Steer right with a finger on the joystick area.
  const stick = await query('joystick');
  const hero0 = await query('hero');
  let stickFinger = null;
  const haveStick = check(`${sceneName} has a joystick area`, stick.found);
  const haveHero = check(`${sceneName} has a hero`, hero0.found);
  if (haveStick && haveHero) {
    const m = await heroMovedBy(g, async () => {
      stickFinger = await drag(g, 1, { x: stick.x + Math.min(stick.width * 0.3, 120), y: stick.cy }, 80);
    });
    check('dragging the stick right moves the hero right', m.dx > 0.5 && Math.abs(m.dz) < m.dx, moved(m));
  }

  // Hold fire with a second finger while the first still steers.
  const fire = await query('fire');
  if (check(`${sceneName} has a fire control`, fire.found)) {
    const fireFinger = { x: fire.cx, y: fire.cy, id: 2 };
    await touch('touchStart', stickFinger ? [stickFinger, fireFinger] : [fireFinger]);
    const { most, pointers } = await bulletsWhile(g);
    check('holding fire makes bullets', most > 0, `${most} in flight`);
    if (stickFinger) check('both fingers are held at once', pointers === 2, `${pointers} pointers`);
  }
  await touch('touchEnd', []);
  await page.waitForTimeout(1500);  // bullets fly out, the hero stops

  // The keys work the same controls; each move is undone by the next, in open ground.
  if (haveHero) {
    for (const [key, axis, sign] of [['KeyA', 'dx', -1], ['KeyD', 'dx', 1], ['KeyS', 'dz', -1], ['ArrowUp', 'dz', 1]]) {
      const m = await heroMovedBy(g, () => page.keyboard.down(key), 0.3);
      await page.keyboard.up(key);
      const f = (await query('stats')).frames;
      await page.waitForFunction((n) => Module.soulwardQuery('stats').frames > n, f + 2, { timeout: 10000 }).catch(() => {});
      const other = axis === 'dx' ? m.dz : m.dx;
      check(`holding ${key} moves the hero`, m[axis] * sign > 0.5 && Math.abs(other) < Math.abs(m[axis]), moved(m));
    }
    await page.waitForTimeout(300);
  }
  if (fire.found) {
    await page.waitForFunction(() => Module.soulwardQuery('stats').bullets === 0, null, { timeout: 8000 }).catch(() => {});
    const before = (await query('stats')).bullets;
    await page.keyboard.down('Space');
    const { most } = await bulletsWhile(g);
    await page.keyboard.up('Space');
    check('holding Space makes bullets', before === 0 && most > 0, `${before} before, ${most} in flight`);
  }

  // Build by touch: a tap on the damage tower's buy button raises a tower on the square under the
  // hero and spends the souls it costs.
  const buy = await query('control:BuyDamage');
  if (check(`${sceneName} has a buy button the opening souls cover`, buy.found && buy.interactable, JSON.stringify(buy))) {
    const souls0 = (await query('text:SoulsTxt')).text;
    const towers0 = (await query('tagged:DamageableTower')).count;
    await touch('touchStart', [{ x: buy.cx, y: buy.cy, id: 5 }]);
    await g.frameWait();
    await touch('touchEnd', []);
    await page.waitForFunction((n) => Module.soulwardQuery('tagged:DamageableTower').count > n, towers0, { timeout: 10000 })
      .catch(() => {});
    await g.frameWait();
    const towers1 = (await query('tagged:DamageableTower')).count;
    const souls1 = (await query('text:SoulsTxt')).text;
    check('tapping the buy button builds a tower', towers1 === towers0 + 1, `${towers0} -> ${towers1} towers`);
    check('the tower costs its souls', Number(souls1) === Number(souls0) - 10, `${souls0} -> ${souls1} souls`);
    check('the spent button greys out', (await query('control:BuyDamage')).interactable === false);
    await page.screenshot({ path: shotOf('build') });
  }

  // Figures for the report, after a few seconds of play.
  await page.waitForTimeout(1000);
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
  console.log(`screenshots: ${shot} and ${shotOf('*')}`);

  // Enough experience for a level: the game stops on the choice of three cards, and a tap on the
  // middle one changes that card's number (only that one) and resumes.
  const choice0 = await query('choice');
  if (check(`${sceneName} has an upgrade choice`, choice0.found)) {
    const number = (n) => page.evaluate((name) => Module.ccall('soulward_number', 'number', ['string'], [name]), n);
    const threshold = await number('PlayerMaxExp');
    const setExp = await page.evaluate((v) => Module.ccall('soulward_set_number', 'number', ['string', 'number'],
                                                           ['PlayerCurrentExp', v]), threshold);
    check('the experience can be set to the threshold', setExp === 1 && threshold > 0, `${threshold}`);
    await page.waitForFunction(() => Module.soulwardQuery('choice').open, null, { timeout: 10000 }).catch(() => {});
    const open = await query('choice');
    const card = open.places[1] || {};
    check('a level-up stops the game on three cards', open.open && open.timeScale === 0 &&
          open.places.every((p) => p.stat), JSON.stringify(open));
    await page.screenshot({ path: shotOf('upgrade') });
    const f0 = (await query('stats')).frames;
    await page.waitForFunction((n) => Module.soulwardQuery('stats').frames > n + 2, f0, { timeout: 10000 }).catch(() => {});
    check('the game stays stopped while the cards show', (await query('choice')).timeScale === 0);
    await touch('touchStart', [{ x: card.cx, y: card.cy, id: 7 }]);
    await g.frameWait();
    await touch('touchEnd', []);
    await page.waitForFunction(() => !Module.soulwardQuery('choice').open, null, { timeout: 10000 }).catch(() => {});
    const after = await query('choice');
    check('a tap on a card takes that upgrade and resumes', !after.open && after.offers === open.offers - 1 &&
          after.timeScale === 1, `${open.offers} -> ${after.offers} offers, time scale ${after.timeScale}`);
    const values = [];
    for (const p of open.places) values.push(await number(p.stat));
    check(`the tapped card changes ${card.stat}`, values[1] !== card.value, `${card.value} -> ${values[1]}`);
    check('the other cards change nothing', open.places.every((p, i) => i === 1 || p.stat === card.stat || values[i] === p.value),
          JSON.stringify(values));
  }

  // Saved data outlives a reload: a file the game's file helper writes is written back by itself.
  const stamp = `probe ${Date.now()}`;
  const wrote = await page.evaluate((t) => Module.ccall('soulward_write_data', 'number', ['string', 'string'],
                                                        ['web-test-probe.txt', t]), stamp);
  check('the game writes a file in its data folder', wrote === 1);
  await page.waitForFunction(() => Module.soulwardStorage.saves > 0 && !Module.soulwardStorage.dirty
                                   && !Module.soulwardStorage.syncing, null, { timeout: 10000 }).catch(() => {});
  await page.reload();
  await g.ready();
  const kept = await page.evaluate(() => {
    try { return FS.readFile('/persistent/web-test-probe.txt', { encoding: 'utf8' }); } catch { return null; }
  });
  check('saved data survives a reload', kept === stamp, kept === null ? 'file missing' : '');

  // A dense phone held either way: the buffer keeps to the top quality level's budget (twice the
  // CSS pixels at most), and touches map onto the controls through the reduced buffer.
  for (const [name, viewport, want] of [['landscape', { width: 844, height: 390 }, [1688, 780]],
                                        ['portrait', { width: 390, height: 844 }, [780, 1688]]]) {
    const p = await openGame(viewport, 3);
    pages.push(p);
    if (!check(`the game starts on a ${name} phone`, await p.started())) continue;
    await p.page.waitForFunction(() => Module.soulwardQuery('stats').frames > 3, null, { timeout: 10000 }).catch(() => {});
    const s = await p.query('stats');
    check(`a ${name} phone at pixel ratio 3 draws ${want.join('x')}`, s.screen[0] === want[0] && s.screen[1] === want[1],
          JSON.stringify(s.screen));
    const st = await p.query('joystick'), fi = await p.query('fire');
    const inside = (r) => r.x >= -1 && r.y >= -1 && r.x + r.width <= viewport.width + 1 && r.y + r.height <= viewport.height + 1;
    check(`on a ${name} phone the stick area is on the left, fire on the right, apart and on screen`,
          st.found && fi.found && near(st.x, 0) && st.x + st.width <= fi.x && inside(st) && inside(fi),
          `stick ${JSON.stringify([st.x, st.y, st.width, st.height])}, fire ${JSON.stringify([fi.x, fi.y, fi.width, fi.height])}`);
    if (name === 'landscape') {
      const m = await heroMovedBy(p, () => drag(p, 1, { x: 0, y: st.cy }, 60));
      check('a drag from the very left edge steers the hero right', m.dx > 0.5 && Math.abs(m.dz) < m.dx, moved(m));
      await p.touch('touchEnd', []);
      await p.touch('touchStart', [{ x: fi.x + fi.width - 2, y: fi.y + 2, id: 3 }]);
      await p.page.waitForFunction(() => Module.soulwardQuery('fire').pressed, null, { timeout: 5000 }).catch(() => {});
      const held = (await p.query('fire')).pressed;
      await p.touch('touchEnd', []);
      check('a touch at the corner of the fire control holds fire', held === true);
    }
    await p.page.waitForTimeout(500);
    await p.page.screenshot({ path: shotOf(`phone-${name}`) });
  }

  const errors = pages.flatMap((p) => p.errors);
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
