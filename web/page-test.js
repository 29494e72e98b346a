// The page in headless Chromium, driven as a player: the home scene shows, taps go through New Race, the
// course choice, the race start and the tutorial to the race, a drag turns the boat and the pause button
// pauses it; on the desktop the autopilot then sails the race to its end, the time is saved under a
// name, and after a reload it is in the best results with the level passed. Writes screenshots at a
// phone's size and a desktop's, and prints the load time and frame times (figures: no timing is
// asserted).
// Usage: node web/page-test.js SITE_DIR TEST_SITE_DIR OUT_DIR   (puppeteer-core from NODE_PATH,
// Debian's chromium; BRISAVEL_NATIVE_PROGRAM, the desktop program, records the replay that the page
// watches). The journeys play TEST_SITE_DIR, the page with the probe the test asks; the public page,
// SITE_DIR, is checked for what a visitor meets: no test hooks, installable, offline, its download.
// The test serves both itself on 127.0.0.1, on free ports (or from BRISAVEL_WEB_PORT on).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { spawnSync } = require('child_process');

const [publicSiteDir, testSiteDir, outDir] = process.argv.slice(2);
let url = '';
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
// Every wait is for a condition, polled, with a generous limit: the page's own frames, a button that
// takes taps, a dialog's slide ended. A loaded machine makes them slower, never wrong.
async function waitFor(test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    if (await test()) return true;
    if (Date.now() > end) return false;
    await sleep(50);
  }
}
const frameCount = (page) => page.evaluate(() => (window.brisavelFrames ? window.brisavelFrames.count : 0));
async function framesPass(page, frames) {
  const start = await frameCount(page);
  return waitFor(async () => (await frameCount(page)) >= start + frames, 30000);
}
// The game has taken what it was sent (a few frames drawn since) and no dialog slides.
async function settled(page) {
  return (await framesPass(page, 3)) && waitFor(async () => !(await probe(page)).sliding, 30000);
}
// Taps the button once it takes taps (a sliding dialog's buttons take none); waits for what it starts.
async function tap(page, touch, name) {
  let at = null;
  if (!(await waitFor(async () => (at = await find(page, name)) !== null, 5000))) return false;
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y, { delay: 50 });
  return settled(page);
}
// What a tap leads to may come a frame or two after its slide: the probe is asked until it says so.
const probeSays = (page, test) => waitFor(async () => test(await probe(page)), 10000);
async function load(page, label) {
  check(await waitFor(() => page.evaluate(() => window.brisavelFrames && window.brisavelFrames.count > 30), 60000),
    `${label}: the game draws frames`);
  check(await settled(page), `${label}: the game settles`);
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
  // The loading overlay is blue too (#0b3d5c): the probe must see the game's sea, not the overlay.
  const overlay = [11, 61, 92];
  const overlayShown = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
  check(!overlayShown && b > r && b > 80 && [r, g, b].some((v, i) => Math.abs(v - overlay[i]) > 16),
    `${label}: the home scene's sea is blue (${r},${g},${b}), not the loading overlay`);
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

// Live resizing: the sizes a run's screens go through and back, each screen once (page.brisavelSizes);
// at each the canvas's backing store follows the window in both directions alike, the game's drawing
// reaches every edge and corner (letterboxing, or a layout kept from the old size, leaves black there),
// the screen's button keeps its place across the width (the design is as wide at every size) and, back
// at the first size, where it was, and the page's text field stays over an edited box with its text.
const kDesktopSizes = [[800, 600], [1920, 1080], [2400, 1080], [1280, 800]];
const kPhoneSizes = [[915, 356], [915, 412]];  // the browser's bars, then full screen
async function relayOut(page, label, screen, name) {
  const sizes = page.brisavelSizes;
  if (!sizes || page.brisavelRelaidOut.has(screen)) return;
  page.brisavelRelaidOut.add(screen);
  const viewport = page.viewport();
  const start = await find(page, name);
  const text = await editedText(page);
  for (const [width, height] of sizes) {
    const what = `${label}: ${screen} at ${width}×${height}`;
    await page.setViewport({ ...viewport, width, height });
    const canvasFollows = await waitFor(() => page.evaluate((w, h) => {
      const c = document.getElementById('canvas');
      return c.clientWidth === w && c.clientHeight === h && Math.abs(c.width / w - c.height / h) < 0.01 &&
        (devicePixelRatio !== 1 || (c.width === w && c.height === h));
    }, width, height), 10000);
    const backing = await page.evaluate(() => `${document.getElementById('canvas').width}×${document.getElementById('canvas').height}`);
    check(canvasFollows && await settled(page), `${what}: the canvas follows (${backing})`);
    const shot = path.join(outDir, `${label}-${screen.replace(/\W+/g, '-')}-${width}x${height}.png`);
    await page.screenshot({ path: shot });
    const png = decodePng(fs.readFileSync(shot));
    const edges = [[0, 0], [0.5, 0], [1, 0], [0, 0.5], [1, 0.5], [0, 1], [0.5, 1], [1, 1]].map(([fx, fy]) =>
      png.at(Math.round(fx * (png.width - 7)) + 3, Math.round(fy * (png.height - 7)) + 3));
    const dark = edges.filter((p) => Math.max(...p) < 24);
    check(dark.length === 0, `${what}: the game's drawing reaches every edge (${dark.length} of 8 probes black)`);
    const at = await find(page, name);
    const back = width === viewport.width && height === viewport.height;
    check(start && at && Math.abs(at.x / width - start.x / viewport.width) < 0.02 && at.y > 0 && at.y < height &&
      (!back || Math.hypot(at.x - start.x, at.y - start.y) < 1.5),
      `${what}: ${name} keeps its place across${back ? ', and where it was at this size' : ''} (${at ?
        `${(at.x / width).toFixed(3)} of the width, ${(at.y / height).toFixed(3)} of the height` : 'not found'})`);
    if (text) {
      const field = await page.evaluate(() => {
        const r = document.getElementById('text-entry').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2, value: document.getElementById('text-entry').value };
      });
      const box = await find(page, 'Your name');
      check(box && Math.hypot(field.x - box.x, field.y - box.y) < 2 && field.value === text && (await editedText(page)) === text,
        `${what}: the page's text field lies over the name box and keeps "${field.value}"`);
    }
  }
}

