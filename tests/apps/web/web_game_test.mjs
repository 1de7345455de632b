// The browser game on a phone: serves velmora.html on 127.0.0.1, opens it in Chromium
// through playwright-core at 390x844 (device scale 2, touch), drags a finger to start and
// steers toward the chips like a player, waits for the chain (with the runner in sight),
// a challenge (with chips bet), the slot machine (with chips in it) and the level report,
// takes a screenshot of each and checks it shows a picture, then moves on a level with the
// cheat key, reloads and checks the profile came back. Prints the page's own frame times.
// Closes the browser and the server it started, pass or fail.
//
//   node web_game_test.mjs --page build/web/apps/web/velmora.html --chromium /usr/bin/chromium --out DIR
// (NODE_PATH must reach playwright-core.)
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
for (const need of ['page', 'chromium', 'out']) {
  if (!args[need]) { console.error(`web_game_test: --${need} is missing`); process.exit(2); }
}
const PlayableAdLimit = 5 * 1000 * 1000;  // one self-contained file, as ad networks take it
const Viewport = { width: 390, height: 844 };
const Scale = 2;
const Stage = { Idle: 0, Playing: 1, Finished: 2, Failed: 3 };
// The page gives its screen 160 dpi a CSS pixel, so 20 page points of drag move the runner
// one unit sideways (200 finger units an inch, 0.04 units each).
const PointsPerUnit = 20;
const MaxDragStep = 8, FingerMargin = 10;  // page points
// What a run steered at the chips brings: the chain at the run's photograph, the bets on
// the second level's challenge, the chips that reach the slot machine.
const RunShotChain = 8, ChallengeBet = 3, FinishTokens = 3;
const SlotShotSeconds = 4.4;  // after the finish: the wheels have stopped, the report is not up

let server, browser;
const failures = [];
function check(ok, what) {
  if (!ok) { failures.push(what); console.error(`FAILED: ${what}`); }
  return ok;
}

