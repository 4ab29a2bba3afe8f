// The browser build's figures, in headless Chromium with SwiftShader (tests/web's harness),
// each beside the native build's where there is one:
//   - navigation to the first picture the game draws, on the screen (the animation frame after
//     it), on 127.0.0.1: a first visit (a new profile, the browser launched just before) and a
//     returning visit answered by the service worker's cache, with the first scene's pictures
//     the first visit kept;
//   - simulation per frame on the same scripted busy mine (a tap every sixth frame, the rest
//     stepped), through the automation protocol on both sides, so both pay the same replies;
//   - each animation frame's work (simulation and WebGL submission), per scene, measured by the
//     page around emscripten's main loop, and its sum per second of play (the phone's
//     processor spent on the game), with the whole browser's processor time beside it;
//   - the wasm memory over ten simulated minutes of the busy mine.
// Prints a Markdown section on stdout.
//
//   HM_WEB_BUILD=build-web node bench/web_bench.mjs NATIVE_GAME
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {createInterface} from 'node:readline';
import * as h from '../tests/web/harness.mjs';

const kNative = process.argv[2];
const kRuns = Number(process.env.HM_BENCH_RUNS || 5);
const kScenes = ['StartUp', 'Title', 'Mine', 'Level', 'Exchange', 'MyRoom', 'FurnitureShop',
                 'FurnitureSelect'];
const kBusyMine = Array.from({length: 100}, () => ['tap 0 -100', 'step 4']).flat();  // 600 frames

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1,
                                                               Math.ceil(xs.length * p / 100) - 1)];
const f1 = (x) => x.toFixed(1), f2 = (x) => x.toFixed(2);

// Processor seconds of a process and all its descendants (Chromium's renderers, GPU process).
function cpuSeconds(root) {
  const procs = new Map();  // pid -> [parent, seconds]
  for (const p of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.set(Number(p), [Number(fields[1]), (Number(fields[11]) + Number(fields[12])) / 100]);
    } catch {}  // gone meanwhile
  }
  let total = 0;
  for (const [pid, [, seconds]] of procs) {
    for (let p = pid, i = 0; p > 1 && i < 30; p = procs.get(p)?.[0] ?? 0, ++i) {
      if (p === root) {
        total += seconds;
        break;
      }
    }
  }
  return total;
}

async function startTimes(server) {
  const first = [], cached = [];
  for (let i = 0; i < kRuns; ++i) {
    const profile = h.newProfile();
    const browser = await h.launch(profile);
    for (const into of [first, cached]) {
      const page = await browser.newPage();
      await page.setViewport(h.kPhone);
      await page.goto(server.url, {waitUntil: 'load'});
      await h.waitStarted(page);
      await page.waitForFunction(() => window.hamsterMine.shownAt !== undefined);
      into.push(await page.evaluate(() => window.hamsterMine.shownAt));
      if (into === first) {
        // A player comes back later: the first scene's pictures are kept by then.
        await page.evaluate(async () => {
          await window.hamsterMine.picturesKept;
          await navigator.serviceWorker.ready;
          while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
        });
      }
      await page.close();
    }
    await browser.close();
    h.dropProfile(profile);
  }
  return {first, cached};
}

async function wasmBusyMine(browser, server) {
  const page = await browser.newPage();
  await page.goto(server.url + '?automation&mute&seed=1&scene=Mine', {waitUntil: 'load'});
  await h.waitStarted(page);
  const perFrame = [];
  for (let i = 0; i < kRuns; ++i) {
    perFrame.push(await page.evaluate((script) => {
      const t0 = performance.now();
      for (const line of script) window.hamsterMine.automation(line);
      return (performance.now() - t0) / 600;
    }, kBusyMine));
  }
  // Ten simulated minutes: the memory each minute.
  const memory = [];
  for (let minute = 0; minute < 10; ++minute) {
    memory.push(await page.evaluate((script) => {
      for (let k = 0; k < 6; ++k) for (const line of script) window.hamsterMine.automation(line);
      return Module.HEAP8.length;
    }, kBusyMine));
  }
  await page.close();
  return {perFrame, memory};
}

async function nativeBusyMine() {
  const data = mkdtempSync(join(tmpdir(), 'hm-bench-native-'));
  const game = spawn(kNative, ['--headless', '--automation', '--mute', '--seed', '1', '--scene',
                               'Mine', '--data-dir', data], {stdio: ['pipe', 'pipe', 'ignore']});
  const lines = createInterface({input: game.stdout})[Symbol.asyncIterator]();
  const ask = async (line) => {
    game.stdin.write(line + '\n');
    return (await lines.next()).value;
  };
  await ask('step 1');
  const perFrame = [];
  for (let i = 0; i < kRuns; ++i) {
    const t0 = process.hrtime.bigint();
    for (const line of kBusyMine) await ask(line);
    perFrame.push(Number(process.hrtime.bigint() - t0) / 1e6 / 600);
  }
  for (let minute = 0; minute < 10; ++minute) for (let k = 0; k < 6; ++k) for (const l of kBusyMine) await ask(l);
  const status = readFileSync(`/proc/${game.pid}/status`, 'utf8');
  const peakKb = Number(/VmHWM:\s+(\d+)/.exec(status)[1]);
  await ask('quit');
  rmSync(data, {recursive: true, force: true});
  return {perFrame, peakKb};
}

