// The browser build played in a real browser: headless Chromium, driven over its debugging
// protocol. Loads the page at a phone's size, sees the first frame, plays the first level to its win
// and taps on, buys an upgrade with the mouse, hides and shows the page (the game stops, saves and
// goes on), reloads and finds the level, coins and upgrade kept,
// damages the stored save and finds the game going on from its backup, and checks screenshots at
// phone and desktop sizes. Prints the page's size, the time to the first
// frame and the frame rate of a fight (figures, not pass marks).
//
// node tests/web/browser-test.js SITE_DIR [OUT_DIR]
// Exit codes: 0 passed, 1 failed, 77 skipped (no web build, no Chromium).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');

const kSkip = 77;
const kPhone = { width: 390, height: 844 };
const kDesktop = { width: 1280, height: 800 };
const kGame = { width: 624, height: 1344 };

function loadWs() {
  for (const where of ['ws', '/usr/share/nodejs/ws']) {
    try {
      return require(where);
    } catch (e) {}
  }
  return null;
}

const siteDir = process.argv[2];
const outDir = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'vornik-web-'));
fs.mkdirSync(outDir, { recursive: true });
if (!siteDir || !fs.existsSync(path.join(siteDir, 'vornik.wasm'))) {
  console.log(`SKIPPED: the web build is not built (no vornik.wasm in ${siteDir || '(no folder given)'}); ` +
    'run bash scripts/web.sh --build-only');
  process.exit(kSkip);
}
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
const WebSocket = loadWs();
if (!chromium || !WebSocket) {
  console.log('SKIPPED: needs Debian\'s chromium and node-ws (apt-get install chromium node-ws)');
  process.exit(kSkip);
}

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}`);
  }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A static server for the site folder, on the loopback only.
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const root = path.resolve(dir);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function launch(userDir) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio',
    `--user-data-dir=${userDir}`, '--remote-debugging-port=0', 'about:blank'];
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
  const proc = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Chromium did not start: ' + text)), 30000);
    proc.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve({ proc, url: m[1] });
      }
    });
    proc.on('exit', () => reject(new Error('Chromium exited: ' + text)));
  });
}

// One page over the protocol: send(method, params) in its session, events by name.
class Page {
  constructor(ws, sessionId) {
    this.ws = ws;
    this.sessionId = sessionId;
    this.listeners = {};
    this.console = [];
  }
  on(method, fn) {
    (this.listeners[method] = this.listeners[method] || []).push(fn);
  }
  send(method, params = {}) {
    return this.ws.call(method, params, this.sessionId);
  }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails).slice(0, 400)}`);
    return r.result.value;
  }
  ask(request) {
    return this.eval(`Module.vornikPage.ask(${JSON.stringify(request)})`);
  }
  async waitFor(what, fn, timeoutMs) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(200);
    }
  }
}

function connect(url) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(url, { perMessageDeflate: false });
    let next = 1;
    const pending = new Map();
    const pages = new Map();
    ws.call = (method, params, sessionId) => new Promise((res, rej) => {
      const id = next++;
      pending.set(id, { res, rej, method });
      const msg = { id, method, params };
      if (sessionId) msg.sessionId = sessionId;
      ws.send(JSON.stringify(msg));
    });
    ws.pages = pages;
    ws.on('message', (data) => {
      const msg = JSON.parse(data);
      if (msg.id && pending.has(msg.id)) {
        const p = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) p.rej(new Error(`${p.method}: ${msg.error.message}`));
        else p.res(msg.result);
      } else if (msg.method && msg.sessionId && pages.has(msg.sessionId)) {
        for (const fn of pages.get(msg.sessionId).listeners[msg.method] || []) fn(msg.params);
      }
    });
    ws.on('open', () => resolve(ws));
    ws.on('error', reject);
  });
}

// PNG screenshots decoded to RGBA, enough to check what they show.
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colorType = body[9];
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

