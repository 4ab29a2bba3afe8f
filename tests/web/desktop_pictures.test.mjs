// Every scene in the browser against the desktop's headless screenshot of the same state: the
// same save, seed and scene, 30 frames run by the automation protocol from the first, the same
// 360 x 640 pixels. The browser draws with WebGL (SwiftShader here), the desktop headless with
// SDL's software renderer, so edges of stretched and turned pictures and blended pixels may
// differ by a few levels; nothing else may. Compared in 4 x 4 pixel cells (averaged, so a
// half-pixel shift of an edge does not count as a difference): the mean difference of all cells
// at most 2 levels of 255, and no more than 1 % of the cells off by more than 32 levels (a
// missing or misplaced picture or text moves whole cells by far more).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

const kDesktopGame = process.env.HM_DESKTOP_GAME;
const kScenes = ['StartUp', 'Title', 'Mine', 'Level', 'Exchange', 'MyRoom', 'FurnitureShop',
                 'FurnitureSelect'];
const kFrames = 30;
const kSeed = 7;
const kCell = 4;
const kMeanLimit = 2;
const kCellLimit = 32;
const kCellShare = 0.01;
// A player past both tutorials, with gems, seeds and furniture: every screen has its content.
const kSave = `CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;
INSERT INTO entries VALUES
 ('amethyst','123456'),('topaz','4339.5'),('emerald','57'),('sapphire','3'),('ruby','0'),
 ('diamond','0'),('seeds','5160'),('accumuSe','5160'),('score','0'),('level',3),('upgrade',2),
 ('tutorial',21),('tutorialR',9),('furnitureNum1',2),('furnitureNum3',1);
PRAGMA journal_mode=WAL;`;

let server, work, saveBytes;
before(async () => {
  server = await h.serve(h.kBuild);
  work = mkdtempSync(join(tmpdir(), 'hm-pictures-'));
  mkdirSync(join(work, 'save'));
  const made = spawnSync('sqlite3', [join(work, 'save', 'save.sqlite3')], {input: kSave});
  assert.equal(made.status, 0, String(made.stderr));
  saveBytes = Array.from(readFileSync(join(work, 'save', 'save.sqlite3')));
});
after(() => {
  server.close();
  rmSync(work, {recursive: true, force: true});
});

function desktopPicture(scene) {
  const data = join(work, 'desktop-' + scene);
  mkdirSync(data);
  spawnSync('cp', [join(work, 'save', 'save.sqlite3'), data]);
  const file = join(work, scene + '.png');
  const run = spawnSync(kDesktopGame, ['--headless', '--automation', '--seed', String(kSeed),
                                       '--scene', scene, '--data-dir', data, '--window',
                                       '360x640', '--screenshot', file],
                        {input: `step ${kFrames}\nquit\n`, encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
  return 'data:image/png;base64,' + readFileSync(file).toString('base64');
}

async function plantSave(browser) {
  const page = await browser.newPage();
  await page.goto(server.url + 'privacy.html', {waitUntil: 'load'});
  await page.evaluate(async (bytes) => {
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('/save', 21);
      req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA')
                                       .createIndex('timestamp', 'timestamp', {unique: false});
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const now = new Date();
      tx.objectStore('FILE_DATA').put({timestamp: now, mode: 0o40777}, '/save');
      tx.objectStore('FILE_DATA').put({timestamp: now, mode: 0o100666,
                                       contents: new Uint8Array(bytes)}, '/save/save.sqlite3');
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, saveBytes);
  await page.close();
}

for (const scene of kScenes) {
  test(`${scene} in the browser looks as on the desktop`, {skip: !kDesktopGame}, async () => {
    const desktop = desktopPicture(scene);
    const profile = h.newProfile();
    const browser = await h.launch(profile);
    try {
      await plantSave(browser);
      const page = await browser.newPage();
      await page.setViewport({width: 360, height: 640, deviceScaleFactor: 1});
      await page.goto(`${server.url}?seed=${kSeed}&scene=${scene}&automation&mute`,
                      {waitUntil: 'load'});
      await h.waitStarted(page);
      assert.equal((await h.command(page, `step ${kFrames}`)).scene, scene);
      // Two animation frames: the page paints the state the command left.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(
          () => requestAnimationFrame(r))));
      const shots = join(h.kBuild, 'screenshots');
      mkdirSync(shots, {recursive: true});
      await page.screenshot({path: join(shots, `compare_${scene}.png`)});
      const web = await h.picture(page, {scale: 1 / kCell});
      const desk = await h.decodeInPage(page, desktop, 1 / kCell);
      assert.equal(web.width, desk.width);
      let sum = 0, far = 0;
      const cells = web.width * web.height;
      for (let i = 0; i < cells; ++i) {
        let d = 0;
        for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(web.data[i * 4 + c] -
                                                             desk.data[i * 4 + c]));
        sum += d;
        if (d > kCellLimit) ++far;
      }
      const mean = sum / cells;
      console.log(`${scene}: mean ${mean.toFixed(2)}, far ${(100 * far / cells).toFixed(2)} %`);
      assert.ok(mean <= kMeanLimit, `mean difference ${mean.toFixed(2)}`);
      assert.ok(far <= cells * kCellShare, `${far} of ${cells} cells far off`);
    } finally {
      await browser.close();
      h.dropProfile(profile);
    }
  });
}