async function frameWork(browser, server, scene) {
  const page = await browser.newPage();
  await page.setViewport(h.kPhone);
  await page.goto(server.url + `?mute&seed=1&scene=${scene}`, {waitUntil: 'load'});
  await h.waitStarted(page);
  await new Promise((r) => setTimeout(r, 1000));  // settled
  await page.evaluate(() => {
    window.hmWork = [];
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => { window.hmWork.push(performance.now() - t0); };
  });
  const browserPid = browser.process().pid;
  const cpu0 = cpuSeconds(browserPid), wall0 = Date.now();
  const until = Date.now() + 5000;
  while (Date.now() < until) {
    if (scene === 'Mine' || scene === 'Exchange') await h.touch(page, 0, -100);
    await new Promise((r) => setTimeout(r, 100));
  }
  const wall = (Date.now() - wall0) / 1000, cpu = cpuSeconds(browserPid) - cpu0;
  const work = await page.evaluate(() => window.hmWork);
  await page.close();
  return {work, perSecond: work.reduce((a, b) => a + b, 0) / wall, browserCpu: cpu / wall};
}

const server = await h.serve(h.kBuild);
const starts = await startTimes(server);
const profile = h.newProfile();
const browser = await h.launch(profile);
const wasm = await wasmBusyMine(browser, server);
const native = kNative ? await nativeBusyMine() : null;
await browser.close();
h.dropProfile(profile);
// A browser of its own for each scene: the save's lock of one page never meets the next.
const scenes = [];
for (const scene of kScenes) {
  const sceneProfile = h.newProfile();
  const sceneBrowser = await h.launch(sceneProfile);
  scenes.push([scene, await frameWork(sceneBrowser, server, scene)]);
  await sceneBrowser.close();
  h.dropProfile(sceneProfile);
}
server.close();

const out = [];
out.push('## The browser build (`bench/web_bench.mjs`)', '');
out.push('Headless Chromium with SwiftShader (software WebGL) on this machine, a phone-sized ' +
         'page (390 × 844, 3 device pixels each), served compressed from 127.0.0.1. ' +
         `Median of ${kRuns} runs unless said otherwise.`, '');
out.push('| figure | browser | native | goal | |', '|---|---|---|---|---|');
const fv = median(starts.first), cv = median(starts.cached);
out.push(`| navigation to the first picture, first visit (ms) | ${f1(fv)} | | ≤ 1000 | ${fv <= 1000 ? 'met' : 'missed'} |`);
out.push(`| navigation to the first picture, from the service worker's cache (ms) | ${f1(cv)} | | ≤ 500 | ${cv <= 500 ? 'met' : 'missed'} |`);
const ws = median(wasm.perFrame), ns = native ? median(native.perFrame) : NaN;
out.push(`| simulation per frame, busy mine, with the protocol's replies (µs) | ${f1(ws * 1000)} | ${f1(ns * 1000)} | ≤ 2 × native | ${ws <= 2 * ns ? 'met' : 'missed'} (${f2(ws / ns)} ×) |`);
const peak = Math.max(...wasm.memory) / 1048576;
const flat = wasm.memory[wasm.memory.length - 1] === wasm.memory[0];
out.push(`| memory over ten simulated minutes of the busy mine (MiB) | ${f1(peak)} (wasm heap; ${flat ? 'flat' : 'grew: ' + wasm.memory.map((m) => f1(m / 1048576)).join(', ')}) | ${native ? f1(native.peakKb / 1024) + ' (peak resident)' : ''} | flat, ≤ 64 | ${flat && peak <= 64 ? 'met' : 'missed'} |`);
out.push('');
out.push('Each animation frame\'s work in the page (the game\'s frames for that picture, drawing ' +
         'and WebGL submission), 5 s per scene, the mine and the exchange tapped ten times a ' +
         'second; the page\'s own timing (the browser rounds it to 0.1 ms). "work per second" ' +
         'is what the game costs the phone\'s processor per second of play; the browser\'s ' +
         'processor time (every process: page, GPU emulation, browser) beside it.', '');
out.push('| scene | median (ms) | p99 (ms) | frames | work per second (ms) | browser processor (ms per s) | goal ≤ 4 / ≤ 10 |', '|---|---|---|---|---|---|---|');
for (const [scene, r] of scenes) {
  const m = median(r.work), p = pct(r.work, 99);
  out.push(`| ${scene} | ${f2(m)} | ${f2(p)} | ${r.work.length} | ${f1(r.perSecond)} | ${f1(r.browserCpu * 1000)} | ${m <= 4 && p <= 10 ? 'met' : 'missed'} |`);
}
out.push('');
out.push('The first picture is the first one the game has drawn, taken at the animation ' +
         'frame after it (it is on the screen by then); a returning visit draws the first ' +
         'scene from the pictures the first visit kept. ' +
         'The browser is launched just before each first visit: a browser\'s first WebGL ' +
         'context waits for its graphics process to start.', '');
out.push(`Start times, every run (ms): first visit ${starts.first.map(f1).join(', ')}; ` +
         `from the cache ${starts.cached.map(f1).join(', ')}.`, '');
console.log(out.join('\n'));
