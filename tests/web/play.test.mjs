// A new game in a phone-sized page, played with real touches (DevTools protocol touch events,
// the way a finger reaches the page): start-up, title, the mine, the tutorial's first panel,
// then the rock until it breaks. The gem totals shown are the ones saved, and they are still
// there after a reload and after the browser itself is restarted on the same profile.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

const kGems = ['amethyst', 'topaz', 'emerald', 'sapphire', 'ruby', 'diamond'];
const shots = join(h.kBuild, 'screenshots');

let server, profile, browser;
before(async () => {
  server = await h.serve(h.kBuild);
  profile = h.newProfile();
  browser = await h.launch(profile);
  mkdirSync(shots, {recursive: true});
});
after(async () => {
  if (browser) await browser.close();
  server.close();
  h.dropProfile(profile);
});

const byHandler = (ui, handler) => ui.find((e) => e.handler === handler && e.visible);
const centre = (e) => [e.x, e.y];

async function touchButton(page, handler) {
  const ui = await h.waitForUi(page, (u) => {
    const b = byHandler(u, handler);
    return b && b.interactable;
  }, `the button ${handler}`);
  await h.touch(page, ...centre(byHandler(ui, handler)));
}

// The numbers the six gem totals show, in the order of kGems.
async function shownTotals(page) {
  const ui = (await h.command(page, 'ui')).ui;
  return ui.filter((e) => e.name === 'Amount' && e.type === 'text').map((e) => e.text);
}

// From the start-up screen to the mine, as a player would.
async function goToMine(page) {
  await touchButton(page, 'StartUp.TapStartButton');
  await touchButton(page, 'Titlte.TapStartButton');
  await page.waitForFunction(() => JSON.parse(window.hamsterMine.automation('objects')).objects
                                 .some((o) => o.handler === 'Mine.TapMine'), {timeout: 30000});
}

async function savedGems(page) {
  const state = (await h.command(page, 'state')).state;
  return Object.fromEntries(kGems.map((g) => [g, state[g]]));
}

test('a new game is played by touch until the first rock breaks, and its gems stay', async () => {
  const {page, problems} = await h.openGame(browser, server.url);
  await page.screenshot({path: join(shots, 'startup.png')});
  await goToMine(page);
  await page.screenshot({path: join(shots, 'mine_first.png')});

  // The first tap pays and opens the tutorial; its panel is closed with its own button.
  await h.touch(page, 0, -100);
  await touchButton(page, 'Tutorial.TapTutorialWindow');
  await h.command(page, 'sounds');

  let broke = false;
  for (let taps = 0; taps < 300 && !broke; ++taps) {
    await h.touch(page, 0, -100);
    const clips = (await h.command(page, 'sounds')).sounds.map((s) => s.clip);
    broke = clips.includes('Sounds/Break');
  }
  assert.ok(broke, 'the rock never broke');
  await page.screenshot({path: join(shots, 'mine_broken.png')});
  const gems = await savedGems(page);
  assert.ok(gems.amethyst > 0, JSON.stringify(gems));
  assert.deepEqual(await shownTotals(page), kGems.map((g) => String(gems[g])));

  // Another tab in front hides the page, which saves; the save is in IndexedDB once the
  // write-through is done.
  await h.saveByHiding(browser, page);
  assert.deepEqual(problems, []);

  await page.reload({waitUntil: 'load'});
  await h.waitStarted(page);
  await goToMine(page);
  assert.deepEqual(await savedGems(page), gems, 'after a reload');
  assert.deepEqual(await shownTotals(page), kGems.map((g) => String(gems[g])));
  await page.close();

  await browser.close();
  browser = await h.launch(profile);
  const again = await h.openGame(browser, server.url);
  await goToMine(again.page);
  assert.deepEqual(await savedGems(again.page), gems, 'after the browser was restarted');
  assert.deepEqual(again.problems, []);
});