// Distinct colours and the share of black pixels inside a rectangle.
function regionStats(img, x0, y0, x1, y1) {
  const colours = new Set();
  let black = 0, total = 0;
  for (let y = Math.max(0, y0); y < Math.min(img.height, y1); y += 2)
    for (let x = Math.max(0, x0); x < Math.min(img.width, x1); x += 2) {
      const i = (y * img.width + x) * 4;
      const r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      if (r < 8 && g < 8 && b < 8) black++;
      total++;
    }
  return { colours: colours.size, black: total ? black / total : 0 };
}

async function screenshot(page, name) {
  const r = await page.send('Page.captureScreenshot', { format: 'png' });
  const buf = Buffer.from(r.data, 'base64');
  fs.writeFileSync(path.join(outDir, name), buf);
  return decodePng(buf);
}

// Where a point of the game's screen is on the page: the game's picture is letterboxed, centred.
function toPage(view, x, y) {
  const scale = Math.min(view.width / kGame.width, view.height / kGame.height);
  const ox = (view.width - kGame.width * scale) / 2, oy = (view.height - kGame.height * scale) / 2;
  return { x: ox + x * scale, y: oy + y * scale };
}

async function rectOf(page, objectPath) {
  const r = await page.ask({ cmd: 'inspect', path: objectPath });
  if (!r.ok || !r.rect) throw new Error(`no rect for ${objectPath}: ${JSON.stringify(r).slice(0, 300)}`);
  return r;
}

