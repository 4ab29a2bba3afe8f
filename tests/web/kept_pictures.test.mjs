// A returning visit draws the first scene from the pictures the last visit kept in the page's
// cache storage instead of rasterising them, and the picture is the same; a damaged copy is
// never drawn: the visit rasterises again and keeps a sound copy.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

let server, profile, browser;
before(async () => {
  server = await h.serve(h.kBuild);
  profile = h.newProfile();
  browser = await h.launch(profile);
});
after(async () => {
  if (browser) await browser.close();
  server.close();
  h.dropProfile(profile);
});

// One visit: how many of the first scene's pictures were kept, and the picture 30 frames in.
async function visit() {
  const page = await browser.newPage();
  await page.setViewport(h.kPhone);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url + '?automation&mute&seed=1', {waitUntil: 'load'});
  await h.waitStarted(page);
  const line = lines.find((l) => l.includes('first scene: '));
  const [, wanted, kept] = /first scene: (\d+) pictures, (\d+) kept/.exec(line || '') || [];
  await h.command(page, 'step 30');  // the veil gone
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const pic = await h.picture(page, {scale: 1 / 3});
  // The copy for the next visit is written once the first picture is up.
  const stored = await page.evaluate(async () => {
    for (let i = 0; i < 100; ++i) {
      for (const name of await caches.keys()) {
        const hit = name.startsWith('kept-pictures-') &&
                    await (await caches.open(name)).match('first-scene');
        if (hit) return name;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  });
  await page.close();
  return {wanted: Number(wanted), kept: Number(kept), pic, stored};
}

function largestDifference(a, b) {
  let most = 0;
  for (let i = 0; i < a.data.length; ++i) most = Math.max(most, Math.abs(a.data[i] - b.data[i]));
  return most;
}

test('the first scene is drawn from the last visit\'s pictures, and a damaged copy is not', async () => {
  const first = await visit();
  assert.ok(first.wanted >= 3, `the first scene wanted ${first.wanted} pictures`);
  assert.equal(first.kept, 0, 'a first visit has nothing kept');
  assert.ok(first.stored, 'the first visit kept no pictures');

  const again = await visit();
  assert.equal(again.kept, again.wanted, 'the returning visit rasterised some');
  assert.equal(largestDifference(first.pic, again.pic), 0, 'the kept pictures draw differently');

  // One pixel byte of the kept copy changed, as a failing disk or an old format would.
  const page = await browser.newPage();
  await page.goto(server.url + 'privacy.html');
  await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    const block = new Uint8Array(await (await cache.match('first-scene')).arrayBuffer());
    block[block.length >> 1] ^= 0x40;
    await cache.put('first-scene', new Response(block));
  }, first.stored);
  await page.close();
  const damaged = await visit();
  assert.equal(damaged.kept, 0, 'pictures from a damaged copy were drawn');
  assert.equal(largestDifference(first.pic, damaged.pic), 0);
  const mended = await visit();
  assert.equal(mended.kept, mended.wanted, 'the damaged copy was not replaced');
});