// New Race, the Basic course, its start dialog; leaves the start dialog on the stage.
async function toStartDialog(page, label, touch) {
  check(await tap(page, touch, 'New Race'), `${label}: New Race`);
  await relayOut(page, label, 'course choice', 'BackButton.png');
  check(await tap(page, touch, 'BasicCourseButton.png'), `${label}: the Basic course`);
  check(await find(page, 'PlayButton.png') !== null, `${label}: the race start dialog`);
}

// The play button, then the tutorial's pages on a first race, to the race.
async function startRace(page, label, touch) {
  check(await tap(page, touch, 'PlayButton.png'), `${label}: the race start dialog's play button`);
  for (let page_ = 0; page_ < 5 && (await probe(page)).scene !== 'race'; page_++) {
    const next = (await find(page, 'Ready? Go sail!')) ? 'Ready? Go sail!' : 'Next';
    if (!(await tap(page, touch, next))) break;
  }
  await page.screenshot({ path: path.join(outDir, `${label}-start.png`) });
  check(await probeSays(page, (p) => p.scene === 'race'), `${label}: the race runs`);
}

// A drag to the right, a step each frame, held until the heading has moved by more than 5 degrees (or
// 20 s have passed); returns the heading before and after.
async function drag(page, touch, viewport) {
  const cx = viewport.width / 2, cy = viewport.height * 0.6;
  const client = touch ? await page.target().createCDPSession() : null;
  const point = (x) => [{ x, y: cy }];
  const before = (await probe(page)).heading;
  if (touch) await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(cx) });
  else { await page.mouse.move(cx, cy); await page.mouse.down(); }
  for (let i = 1; i <= 10; i++) {
    if (touch) await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(cx + i * 15) });
    else await page.mouse.move(cx + i * 15, cy);
    await framesPass(page, 1);
  }
  await waitFor(async () => Math.abs((await probe(page)).heading - before) > 5, 20000);
  if (touch) await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  else await page.mouse.up();
  await framesPass(page, 2);
  return { before, after: (await probe(page)).heading };
}

// Frame times over 300 frames of racing, from the page's own counter: figures for the notes, not
// assertions, since they depend on the machine's load (headless Chromium draws with a software
// rasteriser on the same cores).
async function frameTimes(page, label) {
  const start = await page.evaluate(() => window.brisavelFrames.intervals.length);
  const startedAt = Date.now();
  await waitFor(() => page.evaluate((s) => window.brisavelFrames.intervals.length >= s + 300, start), 120000);
  const seconds = (Date.now() - startedAt) / 1000;
  const intervals = await page.evaluate((s) => window.brisavelFrames.intervals.slice(s), start);
  const work = await page.evaluate((s) => window.brisavelFrames.work.slice(s), start);
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)] || 0;
  const worst = (list) => Math.max(0, ...list);
  console.log(`${label}: race frames ${intervals.length} in ${seconds.toFixed(1)} s, interval median ${median(intervals).toFixed(1)} ms, ` +
    `worst ${worst(intervals).toFixed(1)} ms; update+draw median ${median(work).toFixed(1)} ms, ` +
    `worst ${worst(work).toFixed(1)} ms`);
  check(intervals.length > 0 && work.every((ms) => ms >= 0), `${label}: the page's counter sees the race's frames`);
}

// The game's background and foreground steps, as the analytics events that they log to the console.
const sessionEvents = (page) => page.brisavelConsole.filter((line) => /"name":"session (stop|start)"/.test(line))
  .map((line) => (line.includes('"session stop"') ? 'stop' : 'start'));

// Away from a running race and back, as the host tells it (`leave` and `comeBack`): the game goes to
// the background and to the foreground once each, and the race waits paused, with its dialog.
async function awayAndBack(page, label, touch, what, leave, comeBack) {
  const before = sessionEvents(page).length;
  check(await probeSays(page, (p) => p.paused === false), `${label}: the race runs before ${what}`);
  await leave();
  check(await waitFor(() => sessionEvents(page).length > before, 20000), `${label}: ${what}: the game goes to the background`);
  await comeBack();
  check(await waitFor(() => sessionEvents(page).length > before + 1, 20000), `${label}: ${what}: and comes back`);
  await framesPass(page, 10);
  const events = sessionEvents(page).slice(before);
  check(events.join(' ') === 'stop start', `${label}: ${what}: once each (${events.join(', ')})`);
  check(await probeSays(page, (p) => p.paused === true) && (await find(page, 'PlayButton.png')) !== null,
    `${label}: ${what}: the race waits in its pause dialog`);
  await page.screenshot({ path: path.join(outDir, `${label}-back-from-${what.replace(/\W+/g, '-')}.png`) });
  check(await tap(page, touch, 'PlayButton.png'), `${label}: ${what}: the pause dialog's play button`);
}

// Another tab in front hides the page, as a phone's home button or a tab switch does.
async function hiddenTab(page, label, touch) {
  let other = null;
  await awayAndBack(page, label, touch, 'a hidden tab', async () => {
    other = await page.browser().newPage();
    await other.bringToFront();
    check(await waitFor(() => page.evaluate(() => document.visibilityState === 'hidden'), 10000), `${label}: the tab is hidden`);
  }, async () => {
    await page.bringToFront();
    await other.close();
  });
}

// A phone turned upright: the page covers the game with its message until it is turned back.
async function turnedUpright(page, label, touch, viewport) {
  await awayAndBack(page, label, touch, 'the phone upright', async () => {
    await page.setViewport({ ...viewport, width: viewport.height, height: viewport.width, isLandscape: false });
    check(await waitFor(() => page.evaluate(() => getComputedStyle(document.getElementById('portrait')).display !== 'none'), 10000),
      `${label}: upright, the page asks to turn the phone`);
    await page.screenshot({ path: path.join(outDir, `${label}-upright.png`) });
  }, async () => {
    await page.setViewport(viewport);
  });
}

