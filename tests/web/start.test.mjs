// The page on a phone: it starts with no console error, shows the first picture (the start-up
// screen in the middle, the bars of the page's own colour beside it), fills the screen without
// scrolling, and asks the browser for a fixed, unzoomable viewport; a new scene fades in.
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

const at = (pic, x, y) => pic.data.slice((y * pic.width + x) * 4, (y * pic.width + x) * 4 + 3);

test('the page starts without an error and shows the first picture', async () => {
  const {page, problems} = await h.openGame(browser, server.url);
  await h.waitForUi(page, (ui) => ui.some((e) => e.handler === 'StartUp.TapStartButton'),
                    'the start-up screen');
  // Letterboxed: 390 x 844 holds a 390 x 693 view, bars above and below. The start button's
  // pink left of its label, once the first picture is up.
  const button = await h.worldToPage(page, -80, -150);
  const bx = Math.round(button.x), by = Math.round(button.y);
  let pic;
  const until = Date.now() + 30000;
  do pic = await h.picture(page, {scale: 1 / 3});
  while (!isPink(at(pic, bx, by)) && Date.now() < until);
  assert.ok(isPink(at(pic, bx, by)), `no start button: ${at(pic, bx, by)}`);
  assert.deepEqual(at(pic, 195, 5), [24, 18, 12], 'the bar above the view');
  assert.deepEqual(at(pic, 195, 840), [24, 18, 12], 'the bar below the view');

  const layout = await page.evaluate(() => ({
    scrollable: document.scrollingElement.scrollHeight > innerHeight ||
                document.scrollingElement.scrollWidth > innerWidth,
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    viewport: document.querySelector('meta[name=viewport]').content,
    theme: document.querySelector('meta[name=theme-color]').content,
    touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
  }));
  assert.equal(layout.scrollable, false);
  assert.deepEqual(layout.canvas, [390 * 3, 844 * 3], 'drawn at the device pixel ratio');
  assert.match(layout.viewport, /user-scalable=no/);
  assert.equal(layout.theme, '#18120c');
  assert.equal(layout.touchAction, 'none');
  assert.deepEqual(problems, []);
});

function isPink([r, g, b]) {
  return r > 200 && g < 190 && b > 150 && r > g + 40;
}

// The mean of the view's pixels (the letterbox bars left out), 0-255.
async function viewBrightness(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const pic = await h.picture(page, {scale: 1 / 6});
  const top = await h.worldToPage(page, 0, 320), bottom = await h.worldToPage(page, 0, -320);
  let sum = 0, n = 0;
  for (let y = Math.ceil(top.y / 6); y < Math.floor(bottom.y / 6); ++y) {
    for (let x = 0; x < pic.width; ++x) {
      const [r, g, b] = at(pic, x, y);
      sum += (r + g + b) / 3;
      ++n;
    }
  }
  return sum / n;
}

test('a new scene comes in from under a veil that clears within a few frames', async () => {
  // A browser of its own: the first test's page keeps the save.
  const own = h.newProfile();
  const other = await h.launch(own);
  try {
    const {page, problems} = await h.openGame(other, server.url + '?automation&mute&seed=1');
    const ui = await h.waitForUi(page, (u) => u.some((e) => e.handler === 'StartUp.TapStartButton' &&
                                                            e.interactable), 'the start-up screen');
    const button = ui.find((e) => e.handler === 'StartUp.TapStartButton');
    await h.command(page, `tap ${button.x} ${button.y}`);
    const onTitle = async () => (await h.command(page, 'ui')).ui.some(
        (e) => e.handler === 'Titlte.TapStartButton');
    for (let i = 0; i < 60 && !(await onTitle()); ++i) await h.command(page, 'step 1');
    assert.ok(await onTitle(), 'the title screen never came');
    await h.command(page, 'step 1');  // its first picture: the builder's layout is never shown
    const veiled = await viewBrightness(page);
    await h.command(page, 'step 30');
    const clear = await viewBrightness(page);
    assert.ok(veiled < clear * 0.85, `veiled ${veiled.toFixed(1)}, then ${clear.toFixed(1)}`);
    assert.deepEqual(problems, []);
  } finally {
    await other.close();
    h.dropProfile(own);
  }
});
