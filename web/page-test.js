// The page in headless Chromium, driven as a player: the home scene shows, taps go through New Race, the
// course choice, the race start and the tutorial to the race, a drag turns the boat and the pause button
// pauses it; on the desktop the autopilot then sails the race to its end, the time is saved under a
// name, and after a reload it is in the best results with the level passed. Writes screenshots at a
// phone's size and a desktop's, and prints the load time and frame times (figures: no timing is
// asserted).
// Usage: node web/page-test.js SITE_URL OUT_DIR   (puppeteer-core from NODE_PATH, Debian's chromium)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, outDir] = process.argv.slice(2);
let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passes++; else failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Enough of PNG for Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((i) => pixels[y * stride + x * channels + i]) };
}

async function probe(page) { return JSON.parse(await page.evaluate(() => Module.ccall('brisavelProbe', 'string', [], []))); }
async function shows(page, text) { return page.evaluate((t) => Module.ccall('brisavelShows', 'number', ['string'], [t]) === 1, text); }
async function find(page, name) {
  return page.evaluate((n) => {
    const found = JSON.parse(Module.ccall('brisavelFind', 'string', ['string'], [n]));
    if (!found) return null;
    const canvas = document.getElementById('canvas');
    const scale = canvas.clientWidth / canvas.width;
    return { x: found.x * scale, y: found.y * scale };
  }, name);
}
// A dialog slides in for 0.75 s and takes no tap meanwhile: each tap waits for the slide it starts.
const kSlideMs = 1000;
async function tap(page, touch, name) {
  const at = await find(page, name);
  if (!at) return false;
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y, { delay: 50 });
  await sleep(kSlideMs);
  return true;
}
async function waitFor(test, ms) {
  for (let t = 0; t < ms; t += 100) { if (await test()) return true; await sleep(100); }
  return false;
}
async function load(page, label) {
  check(await waitFor(() => page.evaluate(() => window.brisavelFrames && window.brisavelFrames.count > 30), 20000),
    `${label}: the game draws frames`);
  await sleep(kSlideMs);
}
// The saved data is in the browser's storage once every sync asked for has ended.
async function synced(page) {
  return waitFor(() => page.evaluate(() => !Module.brisavelSyncs.running && !Module.brisavelSyncs.again), 5000);
}

async function checkHome(page, label, viewport) {
  const loadMs = await page.evaluate(() => window.brisavelFrames.firstFrameAt);
  console.log(`${label}: navigation to the home scene's first frame ${loadMs.toFixed(0)} ms`);
  const shot = path.join(outDir, `${label}-home.png`);
  await page.screenshot({ path: shot });
  const png = decodePng(fs.readFileSync(shot));
  const [r, g, b] = png.at(Math.floor(png.width / 2), Math.floor(png.height * 0.15));
  check(b > r && b > 80, `${label}: the home scene's sea is blue (${r},${g},${b})`);
  // The canvas fills the window; its backing store follows the pixel ratio up to 2, and in a browser
  // that draws in software up to 1.2 million pixels, never below one pixel per CSS pixel
  // (web/pixel-ratio.js).
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
      software: Module.drawsInSoftware === true };
  });
  const ratio = canvas.width / canvas.cssWidth;
  const dpr = viewport.deviceScaleFactor;
  check(canvas.cssWidth === viewport.width && canvas.cssHeight === viewport.height,
    `${label}: the canvas fills the window (${canvas.cssWidth}×${canvas.cssHeight})`);
  check(ratio >= Math.min(1, dpr) && ratio <= Math.min(2, dpr) &&
    (!canvas.software || ratio <= 1 || canvas.width * canvas.height <= 1.2e6) &&
    Math.abs(canvas.height / canvas.cssHeight - ratio) < 0.01,
    `${label}: the canvas is drawn at ${canvas.width}×${canvas.height}, ${ratio.toFixed(3)} per CSS pixel` +
    (canvas.software ? ' (WebGL in software)' : ''));
  const button = await find(page, 'New Race');
  check(button !== null, `${label}: the home scene shows New Race`);
  if (button) {
    const [br, bg, bb] = [-8, 0, 8].map((dx) => png.at(Math.round((button.x + dx) * viewport.deviceScaleFactor),
      Math.round(button.y * viewport.deviceScaleFactor))).reduce((best, p) => (p[0] + p[1] > best[0] + best[1] ? p : best));
    check(br > 180 && bg > 180 && bb < 120, `${label}: New Race is written in yellow (${br},${bg},${bb})`);
  }
}

