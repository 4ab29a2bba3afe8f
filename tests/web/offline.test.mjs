// The game after its first visit: the service worker has kept the build, so a reload with the
// network off (DevTools offline emulation, and the server itself gone) reaches the title and
// still has the save. A new build put on the server replaces the kept one on the next visit,
// and the save survives that too. And the first download, as the browser receives it
// (compressed), stays within 2.5 MB.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

const kOfflineStep = join(dirname(fileURLToPath(import.meta.url)), '../../tools/web_offline.py');
const kFirstDownloadBudget = 2.5e6;

let profile, browser, site;
before(async () => {
  // A copy of the site, so that the test can put a new build of it on the server.
  site = mkdtempSync(join(tmpdir(), 'hm-site-'));
  cpSync(h.kBuild, site, {recursive: true});
  profile = h.newProfile();
  browser = await h.launch(profile);
});
after(async () => {
  if (browser) await browser.close();
  h.dropProfile(profile);
  rmSync(site, {recursive: true, force: true});
});

const byHandler = (ui, handler) => ui.find((e) => e.handler === handler && e.visible);

async function touchButton(page, handler) {
  const ui = await h.waitForUi(page, (u) => {
    const b = byHandler(u, handler);
    return b && b.interactable;
  }, `the button ${handler}`);
  const b = byHandler(ui, handler);
  await h.touch(page, b.x, b.y);
}

// The names of the builds the browser keeps, once the service worker controls the page.
async function keptBuilds(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    return (await caches.keys()).filter((k) => k.startsWith('hamster-mine-'));
  });
}

async function toTitle(page) {
  await touchButton(page, 'StartUp.TapStartButton');
  await h.waitForUi(page, (ui) => byHandler(ui, 'Titlte.TapStartButton'), 'the title');
}

// From the title into the mine; the amethyst the save holds.
async function amethystInMine(page) {
  await touchButton(page, 'Titlte.TapStartButton');
  await page.waitForFunction(() => JSON.parse(window.hamsterMine.automation('objects')).objects
                                 .some((o) => o.handler === 'Mine.TapMine'), {timeout: 30000});
  return (await h.command(page, 'state')).state.amethyst;
}

test('the first visit sends at most 2.5 MB, compressed', async () => {
  const server = await h.serve(site);
  const page = await browser.newPage();
  await page.setViewport(h.kPhone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  const received = new Map();  // request → bytes on the wire
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => received.set(e.requestId, e.encodedDataLength));
  await page.goto(server.url, {waitUntil: 'load'});
  await h.waitStarted(page);
  await keptBuilds(page);
  const total = [...received.values()].reduce((a, b) => a + b, 0);
  const wasm = [...urls].find(([, u]) => u.endsWith('.wasm'));
  assert.ok(wasm, 'the wasm was never fetched');
  const wasmSize = statSync(join(site, 'hamster-mine.wasm')).size;
  assert.ok(received.get(wasm[0]) < 0.5 * wasmSize, `the wasm came uncompressed`);
  assert.ok(total <= kFirstDownloadBudget, `the first visit received ${total} bytes`);
  console.log(`first visit: ${received.size} requests, ${total} bytes received`);
  await page.close();
  server.close();
  // A fresh profile for the tests that follow: this one may have run on a half-kept build.
  await browser.close();
  h.dropProfile(profile);
  profile = h.newProfile();
  browser = await h.launch(profile);
});

test('the second visit starts with the network off, reaches the title and keeps the save',
     async () => {
  const server = await h.serve(site);
  const {page, problems} = await h.openGame(browser, server.url);
  assert.equal((await keptBuilds(page)).length, 1);
  await toTitle(page);
  await amethystInMine(page);
  await h.touch(page, 0, -100);  // the first tap pays, and opens the tutorial's panel
  await touchButton(page, 'Tutorial.TapTutorialWindow');
  const gems = (await h.command(page, 'state')).state.amethyst;
  assert.ok(gems > 0, 'no amethyst from the first tap');
  await h.saveByHiding(browser, page);

  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  server.close();
  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  await toTitle(page);
  assert.equal(await amethystInMine(page), gems, 'the save after an offline start');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a new build replaces the kept one on the next visit and the save stays', async () => {
  const server = await h.serve(site);
  const {page, problems} = await h.openGame(browser, server.url);
  const [oldBuild] = await keptBuilds(page);
  await toTitle(page);
  const gems = await amethystInMine(page);

  // The next build: one file changed, the site readied again as the build does it.
  appendFileSync(join(site, 'page.js'), '\nwindow.hmNextBuild = true;\n');
  execFileSync('/usr/bin/python3', [kOfflineStep, site, 'index.html', 'page.js',
                                    'manifest.webmanifest', 'privacy.html', 'icons',
                                    'hamster-mine.js', 'hamster-mine.wasm', 'hamster-mine.data']);
  // The visit that finds the new worker still runs the kept build, while the new one is
  // fetched and the old one dropped...
  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  assert.equal(await page.evaluate(() => window.hmNextBuild), undefined);
  await page.waitForFunction(async (old) => {
    const keys = (await caches.keys()).filter((k) => k.startsWith('hamster-mine-'));
    return keys.length === 1 && keys[0] !== old;
  }, {timeout: 60000, polling: 200}, oldBuild);
  // ...and the visit after that runs the new build, from the cache alone, on the same save.
  server.close();
  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  assert.equal(await page.evaluate(() => window.hmNextBuild), true);
  await toTitle(page);
  assert.equal(await amethystInMine(page), gems, 'the save after the new build');
  assert.deepEqual(problems, []);
  await page.close();
});
