// The web version in Debian's headless Chromium, driven through the DevTools protocol: the game
// served by pegloom-services --web, played by mouse and by touch, its pictures held against the
// headless build's, and its progress kept across a reload and a killed renderer.
//
//   node tests/web/web-test.mjs SITE-DIR BUILD-DIR [NAME-PATTERN]
// BUILD-DIR holds the normal build's pegloom-services and pegloom. Exit code 0 when every test
// passed.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { assetTests } from "./assets-test.mjs";
import { backgroundTests } from "./background-test.mjs";
import { Chromium } from "./chromium.mjs";
import { idleTests } from "./idle-test.mjs";
import { comparePictures, decodePng } from "./png.mjs";
import { find, has } from "./scene.mjs";
import { hostTests } from "./host-tests.mjs";
import { sleep, step } from "./steps.mjs";

const [site, build, only] = process.argv.slice(2).map((a, i) => (i < 2 ? path.resolve(a) : a));
const checkout = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// ---- the server ------------------------------------------------------------------------------
async function startServer() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pegloom-web-services-"));
  const child = spawn(path.join(build, "pegloom-services"),
    ["--listen", "127.0.0.1:0", "--db", path.join(folder, "store.sqlite"), "--web", site],
    { stdio: ["ignore", "pipe", "pipe"] });
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`pegloom-services did not start: ${seen}`)), 10000);
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const match = /listening on (http:\/\/\S+)/.exec(seen);
      if (match) { clearTimeout(timer); resolve(match[1] + "/"); }
    });
    child.on("exit", (code) => reject(new Error(`pegloom-services ended (${code}): ${seen}`)));
  });
  return { url, stop: () => { child.kill(); fs.rmSync(folder, { recursive: true, force: true }); } };
}

// ---- the game on a page ----------------------------------------------------------------------
class Game {
  constructor(page, viewport) {
    this.page = page;
    this.viewport = viewport;  // CSS pixels
  }
  async dump() {
    return JSON.parse(await this.page.evaluate("Module.ccall('pegloom_scene_dump', 'string')"));
  }
  async until(test, what, ms = 30000) {
    const end = Date.now() + ms;
    for (;;) {
      let dump = null;
      try { dump = await this.dump(); } catch {}
      if (dump && test(dump)) return dump;
      if (Date.now() > end) throw new Error(`not seen within ${ms} ms: ${what}`);
      await sleep(100);
    }
  }
  screen(pattern) { return this.until((d) => has(d, pattern), `${pattern}`); }
  // A design point (origin bottom-left) in the page's CSS pixels (origin top-left).
  css(dump, [x, y]) {
    const [w, h] = dump.designSize;
    return [(x * this.viewport[0]) / w, ((h - y) * this.viewport[1]) / h];
  }
  async tapDesign(dump, point, touch = false) {
    const [x, y] = this.css(dump, point);
    if (touch) await this.page.tap(x, y);
    else await this.page.click(x, y);
  }
  async open(url) {
    await this.page.goto(url);
    await this.page.until("window.pegloomFirstFrameAt", { ms: 30000 });
  }
  // Every value committed so far has reached the browser's storage.
  async settled() {
    await this.page.evaluate("Module.pegloomStorage.settled().then(() => true)");
  }
}

const MAIN_MENU = /^\/Scene\/MainMenu$/;
const SELECTION = /^\/Scene\/Selection$/;
const BOARD = /^\/Scene\/MainGame\/ShaderLayer\/TouchLayer$/;
const RESULT = /^\/Scene\/MainGame\/ResultLayer$/;
const BOXES = /\/PieceMenu\/PLSelectionItem$/;

// The main menu's play button, from its centre (the screens are laid out from the centre).
const playButton = (dump) => [dump.designSize[0] / 2 - 126, dump.designSize[1] / 2 + 54];

function picture(pack, chapter) {
  const lines = fs.readFileSync(path.join(checkout, "assets/pic", `pic-${pack}-${chapter}.pbm`), "utf8")
    .split("\n").map((l) => l.trim()).filter((l) => l && !l.startsWith("#"));
  const [columns, rows] = lines[1].split(/\s+/).map(Number);
  const cells = lines.slice(2).join(" ").split(/\s+/).map(Number);
  return { columns, rows, cells };
}