// New Race, the Basic course, its start dialog; leaves the start dialog on the stage.
async function toStartDialog(page, label, touch) {
  check(await tap(page, touch, 'New Race'), `${label}: New Race`);
  check(await tap(page, touch, 'BasicCourseButton.png'), `${label}: the Basic course`);
  check(await find(page, 'PlayButton.png') !== null, `${label}: the race start dialog`);
}

// The play button, then the tutorial's pages on a first race, to the race.
async function startRace(page, label, touch) {
  check(await tap(page, touch, 'PlayButton.png'), `${label}: the race start dialog's play button`);
  for (let page_ = 0; page_ < 5 && (await probe(page)).scene !== 'race'; page_++) {
    if (!(await tap(page, touch, 'Ready? Go sail!')) && !(await tap(page, touch, 'Next'))) break;
  }
  await page.screenshot({ path: path.join(outDir, `${label}-start.png`) });
  check((await probe(page)).scene === 'race', `${label}: the race runs`);
}

async function drag(page, touch, viewport) {
  const cx = viewport.width / 2, cy = viewport.height * 0.6;
  if (touch) {
    const client = await page.target().createCDPSession();
    const point = (x) => [{ x, y: cy }];
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(cx) });
    for (let i = 1; i <= 10; i++) {
      await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(cx + i * 15) });
      await sleep(50);
    }
    await sleep(1500);
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) { await page.mouse.move(cx + i * 15, cy); await sleep(50); }
    await sleep(1500);
    await page.mouse.up();
  }
}

// Frame times over five seconds of racing, from the page's own counter: figures for the notes, not
// assertions, since they depend on the machine's load (headless Chromium draws with a software
// rasteriser on the same cores).
async function frameTimes(page, label) {
  const start = await page.evaluate(() => window.brisavelFrames.intervals.length);
  await sleep(5000);
  const intervals = await page.evaluate((s) => window.brisavelFrames.intervals.slice(s), start);
  const work = await page.evaluate((s) => window.brisavelFrames.work.slice(s), start);
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)] || 0;
  const worst = (list) => Math.max(0, ...list);
  console.log(`${label}: race frames ${intervals.length} in 5 s, interval median ${median(intervals).toFixed(1)} ms, ` +
    `worst ${worst(intervals).toFixed(1)} ms; update+draw median ${median(work).toFixed(1)} ms, ` +
    `worst ${worst(work).toFixed(1)} ms`);
  check(intervals.length > 0 && work.every((ms) => ms >= 0), `${label}: the page's counter sees the race's frames`);
}

// A race from the home scene: the tutorial, a drag, the frame rate, pause. Leaves the race paused.
async function race(page, label, viewport, touch) {
  await toStartDialog(page, label, touch);
  await startRace(page, label, touch);
  await sleep(1500);
  const before = (await probe(page)).heading;
  await drag(page, touch, viewport);
  const after = (await probe(page)).heading;
  check(Math.abs(after - before) > 5, `${label}: a drag turns the boat (heading ${before.toFixed(1)}° → ${after.toFixed(1)}°)`);
  await frameTimes(page, label);
  await page.screenshot({ path: path.join(outDir, `${label}-race.png`) });
  check(await tap(page, touch, 'PauseButton.png'), `${label}: the pause button`);
  check((await probe(page)).paused === true, `${label}: the race is paused`);
  await page.screenshot({ path: path.join(outDir, `${label}-paused.png`) });
}