// A race from the home scene: the tutorial, a drag, the frame rate, a trip away, pause. Leaves the
// race paused.
async function race(page, label, viewport, touch) {
  await toStartDialog(page, label, touch);
  await startRace(page, label, touch);
  const { before, after } = await drag(page, touch, viewport);
  check(Math.abs(after - before) > 5, `${label}: a drag turns the boat (heading ${before.toFixed(1)}° → ${after.toFixed(1)}°)`);
  await relayOut(page, label, 'race', 'PauseButton.png');
  await frameTimes(page, label);
  await hiddenTab(page, label, touch);
  if (viewport.isMobile) await turnedUpright(page, label, touch, viewport);
  await page.screenshot({ path: path.join(outDir, `${label}-race.png`) });
  check(await tap(page, touch, 'PauseButton.png'), `${label}: the pause button`);
  check(await probeSays(page, (p) => p.paused === true), `${label}: the race is paused`);
  await page.screenshot({ path: path.join(outDir, `${label}-paused.png`) });
  await relayOut(page, label, 'pause dialog', 'PlayButton.png');
}

// What had the focus as each tap ended, seen by the document once the page's own handlers had run and
// before the game's next frame could see the tap: iOS opens a keyboard only for a field focused there.
async function watchFocusInTaps(page) {
  await page.evaluate(() => {
    window.brisavelFocusInTaps = [];
    for (const kind of ['touchend', 'mouseup'])
      document.addEventListener(kind, () => window.brisavelFocusInTaps.push(document.activeElement.id || document.activeElement.tagName));
  });
}
const focusInTaps = (page) => page.evaluate(() => window.brisavelFocusInTaps.slice());
// `beforeName` as the tap on the name box began, `all` after it: the field had the focus within that
// tap, and not within the earlier one elsewhere.
function checkFocusInTaps(label, beforeName, all) {
  const inNameTap = all.slice(beforeName.length);
  check(beforeName.length > 0 && !beforeName.includes('text-entry'),
    `${label}: a tap elsewhere leaves the page's text field alone (${beforeName.join(', ')})`);
  check(inNameTap.length > 0 && inNameTap.every((id) => id === 'text-entry'),
    `${label}: a tap on the name box focuses the page's text field within the tap itself (${inNameTap.join(', ')})`);
}

// Pastes from the clipboard into the page's text field, each over all of its text, as a player does:
// the name box keeps its rules (15 code points, no control characters; the field itself makes line
// breaks spaces) and the field takes its text back. Leaves the box empty.
async function pasteIntoName(page, label) {
  await page.browser().defaultBrowserContext().overridePermissions(new URL(page.url()).origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const client = await page.target().createCDPSession();
  const key = { key: 'v', code: 'KeyV', windowsVirtualKeyCode: 86, modifiers: 2 };
  const cases = [
    { what: 'an over-long paste', text: 'Ahoy from a rather long name', kept: 'Ahoy from a rat' },
    { what: 'a paste with control characters', text: 'Tab\there\u0007bell\u009b', kept: 'Tabherebell' },
    { what: 'a paste of two lines', text: 'Anne\r\nMarie', kept: 'Anne Marie' },
    { what: 'a paste with accents', text: 'Zoë Ørsted', kept: 'Zoë Ørsted' },
  ];
  const selectAll = () => page.evaluate(() => document.getElementById('text-entry').select());
  for (const c of cases) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), c.text);
    await selectAll();
    await client.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key, commands: ['paste'] });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    const edited = await editedText(page);
    const field = await page.evaluate(() => document.getElementById('text-entry').value);
    check(edited === c.kept && field === c.kept, `${label}: ${c.what} keeps "${edited}" in the name box, "${field}" in the field`);
  }
  await selectAll();
  await page.keyboard.press('Backspace');
  check(await editedText(page) === '', `${label}: a deletion over the whole field empties the name box`);
}

const editedText = (page) => page.evaluate(() => Module.ccall('brisavelEditedText', 'string', [], []));

// The name typed as key events, as on a desktop.
async function typeKeys(page, label, name) {
  await page.keyboard.type(name, { delay: 30 });
  check(await waitFor(async () => (await editedText(page)) === name, 10000), `${label}: typed keys reach the name box`);
  return name;
}

// The name, typed: on the desktop as key events; on a touch screen as its keyboard and input methods
// give it (text inserted, a composition committed, deletions as key events), with the name box's rules:
// 15 code points at most, and the name trimmed when saved. Returns the name as saved.
async function typeName(page, label, touch) {
  if (!touch) return typeKeys(page, label, 'Webtester');
  const client = await page.target().createCDPSession();
  await client.send('Input.insertText', { text: '  100% ' });
  await client.send('Input.imeSetComposition', { text: 'Zo', selectionStart: 2, selectionEnd: 2 });
  await client.send('Input.insertText', { text: 'Zoë' });
  await client.send('Input.insertText', { text: ' with a tail too long' });
  const full = await editedText(page);
  check(full === '  100% Zoë with', `${label}: inserted and composed text reaches the name box, cut at 15 code points ("${full}")`);
  for (let i = 0; i < 5; i++) {
    await client.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 });
  }
  const edited = await editedText(page);
  check(edited === '  100% Zoë', `${label}: the keyboard's deletions reach the name box ("${edited}")`);
  check(await page.evaluate(() => document.getElementById('text-entry').value) === edited,
    `${label}: the page's text field holds the name box's text`);
  return '100% Zoë';
}