// Taps every hole of the picture (the ball is the tool a board starts with).
async function solve(game, chapter, touch = false) {
  await game.screen(BOARD);
  await sleep(4000);  // the board's entrance; taps before it ends are not taken
  const dump = await game.dump();
  const board = find(dump, BOARD)[0].node;
  const { columns, rows, cells } = picture(0, chapter);
  const [left, bottom] = board.position;
  const [width, height] = board.contentSize;
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < columns; ++c) {
      if (!cells[r * columns + c]) continue;
      await game.tapDesign(dump, [left + ((c + 0.5) * width) / columns, bottom + height - ((r + 0.5) * height) / rows], touch);
      await sleep(50);
    }
  }
  try {
    await game.screen(RESULT);
  } catch (error) {
    fs.writeFileSync(path.join(os.tmpdir(), "pegloom-web-unsolved.png"), await game.page.screenshot());
    throw error;
  }
}

async function toSelection(game, touch = false) {
  const menu = await game.screen(MAIN_MENU);
  await sleep(500);  // the buttons' entrance
  await game.tapDesign(menu, playButton(menu), touch);
  return game.until((d) => find(d, BOXES).length > 0, "the selection screen's boxes");
}

// Taps chapter box `index` of the first page; true when its board opened.
async function openChapter(game, index, touch = false) {
  const dump = await game.until((d) => find(d, BOXES).length > index, "the boxes");
  await sleep(700);  // the boxes' entrance
  await game.tapDesign(dump, find(dump, BOXES)[index].center, touch);
  try {
    await game.until((d) => has(d, BOARD), "a board", 6000);
    return true;
  } catch {
    return false;
  }
}

// ---- the headless build's pictures, for the comparisons -----------------------------------------
function headlessShot(lines, size) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pegloom-web-shot-"));
  const data = path.join(work, "data");
  fs.mkdirSync(data);
  fs.writeFileSync(path.join(work, "run.txt"), lines.join("\n") + "\nframeshot shot.png\n");
  const run = spawnSync(path.join(build, "pegloom"),
    ["--headless", "--data", data, "--size", `${size[0]}x${size[1]}`, "--script", "run.txt"], { cwd: work });
  if (run.status !== 0) throw new Error(`headless run failed: ${run.stderr}`);
  const shot = decodePng(fs.readFileSync(path.join(work, "shot.png")));
  fs.rmSync(work, { recursive: true, force: true });
  return shot;
}

// Pictures of the same frame: the browser draws through WebGL (SwiftShader), the headless build
// through its own GL; sampling and blending may round differently by a level or two, so a
// picture matches when its channels differ by less than 1 level on average and no more than
// 0.2% of its pixels differ by more than 32 (one Thai line broken elsewhere is 0.9%).
const TOLERANCE = { mean: 1, differingShare: 0.002 };
function expectMatch(name, browserPng, headless) {
  // $PEGLOOM_WEB_SHOTS=DIR keeps the browser's pictures, to look at.
  if (process.env.PEGLOOM_WEB_SHOTS) fs.writeFileSync(path.join(process.env.PEGLOOM_WEB_SHOTS, `${name}.png`), browserPng);
  const difference = comparePictures(decodePng(browserPng), headless);
  console.log(`  ${name}: mean difference ${difference.mean.toFixed(3)}, ` +
              `${(difference.differingShare * 100).toFixed(3)}% of pixels differ by more than 32`);
  if (difference.mean > TOLERANCE.mean || difference.differingShare > TOLERANCE.differingShare) {
    fs.writeFileSync(path.join(os.tmpdir(), `pegloom-web-${name}.png`), browserPng);
    throw new Error(`${name}: the browser's picture differs from the headless build's`);
  }
}