// The paused race goes on, then is left for the home scene; the autopilot sails a new race from its
// start to its end (the drag may have sent the first race's boat onto the field's edge, where the
// test's autopilot cannot always get a boat going again); the time is saved under a name; after a
// reload the Basic course's start dialog lists it and offers the level the race passed.
async function bestTimeSurvivesReload(page, label, touch) {
  check(await tap(page, touch, 'PlayButton.png'), `${label}: the pause dialog's play button`);
  check((await probe(page)).paused === false, `${label}: the race goes on`);
  check(await tap(page, touch, 'PauseButton.png'), `${label}: the pause button again`);
  check(await tap(page, touch, 'ExitButton.png'), `${label}: the pause dialog's exit button`);
  check((await probe(page)).scene !== 'race', `${label}: the race is left`);
  await toStartDialog(page, label, touch);
  await startRace(page, label, touch);
  check(await page.evaluate(() => Module.ccall('brisavelEngageAutopilot', 'number', [], [])) === 1,
    `${label}: the autopilot takes the helm`);
  check(await waitFor(() => find(page, 'Save your time').then((at) => at !== null), 240000),
    `${label}: the race ends with the time to save`);
  await page.screenshot({ path: path.join(outDir, `${label}-finish.png`) });
  check(await tap(page, touch, 'Save your time'), `${label}: Save your time`);
  check(await tap(page, touch, 'Your name'), `${label}: the name box`);
  await page.keyboard.type('Webtester', { delay: 30 });
  await sleep(300);
  await page.screenshot({ path: path.join(outDir, `${label}-name.png`) });
  check(await tap(page, touch, 'Save'), `${label}: Save`);
  check(await shows(page, '1. Webtester'), `${label}: the best results list the saved time`);
  check(await synced(page), `${label}: the saved data is synced to the browser's storage`);

  await page.reload();
  await load(page, `${label} after a reload`);
  await toStartDialog(page, `${label} after a reload`, touch);
  await page.screenshot({ path: path.join(outDir, `${label}-reloaded.png`) });
  check(await shows(page, '1. Webtester'), `${label}: after a reload the best results list the saved time`);
  check(await shows(page, 'Level 2 '), `${label}: after a reload the passed level leads to level 2`);
}

// With the music and the sounds off, a race starts no audio context (the game opens no audio device);
// once the music is on again, the next race starts one. The page counts the contexts it makes.
async function mutedRace(browser, label, viewport) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.brisavelAudioContexts = 0;
    for (const name of ['AudioContext', 'webkitAudioContext']) {
      const Base = window[name];
      if (!Base) continue;
      window[name] = class extends Base {
        constructor(...args) { super(...args); window.brisavelAudioContexts += 1; }
      };
    }
  });
  await page.setViewport(viewport);
  await page.goto(url);
  await load(page, label);
  const contexts = () => page.evaluate(() => window.brisavelAudioContexts);
  check(await tap(page, false, 'SettingsButton.png'), `${label}: the settings button`);
  check(await tap(page, false, 'Music: Off') && await tap(page, false, 'Sounds: Off'), `${label}: music and sounds off`);
  await page.screenshot({ path: path.join(outDir, `${label}-settings.png`) });
  check(await tap(page, false, 'BackButton.png'), `${label}: back home`);
  await toStartDialog(page, label, false);
  await startRace(page, label, false);
  await sleep(1500);
  check(await contexts() === 0, `${label}: a race with music and sounds off starts no audio context (${await contexts()})`);
  check(await tap(page, false, 'PauseButton.png') && await tap(page, false, 'ExitButton.png'), `${label}: home from the race`);
  check(await tap(page, false, 'SettingsButton.png') && await tap(page, false, 'Music: On'), `${label}: music on`);
  check(await contexts() === 0, `${label}: music turned on outside a race starts nothing yet`);
  check(await tap(page, false, 'BackButton.png'), `${label}: back home again`);
  await toStartDialog(page, label, false);
  await startRace(page, label, false);
  await sleep(1500);
  check(await contexts() === 1, `${label}: the next race starts the music's audio context (${await contexts()})`);
  await page.close();
}

async function run(browser, label, viewport, touch, reload) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport(viewport);
  await page.goto(url);
  await load(page, label);
  await checkHome(page, label, viewport);
  await race(page, label, viewport, touch);
  if (reload) await bestTimeSurvivesReload(page, label, touch);
  check(errors.length === 0, `${label}: no page errors ${errors.join('; ')}`);
  await page.close();
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    await run(browser, 'phone', { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true }, true, false);
    await run(browser, 'desktop', { width: 1280, height: 800, deviceScaleFactor: 1 }, false, true);
    await mutedRace(browser, 'muted', { width: 1280, height: 800, deviceScaleFactor: 1 });
  } catch (e) {
    check(false, 'the page test ran to its end: ' + e.message);
  }
  await browser.close();
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})();