// From the home scene, a Basic race that the autopilot sails to its end, and its time saved under the
// name that `typeIt` types into the name box (returning the name as saved). Returns that name.
async function sailAndSave(page, label, touch, typeIt) {
  await toStartDialog(page, label, touch);
  await startRace(page, label, touch);
  check(await page.evaluate(() => Module.ccall('brisavelEngageAutopilot', 'number', [], [])) === 1,
    `${label}: the autopilot takes the helm`);
  check(await waitFor(() => find(page, 'Save your time').then((at) => at !== null), 240000),
    `${label}: the race ends with the time to save`);
  await page.screenshot({ path: path.join(outDir, `${label}-finish.png`) });
  await relayOut(page, label, 'end dialog', 'Save your time');
  await watchFocusInTaps(page);
  check(await tap(page, touch, 'Save your time'), `${label}: Save your time`);
  const afterSave = await focusInTaps(page);
  check(await tap(page, touch, 'Your name'), `${label}: the name box`);
  check(await waitFor(() => page.evaluate(() => document.activeElement === document.getElementById('text-entry')), 10000),
    `${label}: the page's text field over the name box has the focus (a touch screen opens its keyboard)`);
  checkFocusInTaps(label, afterSave, await focusInTaps(page));
  await pasteIntoName(page, label);
  const name = await typeIt();
  await page.screenshot({ path: path.join(outDir, `${label}-name.png`) });
  await relayOut(page, label, 'name dialog', 'Save');
  check(await tap(page, touch, 'Save'), `${label}: Save`);
  return name;
}

// The paused race goes on, then is left for the home scene; the autopilot sails a new race from its
// start to its end (the drag may have sent the first race's boat onto the field's edge, where the
// test's autopilot cannot always get a boat going again); the time is saved under a name typed into
// the page's text field; after a reload the Basic course's start dialog lists it and offers the level
// the race passed.
async function bestTimeSurvivesReload(page, label, touch) {
  check(await tap(page, touch, 'PlayButton.png'), `${label}: the pause dialog's play button`);
  check(await probeSays(page, (p) => p.paused === false), `${label}: the race goes on`);
  check(await tap(page, touch, 'PauseButton.png'), `${label}: the pause button again`);
  check(await tap(page, touch, 'ExitButton.png'), `${label}: the pause dialog's exit button`);
  check(await probeSays(page, (p) => p.scene !== 'race'), `${label}: the race is left`);
  const name = await sailAndSave(page, label, touch, () => typeName(page, label, touch));
  check(await waitFor(() => shows(page, `1. ${name}`), 10000), `${label}: the best results list the saved time as "${name}"`);
  check(await synced(page), `${label}: the saved data is synced to the browser's storage`);

  await page.reload();
  await load(page, `${label} after a reload`);
  await toStartDialog(page, `${label} after a reload`, touch);
  await page.screenshot({ path: path.join(outDir, `${label}-reloaded.png`) });
  check(await shows(page, `1. ${name}`), `${label}: after a reload the best results list the saved time`);
  check(await shows(page, 'Level 2 '), `${label}: after a reload the passed level leads to level 2`);
}

// A player's course picked with the course choice's "Add a course" (the page's file chooser): the
// template players start from, its map and its sea's picture, is listed under "Your courses" and shown;
// with `full`, the autopilot races it to its end, its time goes in its own best list, and after a
// reload the course and its list are still there. A dropped file that is no course is refused on
// screen with its problem.
async function pickedCourse(browser, label, viewport, touch, full) {
  const page = await openPage(browser, viewport);
  await page.goto(url);
  await load(page, label);
  check(await tap(page, touch, 'New Race'), `${label}: New Race`);
  await page.screenshot({ path: path.join(outDir, `${label}-course-choice.png`) });
  const template = path.join(__dirname, '..', 'assets', 'CourseTemplate');
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, touch, 'Add a course')]);
  check(chooser.isMultiple(), `${label}: "Add a course" opens a file chooser that takes several files`);
  await chooser.accept([path.join(template, 'my-course.tmx'), path.join(template, 'sea_tiles.png')]);
  check(await waitFor(() => shows(page, '"My course" is one of your courses now'), 10000),
    `${label}: the picked course is said to be one of the player's courses`);
  check(await shows(page, 'Your courses') && (await find(page, 'PlayerCourseButton.png')) !== null,
    `${label}: the picked course is shown under "Your courses"`);
  await page.screenshot({ path: path.join(outDir, `${label}-course-picked.png`) });
  await page.evaluate(() => {
    const drop = new DataTransfer();
    drop.items.add(new File(['not a course'], 'notes.txt'));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: drop, bubbles: true, cancelable: true }));
  });
  check(await waitFor(() => shows(page, 'Not added: "notes.txt" is not a course file'), 10000),
    `${label}: a dropped file that is no course is refused on screen with its problem`);
  await page.screenshot({ path: path.join(outDir, `${label}-course-refused.png`) });
  if (full) {
    check(await tap(page, touch, 'PlayerCourseButton.png'), `${label}: the picked course`);
    await startRace(page, label, touch);
    check(await page.evaluate(() => Module.ccall('brisavelEngageAutopilot', 'number', [], [])) === 1,
      `${label}: the autopilot takes the helm of the picked course`);
    check(await waitFor(() => find(page, 'Save your time').then((at) => at !== null), 300000),
      `${label}: the picked course's race ends with the time to save`);
    check(await tap(page, touch, 'Save your time') && await tap(page, touch, 'Your name'), `${label}: the name box`);
    const name = await typeName(page, label, touch);
    check(await tap(page, touch, 'Save'), `${label}: Save`);
    check(await waitFor(() => shows(page, `1. ${name}`), 10000), `${label}: the picked course's best list holds the time`);
    check(await synced(page), `${label}: the course and its time are synced to the browser's storage`);
    await page.reload();
    await load(page, `${label} after a reload`);
    check(await tap(page, touch, 'New Race'), `${label} after a reload: New Race`);
    // The page's arrow: the first shown back-button picture of the course choice, before its own back button.
    check(await tap(page, touch, 'BackButton.png') && (await find(page, 'PlayerCourseButton.png')) !== null,
      `${label}: after a reload the picked course is still listed`);
    check(await tap(page, touch, 'PlayerCourseButton.png') && await shows(page, `1. ${name}`),
      `${label}: after a reload the picked course keeps its own best list`);
    check(await shows(page, 'Level 2 '), `${label}: after a reload the picked course offers the level after the one passed`);
    await page.screenshot({ path: path.join(outDir, `${label}-course-reloaded.png`) });
  }
  quietConsole(page, label);
  await page.close();
}

