// One tab owns the save: a second tab of the game says so and does not start, and the first
// goes on playing and saving. Both ways the tabs find each other are tried: Web Locks, and the
// BroadcastChannel question the page falls back on where Web Locks are missing (plain http on a
// local network).
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

let server;
before(async () => {
  server = await h.serve(h.kBuild);
  mkdirSync(join(h.kBuild, 'screenshots'), {recursive: true});
});
after(() => server.close());

const ways = [
  {name: 'Web Locks', hideLocks: false},
  {name: 'a BroadcastChannel', hideLocks: true},
];

for (const way of ways) {
  test(`a second tab is refused and the first keeps its save (${way.name})`, async () => {
    const profile = h.newProfile();
    const browser = await h.launch(profile);
    try {
      const open = async () => {
        const page = await browser.newPage();
        await page.setViewport(h.kPhone);
        if (way.hideLocks) {
          await page.evaluateOnNewDocument(() => {
            Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined});
          });
        }
        await page.goto(server.url, {waitUntil: 'load'});
        return page;
      };
      const first = await open();
      await h.waitStarted(first);
      assert.equal(await first.evaluate(() => !!navigator.locks), !way.hideLocks);

      const second = await open();
      await second.waitForFunction(() => window.hamsterMine.refused, {timeout: 30000});
      const shown = await second.evaluate(() => ({
        message: document.getElementById('message').textContent,
        visible: getComputedStyle(document.getElementById('message')).display !== 'none',
        started: window.hamsterMine.started,
        game: typeof window.Module.ccall,
      }));
      assert.match(shown.message, /ほかのタブで遊んでいます/);
      assert.equal(shown.visible, true);
      assert.equal(shown.started, false);
      assert.equal(shown.game, 'undefined', 'the refused tab never loads the game');
      await second.screenshot({path: join(h.kBuild, 'screenshots', 'second_tab.png')});

      // The first tab still plays and saves: into the mine, one touch on the rock, then the
      // refused tab in front hides it, which saves, and the save reaches IndexedDB.
      await first.bringToFront();
      for (const handler of ['StartUp.TapStartButton', 'Titlte.TapStartButton']) {
        const ui = await h.waitForUi(first, (u) => u.some((e) => e.handler === handler &&
                                                                 e.interactable), handler);
        const button = ui.find((e) => e.handler === handler);
        await h.touch(first, button.x, button.y);
      }
      await first.waitForFunction(() => JSON.parse(window.hamsterMine.automation('objects'))
                                      .objects.some((o) => o.handler === 'Mine.TapMine'));
      await h.touch(first, 0, -100);
      await first.waitForFunction(
          () => JSON.parse(window.hamsterMine.automation('state')).state.amethyst === 2);
      await second.bringToFront();
      await first.waitForFunction(() => document.hidden);
      assert.equal(await h.saveWritten(first), true);
    } finally {
      await browser.close();
      h.dropProfile(profile);
    }
  });
}
