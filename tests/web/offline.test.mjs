// The game after its first visit: the service worker has cached the build, so a reload with the
// network off (DevTools offline emulation, and the server itself gone) reaches the title and
// still has the save. A new build served later replaces the cached one on the next visit, and
// the save survives that too.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

let profile, browser, site;
before(async () => {
  // A copy of the build, so the test can make a "new build" of it.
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

// The service worker controls the page and holds this build in its cache.
async function cachedBuild(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    return (await caches.keys()).filter((k) => k.startsWith('hamster-mine-'));
  });
}

async function amethyst(page) {
  return (await h.command(page, 'state')).state.amethyst;
}

// Start-up, title, mine; taps the rock until some amethyst is saved and written to IndexedDB.
async function earnSomething(page) {
  await touchButton(page, 'StartUp.TapStartButton');
  await touchButton(page, 'Titlte.TapStartButton');
  await page.waitForFunction(() => JSON.parse(window.hamsterMine.automation('objects')).objects
                                 .some((o) => o.handler === 'Mine.TapMine'), {timeout: 30000});
  for (let i = 0; i < 40 && !(await amethyst(page) > 0); ++i) await h.touch(page, 0, -100);
  const gems = await amethyst(page);
  assert.ok(gems > 0, 'no amethyst after 40 taps');
  // Leaving the mine for the title saves, as a scene change does.
  await page.evaluate(() => window.hamsterMine.automation('quit'));
  await h.saveWritten(page);
  return gems;
}

async function reachTitle(page) {
  await touchButton(page, 'StartUp.TapStartButton');
  await h.waitForUi(page, (ui) => byHandler(ui, 'Titlte.TapStartButton'), 'the title');
}

test('the second visit starts with the network off, reaches the title and keeps the save',
     async () => {
  const server = await h.serve(site);
  const {page, problems} = await h.openGame(browser, server.url);
  const builds = await cachedBuild(page);
  assert.equal(builds.length, 1, `caches: ${builds}`);
  const gems = await earnSomething(page);

  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  server.close();
  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  await reachTitle(page);
  assert.equal(await amethyst(page), gems, 'the save after an offline start');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a new build replaces the cached one on the next visit and the save stays', async () => {
  const server = await h.serve(site);
  const {page} = await h.openGame(browser, server.url);
  const [oldBuild] = await cachedBuild(page);
  const gems = await amethyst(page).catch(() => null);

  // The next build: one changed file, readied as the build step does.
  appendFileSync(join(site, 'page.js'), '\nwindow.hmNextBuild = true;\n');
  execFileSync('/usr/bin/python3', [join(import.meta.dirname, '../../tools/web_offline.py'),
                                    site]);
  // The visit that finds the new worker installs it and drops the old cache...
  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  await page.waitForFunction(async (old) => {
    const keys = (await caches.keys()).filter((k) => k.startsWith('hamster-mine-'));
    return keys.length === 1 && keys[0] !== old;
  }, {timeout: 60000, polling: 200}, oldBuild);
  // ...and the one after runs it, from the cache, with the save as it was.
  server.close();
  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  assert.equal(await page.evaluate(() => window.hmNextBuild), true);
  await reachTitle(page);
  if (gems !== null) assert.equal(await amethyst(page), gems);
  await page.close();
});