// With the music and the sounds off, a race starts no audio context (the game opens no audio device);
// once the music is on again, the next race starts one. The page counts the contexts it makes.
async function mutedRace(browser, label, viewport) {
  const page = await openPage(browser, viewport, () => {
    window.brisavelAudioContexts = 0;
    for (const name of ['AudioContext', 'webkitAudioContext']) {
      const Base = window[name];
      if (!Base) continue;
      window[name] = class extends Base {
        constructor(...args) { super(...args); window.brisavelAudioContexts += 1; }
      };
    }
  });
  await page.goto(url);
  await load(page, label);
  const contexts = () => page.evaluate(() => window.brisavelAudioContexts);
  check(await tap(page, false, 'SettingsButton.png'), `${label}: the settings button`);
  check(await tap(page, false, 'Music: Off') && await tap(page, false, 'Sounds: Off'), `${label}: music and sounds off`);
  await page.screenshot({ path: path.join(outDir, `${label}-settings.png`) });
  check(await tap(page, false, 'BackButton.png'), `${label}: back home`);
  await toStartDialog(page, label, false);
  await startRace(page, label, false);
  await framesPass(page, 60);
  check(await contexts() === 0, `${label}: a race with music and sounds off starts no audio context (${await contexts()})`);
  check(await tap(page, false, 'PauseButton.png') && await tap(page, false, 'ExitButton.png'), `${label}: home from the race`);
  check(await tap(page, false, 'SettingsButton.png') && await tap(page, false, 'Music: On'), `${label}: music on`);
  check(await contexts() === 0, `${label}: music turned on outside a race starts nothing yet`);
  check(await tap(page, false, 'BackButton.png'), `${label}: back home again`);
  await toStartDialog(page, label, false);
  await startRace(page, label, false);
  await waitFor(async () => (await contexts()) > 0, 10000);
  check(await contexts() === 1, `${label}: the next race starts the music's audio context (${await contexts()})`);
  quietConsole(page, label);
  await page.close();
}

// Warnings that are not the page's: the software rasteriser's note on the test's own screenshots, and
// Chromium's deprecation of the audio node that SDL's audio uses (SDL 2.26 has no audio worklet).
const kNotThePages = [/GL Driver Message .*GPU stall due to ReadPixels/, /The ScriptProcessorNode is deprecated/];

// A page whose console and errors are kept: page.brisavelConsole has every console line, and
// page.brisavelComplaints the warnings, errors and uncaught exceptions.
async function openPage(browser, viewport, before) {
  const page = await browser.newPage();
  page.brisavelConsole = [];
  page.brisavelComplaints = [];
  page.on('console', (message) => {
    const text = message.text();
    page.brisavelConsole.push(text);
    if (!['warn', 'warning', 'error'].includes(message.type()) || kNotThePages.some((pattern) => pattern.test(text))) return;
    page.brisavelComplaints.push(`${message.type()}: ${text}`);
  });
  page.on('pageerror', (e) => page.brisavelComplaints.push('page error: ' + e.message));
  if (before) await page.evaluateOnNewDocument(before);
  await page.setViewport(viewport);
  return page;
}
function quietConsole(page, label) {
  check(page.brisavelComplaints.length === 0,
    `${label}: the console shows no warning or error ${page.brisavelComplaints.slice(0, 5).join(' | ')}`);
}

// In a browser Escape leaves full screen: the game goes on.
async function escapeKeepsTheGame(page, label) {
  await page.evaluate(() => document.getElementById('canvas').focus());
  await page.keyboard.press('Escape');
  await framesPass(page, 10);
  check((await find(page, 'New Race')) !== null, `${label}: after Escape the game goes on at home`);
}

async function run(browser, label, viewport, touch, sizes) {
  const page = await openPage(browser, viewport);
  page.brisavelSizes = sizes;
  page.brisavelRelaidOut = new Set();
  await page.goto(url);
  await load(page, label);
  await checkHome(page, label, viewport);
  await relayOut(page, label, 'home', 'New Race');
  if (!touch) await escapeKeepsTheGame(page, label);
  await race(page, label, viewport, touch);
  await bestTimeSurvivesReload(page, label, touch);
  quietConsole(page, label);
  await page.close();
}

// The whole page as a compressing server sends it: every file of the site at gzip -9 (the
// precompressed copies beside them left out), at most 2 MB; the brotli figure is printed beside it.
function downloadSize() {
  let gzip = 0, brotli = 0;
  const parts = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) { walk(file); continue; }
      if (/\.(gz|br)$/.test(entry.name)) continue;
      const body = fs.readFileSync(file);
      const zipped = zlib.gzipSync(body, { level: 9 }).length;
      gzip += zipped;
      brotli += fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size : zipped;
      parts.push(`${path.relative(publicSiteDir, file)} ${(zipped / 1e6).toFixed(3)}`);
    }
  };
  walk(publicSiteDir);
  console.log(`the page's files at gzip -9 (MB): ${parts.join(', ')}; brotli in all ${(brotli / 1e6).toFixed(2)} MB`);
  check(gzip <= 2e6, `the whole page is ${(gzip / 1e6).toFixed(2)} MB with gzip, at most 2 MB`);
}