// ---- the tests -------------------------------------------------------------------------------
const tests = {
  async "mouse: splash, loading, menu, two solves, kept across a reload and a killed renderer"(server) {
    const browser = await Chromium.launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(1638, 1024);
      const game = new Game(page, [1638, 1024]);
      await game.open(server.url);
      // Splash, then loading, then the main menu, in that order.
      const seen = [];
      await game.until((d) => {
        const layer = d.scene?.children?.[0]?.class;
        if (layer && seen[seen.length - 1] !== layer) seen.push(layer);
        return layer === "MainMenu";
      }, "the main menu");
      if (seen.join(" ") !== "SplashMenu Loading MainMenu") throw new Error(`screens in order: ${seen.join(" ")}`);

      await toSelection(game);
      if (await openChapter(game, 1)) throw new Error("chapter 1 opened before chapter 0 was solved");
      if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
      await solve(game, 0);
      // The result popup's log-in: its name entry takes typed text.
      await sleep(1500);
      await game.tapDesign(await game.dump(), [1228, 188]);
      await game.until((d) => has(d, /\/LoginLayer\/EditBox$/), "the log-in popup");
      await sleep(2000);  // it slides in
      const login = await game.dump();
      await game.tapDesign(login, find(login, /\/LoginLayer\/EditBox$/)[0].center);
      await game.until((d) => find(d, /\/LoginLayer\/EditBox$/)[0]?.node.focused, "the name entry's focus", 5000);
      await page.until("document.activeElement && document.activeElement.id === 'keyboard'", { ms: 5000 });
      // Typed keys, then what a phone's keyboard commits, then its erase key.
      for (const letter of "Nok") await page.send("Input.dispatchKeyEvent", { type: "char", text: letter });
      await page.send("Input.insertText", { text: "ชัย" });
      await game.until((d) => find(d, /\/LoginLayer\/EditBox$/)[0]?.node.text === "Nokชัย", "the typed name", 5000);
      await page.evaluate(`document.getElementById("keyboard").dispatchEvent(
        new InputEvent("beforeinput", { inputType: "deleteContentBackward", cancelable: true })), true`);
      await game.until((d) => find(d, /\/LoginLayer\/EditBox$/)[0]?.node.text === "Nokชั", "one character erased", 5000);
      await game.settled();
      step("chapter 0 solved and stored");

      // The reload shows chapter 0 solved and chapter 1 open: it opens, and is solved.
      await page.reload();
      await page.until("window.pegloomFirstFrameAt", { ms: 30000 });
      await toSelection(game);
      if (!(await openChapter(game, 1))) throw new Error("after the reload chapter 1 is not open");
      await solve(game, 1);
      await game.settled();
      step("chapter 1 opened after the reload, solved and stored");

      // The renderer is killed; a new tab of the same browser finds chapter 2 open.
      const crashed = browser.waitFor("Target.targetCrashed", { accept: (p) => p.targetId === page.targetId, ms: 10000 });
      // The command never answers: its renderer is gone.
      page.send("Page.crash").catch(() => {});
      await crashed;
      step("renderer killed");
      const again = await browser.newPage();
      await again.setViewport(1638, 1024);
      const revived = new Game(again, [1638, 1024]);
      await revived.open(server.url);
      await toSelection(revived);
      if (!(await openChapter(revived, 2))) throw new Error("after the killed renderer chapter 2 is not open");
      const errors = [...page.errors, ...again.errors];
      if (errors.length) throw new Error(`console errors:\n${errors.join("\n")}`);
    } finally {
      await browser.close();
    }
  },

  async "touch: a phone's swipe turns the selection page, a tap fills a hole"(server) {
    const browser = await Chromium.launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(390, 844, 3, true);
      const game = new Game(page, [390, 844]);
      await game.open(server.url);
      const frame = (await game.dump()).frameSize;
      if (frame[0] !== 1170 || frame[1] !== 2532) throw new Error(`frame ${frame} at ratio 3`);
      const selection = await toSelection(game, true);
      await sleep(700);
      const pieces = /\/Selection\/PLSelectionMenu$/;  // the sliding grid of pages
      const before = find(selection, pieces)[0].node.position[0];
      const [w, h] = [390, 844];
      // Below the boxes: a press on a box does not drag the page.
      await page.swipe([w * 0.85, h * 0.95], [w * 0.15, h * 0.95]);
      await game.until((d) => find(d, pieces)[0].node.position[0] < before - 100, "the next selection page");
      await page.swipe([w * 0.15, h * 0.95], [w * 0.85, h * 0.95]);
      await game.until((d) => Math.abs(find(d, pieces)[0].node.position[0] - before) < 1, "the first page again");
      if (!(await openChapter(game, 0, true))) throw new Error("a tap did not open chapter 0");
      await sleep(1500);
      const board = await game.dump();
      const count = (d) => JSON.stringify(d.scene).length;
      const { columns, rows } = picture(0, 0);
      const touchLayer = find(board, BOARD)[0].node;
      const [left, bottom] = touchLayer.position;
      const [bw, bh] = touchLayer.contentSize;
      // Hole (0, 1) belongs to the picture.
      await game.tapDesign(board, [left + (1.5 * bw) / columns, bottom + bh - (0.5 * bh) / rows], true);
      await game.until((d) => count(d) !== count(board), "a ball in the hole", 5000);
      if (page.errors.length) throw new Error(`console errors:\n${page.errors.join("\n")}`);
    } finally {
      await browser.close();
    }
  },

  async "no WebGL: the software renderer draws into the canvas"(server) {
    const browser = await Chromium.launch(["--disable-webgl"]);
    try {
      const page = await browser.newPage();
      await page.setViewport(1638, 1024);
      const game = new Game(page, [1638, 1024]);
      await game.open(server.url);
      await game.screen(MAIN_MENU);
      if (!page.console.some((l) => l.includes("drawing in software")))
        throw new Error("no word of the software renderer in the log");
      await toSelection(game);
      if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
      await sleep(4500);
      const headless = headlessShot(["wait 8", `tap ${1638 / 2 - 126} ${512 + 54}`, "wait 3", "tap 628.333 686.667", "wait 4.5"], [1638, 1024]);
      expectMatch("board-software", await page.screenshot(), headless);
      if (page.errors.length) throw new Error(`console errors:\n${page.errors.join("\n")}`);
    } finally {
      await browser.close();
    }
  },

  async "storage refused: the game plays from memory, with one log line"(server) {
    const browser = await Chromium.launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(1638, 1024);
      // As a private window or a full quota answers: every IndexedDB open fails.
      await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
        IDBFactory.prototype.open = function () { throw new DOMException("refused for the test", "SecurityError"); };` });
      const game = new Game(page, [1638, 1024]);
      await game.open(server.url);
      await toSelection(game);
      if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
      await solve(game, 0);
      const lines = page.console.filter((l) => l.includes("keeps no data for this page"));
      if (lines.length !== 1) throw new Error(`refusal lines: ${JSON.stringify(lines)}`);
      if (page.errors.length) throw new Error(`console errors:\n${page.errors.join("\n")}`);
    } finally {
      await browser.close();
    }
  },

  async "pictures: the board and a Thai tutorial page match the headless build's"(server) {
    const size = [1638, 1024];
    const cx = size[0] / 2, cy = size[1] / 2;
    const toBoard = ["wait 8", `tap ${cx - 126} ${cy + 54}`, "wait 3", "tap 628.333 686.667", "wait 4.5"];
    const toThaiTutorial = ["wait 8", `tap ${cx - 123} ${cy - 173}`, "wait 1", "tap 774 164", "wait 0.5",
      `tap ${size[0] / 3} 147.5`, "wait 2", `tap ${cx} 700`, "wait 1", `tap ${cx + 134} ${cy + 46}`, "wait 8"];
    for (const [name, lines] of [["board", toBoard], ["thai-tutorial", toThaiTutorial]]) {
      const headless = headlessShot(lines, size);
      const browser = await Chromium.launch();
      try {
        const page = await browser.newPage();
        await page.setViewport(size[0], size[1]);
        const game = new Game(page, size);
        await game.open(server.url);
        await game.screen(MAIN_MENU);
        // The same taps at the same moments of game time as the script's (within a frame).
        let menu = await game.until((d) => d.time >= 8, "8 s of game time");
        for (const line of lines.slice(1)) {
          const [verb, a, b] = line.split(" ");
          if (verb === "tap") await game.tapDesign(menu, [Number(a), Number(b)]);
          else await sleep(Number(a) * 1000);
        }
        await sleep(500);
        expectMatch(name, await page.screenshot(), headless);
      } finally {
        await browser.close();
      }
    }
  },
};
Object.assign(tests, idleTests({ Game, toSelection, openChapter }));

Object.assign(tests, assetTests({ Game, toSelection, openChapter, solve, MAIN_MENU, step }));

Object.assign(tests, backgroundTests({ Game, toSelection, openChapter }));

Object.assign(tests, hostTests({ Game, MAIN_MENU, BOARD, toSelection, openChapter, solve }));

const server = await startServer();
let failed = 0;
try {
  for (const [name, test] of Object.entries(tests)) {
    if (only && !name.includes(only)) continue;
    const start = Date.now();
    try {
      await test(server);
      console.log(`ok    ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL  ${name}: ${error.stack || error}`);
    }
  }
} finally {
  server.stop();
}
process.exit(failed ? 1 : 0);
