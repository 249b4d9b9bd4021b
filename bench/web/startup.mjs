// Time from page start to the game's first drawn frame in headless Chromium, for a built site
// (platform/web/build.sh prints the download size). Each load is a fresh browser context, so
// nothing comes from a cache.
//
//   node bench/web/startup.mjs [SITE_DIR] [LOADS]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveSite, watchFirstFrame } from '../../platform/web/test/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const loads = Number(process.argv[3] || 5);

const phones = [
  { name: 'landscape 640x360 x2', viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 },
  { name: 'portrait 390x844 x3', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
];
const browser = await launchBrowser(site);
const server = await serveSite(site);
try {
  for (const phone of phones) {
    const times = [];
    for (let i = 0; i < loads; i++) {
      const context = await browser.newContext({ ...phone, hasTouch: true });
      const page = await context.newPage();
      await page.addInitScript(watchFirstFrame);
      await page.goto(server.url + 'index.html');
      await page.waitForFunction(() => window.soulwardFirstFrameAt !== undefined, null, { timeout: 120000 });
      times.push(await page.evaluate(() => window.soulwardFirstFrameAt));
      await context.close();
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`first frame, ${phone.name}: median ${median.toFixed(0)} ms of ${loads} loads ` +
                `(${times.map((t) => t.toFixed(0)).join(', ')})`);
  }
} finally {
  await browser.close();
  server.close();
}