// The loading bar follows all three files, the code too: over a throttled link it moves while the
// code arrives and is full only once the last file is in.
async function progressCoversEverything(browser, viewport) {
  const page = await openPage(browser, viewport, () => {
    window.brisavelBar = [];
    new MutationObserver(() => {
      const bar = document.getElementById('progress');
      const width = bar ? parseFloat(bar.style.width) || 0 : 0;
      window.brisavelBar.push([performance.now(), width]);
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
  });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 100, downloadThroughput: 1e6, uploadThroughput: 1e6 });
  await page.goto(url);
  await load(page, 'throttled');
  const seen = await page.evaluate(() => {
    const timing = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(name));
    const files = ['brisavel.js', 'brisavel.wasm', 'brisavel.data'].map(timing);
    return { bar: window.brisavelBar, wasm: files[1] && [files[1].responseStart, files[1].responseEnd],
      lastIn: Math.max(...files.map((f) => (f ? f.responseEnd : Infinity))) };
  });
  const whileCode = seen.wasm ? seen.bar.filter(([t]) => t > seen.wasm[0] && t < seen.wasm[1]).map(([, w]) => w) : [];
  const fullAt = (seen.bar.find(([, w]) => w >= 100) || [Infinity])[0];
  const rising = seen.bar.every(([, w], i) => i === 0 || w >= seen.bar[i - 1][1]);
  check(whileCode.length > 2 && whileCode[whileCode.length - 1] > whileCode[0] && rising && fullAt >= seen.lastIn - 1,
    `the loading bar rises while the code arrives (${whileCode.length} steps, ${whileCode.length ? whileCode[0].toFixed(0) : '-'}` +
    `% to ${whileCode.length ? whileCode[whileCode.length - 1].toFixed(0) : '-'}%) and is full only once every file is in`);
  quietConsole(page, 'throttled');
  await page.close();
}

// BRISAVEL_SLOW_3G=1: instead of the test, how long a first visit takes to the home scene on a slow 3G
// link (50 KB/s, 2 s latency) with the processor four times slower, as Chromium emulates them. A
// figure, printed: nothing is asserted on it.
async function slowThreeG(browser, viewport) {
  const page = await openPage(browser, viewport);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  const encodings = {};
  cdp.on('Network.responseReceived', (event) => {
    encodings[event.response.url.split('/').pop() || 'index.html'] = event.response.headers['Content-Encoding'] ||
      event.response.headers['content-encoding'] || 'none';
  });
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 2000, downloadThroughput: 50e3, uploadThroughput: 50e3 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(url, { timeout: 0 });
  const home = await waitFor(async () => (await page.evaluate(() => window.brisavelFrames.count > 0)) &&
    (await find(page, 'New Race')) !== null, 300000);
  const firstFrame = await page.evaluate(() => window.brisavelFrames.firstFrameAt);
  console.log(`slow 3G (50 KB/s, 2 s latency, CPU 4x): ${home ? 'home scene' : 'NO home scene'} at ` +
    `${(firstFrame / 1000).toFixed(1)} s; encodings ${JSON.stringify(encodings)}`);
  await page.close();
}

// Installable, and offline after a first visit; a new build's worker replaces the old one's files whole.
// On the public page, which has no probe: the game runs once it draws frames with the loading overlay
// gone.
async function publicPageRuns(page, label) {
  check(await waitFor(() => page.evaluate(() => window.brisavelFrames && window.brisavelFrames.count > 30 &&
    getComputedStyle(document.getElementById('loading')).display === 'none'), 60000), `${label}: the game draws frames`);
}

// The test hooks, which only the test's page has (web/WebProbe.h).
const kTestHooks = ['brisavelProbe', 'brisavelFind', 'brisavelShows', 'brisavelEngageAutopilot'];

// The test hooks that a folder's files name, as "file: hook".
function hooksNamedIn(dir) {
  return fs.readdirSync(dir).filter((name) => fs.statSync(path.join(dir, name)).isFile()).flatMap((name) => {
    const text = fs.readFileSync(path.join(dir, name)).toString('latin1');
    return kTestHooks.filter((hook) => text.includes(hook)).map((hook) => `${name}: ${hook}`);
  });
}

// The public page's files name no test hook, where the test's page names each; their size as a
// compressing server sends them (gzip -9), a figure, not an assertion.
function publicPageFiles(publicDir, testDir) {
  const named = hooksNamedIn(publicDir);
  check(named.length === 0, `public page: its files name no test hook ${named.join(', ')}`);
  const testHooks = new Set(hooksNamedIn(testDir).map((named) => named.split(': ')[1]));
  check(testHooks.size === kTestHooks.length, `test page: its files name the ${kTestHooks.length} test hooks`);
  let raw = 0, gzipped = 0;
  const walk = (folder) => fs.readdirSync(folder, { withFileTypes: true }).forEach((entry) => {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) return walk(file);
    if (/\.(gz|br)$/.test(entry.name)) return;  // the precompressed copies
    const body = fs.readFileSync(file);
    raw += body.length;
    gzipped += zlib.gzipSync(body, { level: 9 }).length;
  });
  walk(publicDir);
  console.log(`public page: ${(raw / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB with gzip -9`);
}

