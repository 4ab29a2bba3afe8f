// A save made by the desktop program opens in the browser build as it is: the desktop game
// taps the rock once and quits (its WAL save, written by the desktop's SQLite), the file is
// put into the page's IndexedDB where the browser build keeps its save folder, and the
// browser build's mine shows what the desktop saved.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

const kDesktopGame = process.env.HM_DESKTOP_GAME;

let server, profile, browser, data;
before(async () => {
  server = await h.serve(h.kBuild);
  profile = h.newProfile();
  browser = await h.launch(profile);
  data = mkdtempSync(join(tmpdir(), 'hm-desktop-save-'));
});
after(async () => {
  if (browser) await browser.close();
  server.close();
  h.dropProfile(profile);
  rmSync(data, {recursive: true, force: true});
});

// The folder's files as IDBFS keeps them: one record per file, keyed by its path in the
// program's file system, in the database named after the folder.
async function plant(page, files) {
  await page.evaluate(async (entries) => {
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('/save', 21);
      req.onupgradeneeded = () => {
        const store = req.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const now = new Date();
      store.put({timestamp: now, mode: 0o40777}, '/save');
      for (const [name, bytes] of Object.entries(entries)) {
        store.put({timestamp: now, mode: 0o100666, contents: new Uint8Array(bytes)},
                  '/save/' + name);
      }
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, files);
}

test('a save made by the desktop program opens in the browser build', {skip: !kDesktopGame},
     async () => {
  const run = spawnSync(kDesktopGame, ['--headless', '--automation', '--seed', '5',
                                       '--scene', 'Mine', '--data-dir', data],
                        {input: 'step 1\ntap 0 -100\nstate\nquit\n', encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
  const replies = run.stdout.trim().split('\n').map((l) => JSON.parse(l));
  const desktop = replies[2].state;
  assert.equal(desktop.amethyst, 2, 'the first tap pays two');
  const files = {};
  for (const name of readdirSync(data).filter((n) => n.startsWith('save.sqlite3')))
    files[name] = Array.from(readFileSync(join(data, name)));
  assert.ok(files['save.sqlite3'], 'the desktop wrote its save');

  // Planted from another page of the same site, before the game ever runs there.
  const plain = await browser.newPage();
  await plain.goto(server.url + 'privacy.html', {waitUntil: 'load'});
  await plant(plain, files);
  await plain.close();

  const {page, problems} = await h.openGame(browser, server.url);
  for (const handler of ['StartUp.TapStartButton', 'Titlte.TapStartButton']) {
    const ui = await h.waitForUi(page, (u) => u.some((e) => e.handler === handler &&
                                                            e.interactable), handler);
    const button = ui.find((e) => e.handler === handler);
    await h.touch(page, button.x, button.y);
  }
  await page.waitForFunction(() => JSON.parse(window.hamsterMine.automation('objects')).objects
                                 .some((o) => o.handler === 'Mine.TapMine'), {timeout: 30000});
  const state = (await h.command(page, 'state')).state;
  for (const key of ['amethyst', 'tutorial', 'level', 'score'])
    assert.equal(state[key], desktop[key], key);
  const log = (await h.command(page, 'log')).log.join('\n');
  assert.doesNotMatch(log, /corrupt|moved aside/, log);
  assert.deepEqual(problems, []);
});