async function main() {
  const page_file = path.resolve(args.page);
  if (!fs.existsSync(page_file)) throw new Error(`no page at ${page_file}: build the browser game first`);
  const bytes = fs.readFileSync(page_file);
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`velmora.html: ${bytes.length} bytes raw (${(bytes.length / 1048576).toFixed(2)} MiB), ${gzip} bytes gzip (${(gzip / 1048576).toFixed(2)} MiB)`);
  check(bytes.length < PlayableAdLimit, `the page is ${bytes.length} bytes, over the ${PlayableAdLimit} of one playable file`);
  fs.mkdirSync(args.out, { recursive: true });

  server = http.createServer((req, res) => {
    if (req.url.split('?')[0] === '/velmora.html') {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(bytes);
    } else {
      res.writeHead(req.url === '/favicon.ico' ? 204 : 404);
      res.end();
    }
  });
  await new Promise((resolve, reject) => server.listen(0, '127.0.0.1', resolve).on('error', reject));
  const url = `http://127.0.0.1:${server.address().port}/velmora.html`;

  browser = await chromium.launch({
    executablePath: args.chromium,
    headless: true,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
  const context = await browser.newContext({ viewport: Viewport, deviceScaleFactor: Scale, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const pageErrors = [];
  page.on('console', m => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });
  page.on('pageerror', e => pageErrors.push(String(e)));
  await page.goto(url);

  const cdp = await context.newCDPSession(page);
  let fingerDown = false;
  const touch = async (type, x, y) => {
    if (type === 'touchEnd' && !fingerDown) return;
    if (type === 'touchMove' && !fingerDown) type = 'touchStart';
    await cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
    fingerDown = type !== 'touchEnd';
  };
  const tap = async (x, y) => {
    if (fingerDown) await touch('touchEnd', x, y);
    await touch('touchStart', x, y);
    await page.waitForTimeout(60);
    await touch('touchEnd', x, y);
    await page.waitForTimeout(300);
  };
  const status = async () => JSON.parse(await page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('velmora_status', 'string', [], []) : '{}'));
  async function waitFor(what, predicate, seconds, whileWaiting) {
    const end = Date.now() + seconds * 1000;
    let last = {};
    while (Date.now() < end) {
      if (pageErrors.length) throw new Error(`the page failed: ${pageErrors.join('; ')}`);
      const problem = await page.evaluate(() => { const b = document.getElementById('problem'); return b && !b.hidden ? b.textContent : ''; });
      if (problem) throw new Error(problem);
      last = await status();
      if (predicate(last)) return last;
      if (last.reviewOpen && last.overlays.length) {
        // The store-review prompt takes the screen now and then: "Not now".
        const box = last.overlays[0];
        await tap(box.x + box.width / 2, box.y + box.height * 0.8);
        console.log('closed the review prompt');
        continue;
      }
      if (whileWaiting) await whileWaiting(last); else await page.waitForTimeout(200);
    }
    throw new Error(`no ${what} within ${seconds} s; last status ${JSON.stringify(last)}`);
  }

  // The picture checks decode the PNG in the game's own page: a second page would hide it,
  // and a hidden page gets an animation frame a second.
  const judge = page;
  async function shoot(name) {
    const file = path.join(args.out, `web_${name}.png`);
    const png = await page.screenshot({ path: file });
    const stats = await judge.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      let samples = 0;
      const signature = [];
      for (let y = 0; y < c.height; y += 4) for (let x = 0; x < c.width; x += 4) {
        const i = (y * c.width + x) * 4;
        const key = (d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
        signature.push(key);
        ++samples;
      }
      let dominant = 0;
      for (const n of counts.values()) dominant = Math.max(dominant, n);
      return { width: img.width, height: img.height, colours: counts.size, dominant: dominant / samples, signature };
    }, png.toString('base64'));
    console.log(`${path.basename(file)}: ${stats.width}x${stats.height}, ${stats.colours} colours, the commonest covers ${(stats.dominant * 100).toFixed(0)}%`);
    check(stats.width === Viewport.width * Scale && stats.height === Viewport.height * Scale,
      `${name}: the screenshot is ${stats.width}x${stats.height}, not the phone's ${Viewport.width * Scale}x${Viewport.height * Scale}`);
    check(stats.colours >= 40 && stats.dominant < 0.85, `${name}: the screenshot shows next to nothing (${stats.colours} colours, one covers ${(stats.dominant * 100).toFixed(0)}%)`);
    return stats;
  }
  const differs = (a, b) => a.signature.filter((k, i) => k !== b.signature[i]).length / a.signature.length;

  // Home: the game scene waiting for the first drag.
  const home = await waitFor('home screen', s => s.scene === 'Game' && s.stage === Stage.Idle, 120);
  await page.waitForTimeout(1500);
  const homeShot = await shoot('home');
  console.log(`home: level index ${home.levelIndex}, ${home.coins} coins, drawable ${home.width}x${home.height}`);
  check(home.width === Viewport.width * Scale && home.height === Viewport.height * Scale,
    `the game draws at ${home.width}x${home.height}, not the page's device pixels`);

  // The first level teaches the chain alone; the cheat key moves on to the second, whose
  // run has challenges (and stores the profile's new level).
  await page.keyboard.press('d');
  await waitFor('second level', s => s.scene === 'Game' && s.stage === Stage.Idle && s.levelIndex === home.levelIndex + 1, 60);
  await page.waitForTimeout(500);

  // A finger drags to start, then sweeps left and right to steer the chain into the bet boxes.
  const cx = Viewport.width / 2, cy = Viewport.height * 0.7;
  // A level that has just loaded may still be fading in and take no drag yet: lift and
  // drag again a few times.
  for (let attempt = 1; ; ++attempt) {
    await touch('touchStart', cx, cy);
    for (let i = 1; i <= 6; ++i) { await touch('touchMove', cx + i * 4, cy); await page.waitForTimeout(50); }
    try {
      await waitFor('run after the drag', s => s.stage === Stage.Playing, 4);
      break;
    } catch (e) {
      if (attempt === 5) throw e;
      await touch('touchEnd', cx, cy);
      await page.waitForTimeout(1000);
    }
  }
  await page.evaluate(() => Module.ccall('velmora_reset_frame_times', null, [], []));
  const started = Date.now();
  // The finger steers as a player's would: short drags that bring the runner toward where
  // a greedy player aims (the chips or the bet box just ahead, from the page's status),
  // half the gap at a time and at most a few points a step, never off the screen.
  let x = cx + 24;
  const steer = async (s) => {
    if (!s) s = await status();
    if (s.stage === Stage.Playing && Number.isFinite(s.aimX) && Number.isFinite(s.runnerX)) {
      const step = Math.max(-MaxDragStep, Math.min(MaxDragStep, (s.aimX - s.runnerX) * PointsPerUnit * 0.5));
      x = Math.max(FingerMargin, Math.min(Viewport.width - FingerMargin, x + step));
    }
    await touch('touchMove', x, cy);
    await page.waitForTimeout(50);
  };
  // The runner's middle within the screen's middle four fifths.
  const inSight = s => !!s.runnerOnPage && s.runnerOnPage.x > Viewport.width * 0.1 && s.runnerOnPage.x < Viewport.width * 0.9 &&
    s.runnerOnPage.y > 0 && s.runnerOnPage.y < Viewport.height;
  const where = s => s.runnerOnPage ? `(${s.runnerOnPage.x.toFixed(0)}, ${s.runnerOnPage.y.toFixed(0)})` : 'behind the camera';

  // The run is photographed with a chain and the runner in sight.
  const chain = await waitFor('chain of chips', s => (s.tokens >= RunShotChain && inSight(s)) || s.stage !== Stage.Playing, 60, steer);
  check(chain.tokens >= RunShotChain, `the chain never reached ${RunShotChain} tokens (${chain.tokens}, stage ${chain.stage})`);
  check(inSight(chain), `the runner is out of sight on the page at ${where(chain)} (x ${chain.runnerX})`);
  const runShot = await shoot('run');
  console.log(`run: ${chain.tokens} tokens in the chain, the runner at x ${Number(chain.runnerX).toFixed(2)}, on the page at ${where(chain)}`);
  check(differs(runShot, homeShot) > 0.05, 'the run looks like the home screen');

  // The chain drops its chips into the bet boxes ahead of the runner: the challenge is
  // photographed with chips in them, before the runner reaches the boxes and starts it.
  const betting = await waitFor('chips in the bet boxes', s => s.tokensBet >= ChallengeBet || s.challengePlaying || s.stage !== Stage.Playing, 150, steer);
  check(betting.tokensBet >= ChallengeBet, `the chain put ${betting.tokensBet} tokens in the bet boxes, fewer than ${ChallengeBet}`);
  for (let i = 0; i < 4; ++i) await steer();
  await shoot('challenge');
  const challenge = await waitFor('challenge', s => s.challengePlaying || s.stage !== Stage.Playing, 60, steer);
  if (check(!!challenge.challengePlaying, `no challenge started before the run ended (stage ${challenge.stage})`))
    console.log(`challenge: ${challenge.challengePlaying} with ${challenge.tokensBet} tokens bet, ${challenge.tokens} left in the chain`);
  const finish = await waitFor('slot machine', s => s.stage !== Stage.Playing, 240, steer);
  await touch('touchEnd', x, cy);
  const finishedAt = Date.now();
  check(finish.stage === Stage.Finished, `the run ended in stage ${finish.stage}, not at the finish`);
  // The slot machine is photographed once its wheels have stopped on the win, as the
  // desktop's layout test does, before the report comes.
  await page.waitForTimeout(Math.max(0, SlotShotSeconds * 1000 - (Date.now() - finishedAt)));
  const slot = await status();
  check(!slot.levelReport, 'the report came before the slot machine had shown its win');
  await shoot('slot');
  console.log(`slot: ${slot.finishTokens} tokens went into the machine; the runner on the page at ${where(slot)}`);
  check(slot.finishTokens >= FinishTokens, `${slot.finishTokens} tokens reached the slot machine, fewer than ${FinishTokens}`);
  const report = await waitFor('level report', s => s.levelReport, 90);
  const seconds = (Date.now() - started) / 1000;
  await page.waitForTimeout(2000);
  await shoot('report');
  console.log(`run: ${seconds.toFixed(0)} s, ${report.challengesStarted} challenge(s) played, ${report.finishTokens} tokens at the report`);
  console.log(`frame time in the page at ${report.width}x${report.height} over ${report.frames} frames: median ${report.frameMedianMs.toFixed(1)} ms, p95 ${report.frameP95Ms.toFixed(1)} ms (game and drawing: median ${report.workMedianMs.toFixed(1)} ms, p95 ${report.workP95Ms.toFixed(1)} ms)`);

  // The cheat key moves on a level; the profile must come back after a reload.
  const before = await status();
  await page.keyboard.press('d');
  const moved = await waitFor('next level from the cheat key', s => s.levelIndex === before.levelIndex + 1 && s.scene === 'Game', 30);
  const kept = await page.evaluate(() => window.localStorage.getItem('velmora/prefs.json'));
  check(typeof kept === 'string' && kept.length > 2, 'the browser storage holds no profile');
  await page.reload();
  const back = await waitFor('home screen after the reload', s => s.scene === 'Game' && s.stage === Stage.Idle, 120);
  check(back.levelIndex === moved.levelIndex, `after the reload the level index is ${back.levelIndex}, not ${moved.levelIndex}`);
  check(back.coins === moved.coins, `after the reload the coins are ${back.coins}, not ${moved.coins}`);
  check(back.levelIndex > home.levelIndex, 'the profile never moved past the first launch');
  if (pageErrors.length) check(false, `the page failed: ${pageErrors.join('; ')}`);
}

const guard = setTimeout(() => { console.error('web_game_test: out of time'); finish(1); }, 400_000);
async function finish(code) {
  clearTimeout(guard);
  try { if (browser) await browser.close(); } catch (e) { console.error(`closing the browser: ${e}`); }
  try { if (server) server.close(); } catch (e) { console.error(`closing the server: ${e}`); }
  process.exit(code);
}

main().then(
  () => {
    console.log(failures.length ? `${failures.length} check(s) failed` : 'the browser game passed every check');
    finish(failures.length ? 1 : 0);
  },
  e => { console.error(`FAILED: ${e.message}`); finish(1); });