async function installableAndOffline(browser, viewport, nextBuild) {
  const label = 'offline';
  const page = await openPage(browser, viewport);
  await page.goto(url);
  await publicPageRuns(page, label);
  check(await page.evaluate((hooks) => hooks.every((name) => typeof Module['_' + name] === 'undefined'), kTestHooks),
    `${label}: the public page has no test hooks`);
  check(await waitFor(() => page.evaluate(() => !!navigator.serviceWorker.controller), 60000),
    `${label}: the service worker keeps the page's files`);
  const client = await page.target().createCDPSession();
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
    `${label}: the page is installable ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
  const offlineReload = async (what) => {
    await page.setOfflineMode(true);
    await page.reload();
    await publicPageRuns(page, `${label}: ${what}`);
    const shot = path.join(outDir, `offline-${what.replace(/\W+/g, '-')}.png`);
    await page.screenshot({ path: shot });
    const png = decodePng(fs.readFileSync(shot));
    const [r, g, b] = png.at(Math.floor(png.width / 2), Math.floor(png.height * 0.15));
    check(b > r && b > 80 && Math.abs(r - 11) + Math.abs(g - 61) + Math.abs(b - 92) > 16,
      `${label}: ${what}: offline, a reload reaches the home scene (its sea ${r},${g},${b})`);
    await page.setOfflineMode(false);
  };
  await offlineReload('first build');
  const cacheNames = () => page.evaluate(() => caches.keys());
  const [first] = await cacheNames();
  nextBuild();
  await page.reload();
  await publicPageRuns(page, `${label}: a new build served`);
  // The browser looks for a new worker on a navigation when it sees fit; a player's next visits get it
  // in time. The test asks for the look at once.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const replaced = await waitFor(async () => { const names = await cacheNames(); return names.length === 1 && names[0] !== first; }, 120000);
  const workers = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) =>
    ['installing', 'waiting', 'active'].map((k) => `${k} ${r[k] ? r[k].state : '-'}`).join(', ')));
  check(replaced, `${label}: a new build's files replace the old build's (${(await cacheNames()).join(', ')}; ${workers})`);
  await offlineReload('new build');
  quietConsole(page, label);
  await page.close();
}

// Whether a best results list shows `name` at any rank.
async function lists(page, name) {
  for (let rank = 1; rank <= 10; rank++) if (await shows(page, `${rank}. ${name}`)) return true;
  return false;
}
const noticeShown = (page) => page.evaluate(() => { const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent; });
const keepsSavedData = (page) => page.evaluate(() => !Module.brisavelSyncs.disabled);

// Two tabs of the page on one origin: the first holds the saved data; the second plays on a copy of it
// and says its results are not kept, so it can never write its stale copy over the first's. Once the
// first closes, a third tab holds the data and lists what the first saved, and nothing of the second.
async function twoTabs(browser, viewport) {
  const first = await openPage(browser, viewport);
  await first.goto(url);
  await load(first, 'tab A');
  check(await keepsSavedData(first) && (await noticeShown(first)) === '', 'tab A: the first tab keeps the saved data');
  await sailAndSave(first, 'tab A', false, () => typeKeys(first, 'tab A', 'Alpha'));
  check(await waitFor(() => shows(first, '1. Alpha'), 10000) && !(await shows(first, 'could not be saved')),
    'tab A: its time is saved as "Alpha"');
  check(await synced(first), 'tab A: the saved data is synced to the browser\'s storage');

  const second = await openPage(browser, viewport);
  await second.goto(url);
  await load(second, 'tab B');
  check(!(await keepsSavedData(second)), 'tab B: a second tab does not keep the saved data');
  const notice = await noticeShown(second);
  check(/will not be kept in this tab/.test(notice), `tab B: the page says its results will not be kept ("${notice}")`);
  await sailAndSave(second, 'tab B', false, () => typeKeys(second, 'tab B', 'Bravo'));
  check(await waitFor(() => shows(second, 'Your time could not be saved'), 10000),
    'tab B: its list says "Your time could not be saved"');
  check(await lists(second, 'Bravo') && await lists(second, 'Alpha'),
    'tab B: it lists "Bravo" for this visit beside "Alpha", which it read from what tab A saved');
  await second.screenshot({ path: path.join(outDir, 'tab-B-not-saved.png') });
  const notKept = /Settings store: no settings file is open; what is saved is kept for this run only/;
  check(second.brisavelComplaints.filter((line) => notKept.test(line)).length === 1,
    'tab B: the console says once that what is saved is kept for this visit only');
  second.brisavelComplaints = second.brisavelComplaints.filter((line) => !notKept.test(line));
  quietConsole(second, 'tab B');

  await first.close();
  const third = await openPage(browser, viewport);
  await third.goto(url);
  await load(third, 'tab C');
  check(await keepsSavedData(third), 'tab C: once tab A is closed, a new tab keeps the saved data');
  await toStartDialog(third, 'tab C', false);
  check(await shows(third, '1. Alpha') && !(await lists(third, 'Bravo')),
    'tab C: it lists "Alpha", saved by tab A, and not "Bravo", which tab B said it did not keep');
  await third.screenshot({ path: path.join(outDir, 'tab-C-list.png') });
  quietConsole(third, 'tab C');
  await second.close();
  await third.close();
}

// What a browser may lack, each in a page of its own: the page says so and, where it can, plays on.
async function missingFeatures(browser, viewport) {
  const cases = [
    { label: 'no IndexedDB', before: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }, plays: true },
    { label: 'storage blocked', before: () => {
      IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    }, plays: true },
    { label: 'no WebGL', before: () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
      };
    }, plays: false },
  ];
  for (const c of cases) {
    const page = await openPage(browser, viewport, c.before);
    await page.goto(url);
    if (c.plays) {
      await load(page, c.label);
      check((await find(page, 'New Race')) !== null, `${c.label}: the game plays`);
      check(await shows(page, 'Your results will not be kept'), `${c.label}: the home screen says that results will not be kept`);
    } else {
      check(await waitFor(() => page.evaluate(() => /needs WebGL/.test(document.getElementById('status').textContent)), 20000),
        `${c.label}: the page says the game needs WebGL`);
    }
    await page.screenshot({ path: path.join(outDir, `failure-${c.label.replace(/\W+/g, '-')}.png`) });
    quietConsole(page, c.label);
    await page.close();
  }
}

// The desktop program, headless, with what it printed and logged.
function desktopProgram(args) {
  const run = spawnSync(process.env.BRISAVEL_NATIVE_PROGRAM, args,
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
  return { status: run.status, output: `${run.stdout || ''}${run.stderr || ''}` };
}

// A replay recorded by the desktop program, opened in the page's file input and watched at 4× to its
// end: the page says it sailed the recorded race to the bit, with the same number of state checks and
// the same final state as the desktop program watching the same file; "Export" gives the file back.
async function replayInThePage(browser, viewport) {
  const label = 'replay';
  if (!process.env.BRISAVEL_NATIVE_PROGRAM) {
    check(false, `${label}: BRISAVEL_NATIVE_PROGRAM names the desktop program`);
    return;
  }
  const file = path.join(outDir, 'page-test.replay');
  const recorded = desktopProgram(['--headless', '--race', 'Basic', '--autopilot', '--seed', '5', '--save-replay', file]);
  check(recorded.status === 0, `${label}: the desktop program sails a race and writes its replay`);
  const watched = /Replay watched to its end: .*/;
  const desktopLine = (desktopProgram(['--headless', '--watch', file, '--frames', '9000']).output.match(watched) || [''])[0];
  check(/the recorded race to the bit/.test(desktopLine), `${label}: on the desktop: ${desktopLine}`);
  const page = await openPage(browser, viewport);
  await page.goto(url);
  await load(page, label);
  await page.evaluate(() => {
    window.brisavelExports = [];
    Module.onReplayExport = (name, bytes) => window.brisavelExports.push({ name, bytes: Array.from(bytes) });
  });
  await (await page.$('#replay-file')).uploadFile(file);
  check(await probeSays(page, (p) => p.scene === 'race'), `${label}: the opened file is watched in the game`);
  check(await tap(page, false, 'Export'), `${label}: "Export" takes a tap`);
  const exported = await page.evaluate(() => window.brisavelExports);
  check(exported.length === 1 && /^Basic-1-.*\.replay$/.test(exported[0].name) &&
    Buffer.from(exported[0].bytes).equals(fs.readFileSync(file)),
    `${label}: "Export" offers the very file as ${exported.length ? exported[0].name : 'nothing'}`);
  check(await tap(page, false, '4\u00d7'), `${label}: 4\u00d7 takes a tap`);
  await page.screenshot({ path: path.join(outDir, 'replay-watched.png') });
  const seen = () => page.brisavelConsole.find((line) => watched.test(line)) || '';
  await waitFor(async () => seen() !== '', 300000);
  const pageLine = (seen().match(watched) || [''])[0];
  check(pageLine !== '' && pageLine === desktopLine, `${label}: in the page: ${pageLine}`);
  check(await probeSays(page, (p) => p.scene === 'other') && (await find(page, 'New Race')) !== null,
    `${label}: the watch ends at home`);
  quietConsole(page, label);
  await page.close();
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.json': 'application/json', '.webmanifest': 'application/manifest+json' };
// A file's precompressed copy the browser accepts (NAME.br, NAME.gz), as a server that knows them sends it.
function precompressed(file, acceptEncoding) {
  const accepted = (acceptEncoding || '').split(',').map((part) => part.split(';')[0].trim());
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']])
    if (accepted.includes(encoding) && fs.existsSync(file + suffix)) return { file: file + suffix, encoding };
  return { file, encoding: null };
}

// The site's files as a static server sends them (a precompressed copy where the browser takes it);
// nothing outside SITE_DIR.
// The build the server gives: 'next' serves the service worker as a later build's would be (another
// cache name), to see it replace the files of the first.
let servedBuild = 'first';
// The first on BRISAVEL_WEB_PORT when it is set, the next ones on the ports after it.
function serve(dir, index) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (!file.startsWith(root + path.sep)) { response.writeHead(403); response.end(); return; }
    const nextWorker = servedBuild === 'next' && name === '/service-worker.js';
    const sent = nextWorker || !fs.existsSync(file) ? { file, encoding: null } : precompressed(file, request.headers['accept-encoding']);
    fs.readFile(sent.file, (error, body) => {
      if (error) { response.writeHead(404); response.end(); return; }
      if (nextWorker) {
        body = Buffer.from(body.toString().replace(/const kCache = '([^']*)'/, "const kCache = '$1-next'"));
      }
      const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' };
      if (sent.encoding) Object.assign(headers, { 'Content-Encoding': sent.encoding, Vary: 'Accept-Encoding' });
      response.writeHead(200, headers);
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    const port = process.env.BRISAVEL_WEB_PORT ? Number(process.env.BRISAVEL_WEB_PORT) + index : 0;
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const servers = [];
  const serveNext = async (dir = testSiteDir) => {
    const server = await serve(dir, servers.length);
    servers.push(server);
    url = `http://127.0.0.1:${server.address().port}/`;
    console.log(`page test: serving ${dir} at ${url}`);
  };
  await serveNext();
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    if (process.env.BRISAVEL_SLOW_3G) {
      await slowThreeG(browser, { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true });
      await browser.close();
      process.exit(0);
    }
    await run(browser, 'phone', { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true }, true, kPhoneSizes);
    // Each part has an origin, and so saved data, of its own: the page's files on another port.
    await serveNext();
    await run(browser, 'desktop', { width: 1280, height: 800, deviceScaleFactor: 1 }, false, kDesktopSizes);
    await serveNext(publicSiteDir);
    publicPageFiles(publicSiteDir, testSiteDir);
    await installableAndOffline(browser, { width: 1280, height: 800, deviceScaleFactor: 1 }, () => { servedBuild = 'next'; });
    await serveNext();
    await mutedRace(browser, 'muted', { width: 1280, height: 800, deviceScaleFactor: 1 });
    await serveNext();
    await twoTabs(browser, { width: 1280, height: 800, deviceScaleFactor: 1 });
    await serveNext();
    await pickedCourse(browser, 'course-desktop', { width: 1280, height: 800, deviceScaleFactor: 1 }, false, true);
    await serveNext();
    await pickedCourse(browser, 'course-phone', { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true }, true, false);
    await serveNext();
    await missingFeatures(browser, { width: 1280, height: 800, deviceScaleFactor: 1 });
    await serveNext();
    await replayInThePage(browser, { width: 1280, height: 800, deviceScaleFactor: 1 });
    await serveNext();
    await progressCoversEverything(browser, { width: 1280, height: 800, deviceScaleFactor: 1 });
    downloadSize();
  } catch (e) {
    check(false, 'the page test ran to its end: ' + e.message);
  }
  await browser.close();
  for (const server of servers) server.close();
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})();
