// Runs the browser build in Debian's Chromium, headless, through puppeteer-core: a static
// server of the build folder on a free port, a browser with a profile of its own (so IndexedDB
// lives as long as the test wants), and pages the size of a phone, touched like one.
import {mkdtempSync, readFileSync, rmSync, existsSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import puppeteer from 'puppeteer-core';

export const kBuild = process.env.HM_WEB_BUILD;
export const kChromium = process.env.HM_CHROMIUM || '/usr/bin/chromium';
// A phone held upright: CSS pixels, three device pixels each.
export const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.css': 'text/css',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};

export function serve(folder) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(folder) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const type = kTypes[extname(file)] || 'application/octet-stream';
    // The build's brotli or gzip copy where the browser takes it, as tools/web/serve.py sends.
    const offered = (req.headers['accept-encoding'] || '').split(',').map((e) => e.split(';')[0].trim());
    for (const [suffix, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
      if (offered.includes(encoding) && existsSync(file + suffix)) {
        res.writeHead(200, {'Content-Type': type, 'Content-Encoding': encoding,
                            'Vary': 'Accept-Encoding'});
        res.end(readFileSync(file + suffix));
        return;
      }
    }
    res.writeHead(200, {'Content-Type': type});
    res.end(readFileSync(file));
  });
  // Closing drops the open connections too: the network is gone for the page.
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({url: `http://127.0.0.1:${server.address().port}/`, close});
  }));
}

export function newProfile() {
  return mkdtempSync(join(tmpdir(), 'hm-chromium-'));
}

export function dropProfile(profile) {
  rmSync(profile, {recursive: true, force: true});
}

export async function launch(profile) {
  const args = [
    '--headless=new',
    `--user-data-dir=${profile}`,
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    // Hidden pages keep running in a headless browser; the tests hide them on purpose only.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root only
  return puppeteer.launch({executablePath: kChromium, headless: true, args, defaultViewport: null,
                           protocolTimeout: 120000});
}

// A phone-sized page of the game, started; `problems` collects console errors and page errors.
export async function openGame(browser, url, {waitStart = true} = {}) {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(url, {waitUntil: 'load'});
  if (waitStart) await waitStarted(page);
  return {page, problems};
}

export async function waitStarted(page) {
  await page.waitForFunction(() => window.hamsterMine && window.hamsterMine.started,
                             {timeout: 60000});
}

// One automation command; its JSON reply.
export async function command(page, line) {
  const reply = await page.evaluate((l) => window.hamsterMine.automation(l), line);
  return JSON.parse(reply);
}

// Waits until `predicate(ui)` holds for the game's UI listing, or fails after `timeoutMs`.
export async function waitForUi(page, predicate, what, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const ui = (await command(page, 'ui')).ui;
    if (predicate(ui)) return ui;
    if (Date.now() > until) throw new Error(`waited for ${what}; the UI: ${JSON.stringify(ui)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A real touch at world point (x, y), sent through the DevTools protocol as a finger would.
export async function touch(page, x, y) {
  const point = await worldToPage(page, x, y);
  await page.touchscreen.touchStart(point.x, point.y);
  await new Promise((r) => setTimeout(r, 40));
  await page.touchscreen.touchEnd();
}

// The page point (CSS pixels) of world point (x, y): the 360 x 640 view letterboxed into the
// canvas as the game does.
export async function worldToPage(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const scale = Math.min(box.width / 360, box.height / 640);
  const offX = (box.width - 360 * scale) / 2, offY = (box.height - 640 * scale) / 2;
  return {x: box.left + offX + (x + 180) * scale, y: box.top + offY + (320 - y) * scale};
}

export async function saveWritten(page) {
  return page.evaluate(() => window.hamsterMine.saveWritten());
}

// Hides `page` behind another tab of `browser`, which saves, and waits for the save to reach
// IndexedDB; the page is in front again afterwards.
export async function saveByHiding(browser, page) {
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  await saveWritten(page);
  await other.close();
  await page.bringToFront();
}

// The page's picture as RGBA rows, decoded by the page itself from a screenshot (no image
// library needed here): {width, height, data}.
export async function picture(page, {scale = 1} = {}) {
  const png = await page.screenshot({encoding: 'base64'});
  return decodeInPage(page, 'data:image/png;base64,' + png, scale);
}

// Any image address the page can load, decoded as above; `scale` shrinks it (averaging).
export async function decodeInPage(page, source, scale = 1) {
  return page.evaluate(async (src, s) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const w = Math.max(1, Math.round(img.width * s)), hgt = Math.max(1, Math.round(img.height * s));
    const c = new OffscreenCanvas(w, hgt);
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(img, 0, 0, w, hgt);
    return {width: w, height: hgt, data: Array.from(g.getImageData(0, 0, w, hgt).data)};
  }, source, scale);
}