async function tap(page, view, objectPath) {
  const r = await rectOf(page, objectPath);
  const p = toPage(view, r.rect[0] + r.rect[2] / 2, r.rect[1] + r.rect[3] / 2);
  const point = [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(80);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return r;
}

async function click(page, view, objectPath) {
  const r = await rectOf(page, objectPath);
  const p = toPage(view, r.rect[0] + r.rect[2] / 2, r.rect[1] + r.rect[3] / 2);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  await sleep(80);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  return r;
}

async function load(page, url) {
  page.firstFrame = null;
  const loaded = new Promise((resolve) => { page.onFirstFrame = resolve; });
  await page.send('Page.navigate', { url });
  const timeout = sleep(60000).then(async () => { throw new Error('no first frame within 60 s: ' + (await page.eval('document.getElementById("status").textContent').catch((e) => e.message)) + ' ' + page.console.slice(-5).join(' | ')); });
  await Promise.race([loaded, timeout]);
  // performance.now() counts from the navigation: the page's own time to its first frame.
  return page.eval('Module.vornikPage.firstFrameMs');
}

const storeValue = async (page, key) => (await page.ask({ cmd: 'store', key })).value;

async function main() {
  const sizes = {};
  let total = 0;
  for (const f of ['index.html', 'vornik.js', 'vornik.wasm', 'vornik.data']) {
    sizes[f] = zlib.gzipSync(fs.readFileSync(path.join(siteDir, f)), { level: 9 }).length;
    total += sizes[f];
  }
  console.log(`page download, gzip -9: ${(total / 1048576).toFixed(2)} MiB (${Object.entries(sizes).map(([k, v]) => `${k} ${(v / 1024).toFixed(0)} KiB`).join(', ')})`);

  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}/index.html${process.env.VORNIK_PAGE_QUERY || ''}`;
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vornik-chromium-'));
  const browser = await launch(userDir);
  let ws;
  try {
    ws = await connect(browser.url);
    const { targetId } = await ws.call('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await ws.call('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(ws, sessionId);
    ws.pages.set(sessionId, page);
    page.on('Runtime.consoleAPICalled', (e) => {
      const text = e.args.map((a) => a.value !== undefined ? a.value : a.description).join(' ');
      page.console.push(text);
      if (/vornik: first frame/.test(text) && page.onFirstFrame) page.onFirstFrame();
    });
    page.on('Runtime.exceptionThrown', (e) => page.console.push('exception: ' + JSON.stringify(e.exceptionDetails).slice(0, 300)));
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { ...kPhone, deviceScaleFactor: 1, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

    const firstMs = await load(page, base);
    console.log(`first frame: ${Math.round(firstMs)} ms after the navigation (renderer: ${await page.eval('Module.vornikPage.renderer + ", WebGL: " + Module.vornikPage.webgl')})`);
    check(firstMs > 0, 'the first frame is drawn');
    const shot = await screenshot(page, 'phone-first.png');
    const game = toPage(kPhone, 0, 0);
    const inside = regionStats(shot, Math.ceil(game.x) + 2, Math.ceil(game.y) + 2, kPhone.width - Math.ceil(game.x) - 2, kPhone.height - Math.ceil(game.y) - 2);
    check(shot.width === kPhone.width && shot.height === kPhone.height, `the phone screenshot is ${shot.width}x${shot.height}`);
    check(inside.colours > 40 && inside.black < 0.5, `the phone screen shows the game (${inside.colours} colours, ${(inside.black * 100).toFixed(0)}% black)`);
    check(await page.eval('Module.vornikPage.storageReady'), 'the browser storage is mounted');

    let s = await page.ask({ cmd: 'state' });
    check(s.ok && s.level === 1, `a new player starts at level 1 (${s.level})`);
    check((await page.eval('Module.vornikPage.soundState()')) !== 'running', 'sound waits for the first touch');

    // The first level plays itself; its win waits for a tap on Next.
    s = await page.waitFor('the first level\'s win', async () => {
      const r = await page.ask({ cmd: 'state' });
      return r.state === 'Win' ? r : null;
    }, 180000);
    check(true, 'the first level is won');
    await sleep(700);
    await screenshot(page, 'phone-win.png');
    await tap(page, kPhone, '**/bNext');
    await page.waitFor('the next level', async () => (await page.ask({ cmd: 'state' })).state === 'Playing', 20000);
    check(true, 'a tap on Next starts the next level');
    check(await page.waitFor('sound', async () => (await page.eval('Module.vornikPage.soundState()')) === 'running', 5000).catch(() => false),
      'sound runs after the first touch');

    // The damage upgrade, bought with the mouse once the coins are there.
    const levelBefore = await storeValue(page, 'DamageLevel');
    await page.waitFor('coins for an upgrade', async () => (await rectOf(page, '**/UpDamage/bUpgrade')).interactable, 120000);
    await click(page, kPhone, '**/UpDamage/bUpgrade');
    await page.waitFor('the upgrade', async () => (await storeValue(page, 'DamageLevel')) === levelBefore + 1, 5000).catch(() => false);
    const damage = await storeValue(page, 'DamageLevel');
    check(damage === levelBefore + 1, `a click buys the damage upgrade (level ${levelBefore} to ${damage})`);

    // The frame rate of the fight, as the page runs it.
    const sample = 'JSON.parse(JSON.stringify({ now: performance.now(), ...Module.vornikPage.frames }))';
    const f0 = await page.eval(sample);
    await sleep(5000);
    const f1 = await page.eval(sample);
    const s1 = await page.ask({ cmd: 'state' });
    const frames = f1.count - f0.count;
    const fps = frames / ((f1.now - f0.now) / 1000);
    console.log(`fight frame rate: ${fps.toFixed(1)} frames per second (${s1.state}, level ${s1.level}); ` +
      `the program's own part of a frame: ${((f1.costMs - f0.costMs) / Math.max(1, frames)).toFixed(2)} ms on average`);
    await screenshot(page, 'phone-fight.png');

    // The page hidden (another tab, the phone's home screen) stops the game and writes its save;
    // shown again, the game goes on.
    const setHidden = (hidden) => page.eval(`(function () {
      if (${hidden}) Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
      else delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
      return Module.vornikPage.syncs;
    })()`);
    const syncsBefore = await setHidden(true);
    const hiddenAt = (await page.ask({ cmd: 'state' })).frame;
    await sleep(1000);
    const stillAt = (await page.ask({ cmd: 'state' })).frame;
    check(stillAt === hiddenAt, `a hidden page runs no game frames (${hiddenAt}, then ${stillAt})`);
    check((await page.eval('Module.vornikPage.syncs')) > syncsBefore, 'hiding the page writes the save to the browser storage');
    await setHidden(false);
    await sleep(1000);
    const goesOn = (await page.ask({ cmd: 'state' })).frame;
    check(goesOn > stillAt, `shown again, the game goes on (frame ${stillAt}, then ${goesOn})`);

    // What a reload must find again.
    const before = await page.ask({ cmd: 'state' });
    await page.waitFor('the save to reach the browser storage', async () => page.eval('(function(){ Module.vornikPage.syncStorage(); return true; })()'), 1000);
    await sleep(1000);
    const reloadMs = await load(page, base);
    console.log(`first frame after a reload: ${Math.round(reloadMs)} ms`);
    const after = await page.ask({ cmd: 'state' });
    check(after.level === before.level, `the level is kept over a reload (${before.level}, then ${after.level})`);
    check(await storeValue(page, 'DamageLevel') === damage, 'the upgrade is kept over a reload');
    const coins = (c) => c.value * Math.pow(10, c.exponent);
    check(coins(after.coins) >= coins(before.coins) * 0.999, `the coins are kept over a reload (${before.coinsText}, then ${after.coinsText})`);

    // A store damaged in the browser's storage is put aside, kept, and the game goes on from the
    // backup, as on desktop.
    await page.eval(`(function () {
      FS.writeFile('/save/save.db', 'not a store of ours, not even SQLite');
      Module.vornikPage.syncStorage();
      return true;
    })()`);
    await sleep(500);
    await load(page, base);
    const files = await page.eval('FS.readdir("/save")');
    check(files.some((f) => /^save\.db\.damaged-/.test(f)), `the damaged store is kept aside (${files.join(', ')})`);
    const restored = await page.ask({ cmd: 'state' });
    check(restored.level === before.level && (await storeValue(page, 'DamageLevel')) === damage,
      `the game goes on from the backup (level ${restored.level}, damage level ${await storeValue(page, 'DamageLevel')})`);

    // The smallest and the largest phone the page is made for: the game fills the screen.
    for (const phone of [{ width: 360, height: 780 }, { width: 430, height: 932 }]) {
      await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 1, mobile: true });
      await sleep(1000);
      const img = await screenshot(page, `phone-${phone.width}x${phone.height}.png`);
      const at = toPage(phone, 0, 0);
      const game = regionStats(img, Math.ceil(at.x) + 2, Math.ceil(at.y) + 2, phone.width - Math.ceil(at.x) - 2, phone.height - Math.ceil(at.y) - 2);
      check(img.width === phone.width && game.colours > 40 && game.black < 0.5,
        `at ${phone.width}x${phone.height} the game fills the screen (${game.colours} colours, ${(game.black * 100).toFixed(0)}% black)`);
    }

    // A desktop browser: the portrait screen letterboxed in the middle of a landscape page.
    await page.send('Emulation.setDeviceMetricsOverride', { ...kDesktop, deviceScaleFactor: 1, mobile: false });
    await sleep(1500);
    const wide = await screenshot(page, 'desktop.png');
    const box = toPage(kDesktop, 0, 0);
    const left = regionStats(wide, 0, 0, Math.floor(box.x) - 2, kDesktop.height);
    const right = regionStats(wide, kDesktop.width - Math.floor(box.x) + 2, 0, kDesktop.width, kDesktop.height);
    const middle = regionStats(wide, Math.ceil(box.x) + 4, 4, kDesktop.width - Math.ceil(box.x) - 4, kDesktop.height - 4);
    check(left.black > 0.99 && right.black > 0.99 && middle.colours > 40,
      `the desktop page letterboxes the portrait screen (bars ${(left.black * 100).toFixed(0)}%/${(right.black * 100).toFixed(0)}% black, middle ${middle.colours} colours)`);
    // The game's own error lines are not counted: the damaged store above logs one, as it should.
    const errors = page.console.filter((l) => /^exception|Aborted/.test(l));
    check(errors.length === 0, `no script errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
  } catch (e) {
    check(false, e.message);
  } finally {
    if (ws) ws.close();
    browser.proc.kill();
    server.close();
    await sleep(300);
    fs.rmSync(userDir, { recursive: true, force: true });
  }
  console.log(`screenshots in ${outDir}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
