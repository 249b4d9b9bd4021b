// Time from page start to the game's first drawn frame in headless Chromium, for a built site
// (platform/web/build.sh prints the download size), served gzipped: on the loopback line, and on
// a phone's line of 12 Mbit/s with 40 ms round trips. Each load is a fresh browser context, so
// nothing comes from a cache.
//
//   node bench/web/startup.mjs [SITE_DIR] [LOADS]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveSite, watchFirstFrame } from '../../platform/web/test/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const loads = Number(process.argv[3] || 5);

const landscape = { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 };
const portrait = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const phoneLine = { offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 1e6 };
const phones = [
  { name: 'landscape 640x360 x2', ...landscape },
  { name: 'portrait 390x844 x3', ...portrait },
  { name: 'landscape 640x360 x2 on 12 Mbit/s', ...landscape, line: phoneLine },
];
const browser = await launchBrowser(site);
const server = await serveSite(site);
try {
  for (const phone of phones) {
    const times = [], readies = [];
    for (let i = 0; i < loads; i++) {
      const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor,
                                                  hasTouch: true });
      const page = await context.newPage();
      if (phone.line) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', phone.line);
      }
      await page.addInitScript(watchFirstFrame);
      await page.goto(server.url + 'index.html');
      await page.waitForFunction(() => window.soulwardFirstFrameAt !== undefined, null, { timeout: 120000 });
      const t = await page.evaluate(() => [window.soulwardReadyAt, window.soulwardFirstFrameAt]);
      readies.push(t[0]);
      times.push(t[1]);
      await context.close();
    }
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    console.log(`first frame, ${phone.name}: median ${median(times).toFixed(0)} ms of ${loads} loads ` +
                `(started at ${median(readies).toFixed(0)} ms; ${times.map((t) => t.toFixed(0)).join(', ')})`);
  }
} finally {
  await browser.close();
  server.close();
}
