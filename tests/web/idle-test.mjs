// A still board in the browser: its page sleeps between the clock's seconds instead of running a
// frame at every display refresh, yet the clock keeps time, and a tap, a resize or the tab shown
// again get a frame at once; a hidden tab runs none.
import { Chromium } from "./chromium.mjs";
import { find } from "./scene.mjs";

import { clockOf, sleep, step, visibilityScript } from "./steps.mjs";

// Before the page's scripts: note every animation frame requested and run, when the last mouse
// press, resize and visibility change arrived, and every time the page measures the canvas's box
// (a layout read).
const WATCH = `
  window.pegloomWatch = { requested: 0, ran: [], last: {}, canvasMeasures: 0 };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    pegloomWatch.requested++;
    return request((time) => { pegloomWatch.ran.push(performance.now()); callback(time); });
  };
  for (const type of ["mousedown", "resize", "visibilitychange"])
    addEventListener(type, () => { pegloomWatch.last[type] = performance.now(); }, true);
  const measure = Element.prototype.getBoundingClientRect;
  Element.prototype.getBoundingClientRect = function () {
    if (this.id === "canvas") pegloomWatch.canvasMeasures++;
    return measure.call(this);
  };`;

const HOLES = /\/MainGame\/ShaderLayer\/Sprite$/;
const holesOf = (dump) => find(dump, HOLES).filter((entry) => entry.node.frame === "item_spot.png");

// The helpers web-test.mjs drives every test with: the game on a page, and the way to a board.
export function idleTests({ Game, toSelection, openChapter }) {
  return {
    async "idle: a still board sleeps between its clock's seconds, keeps time, and wakes at once for a tap, a resize or the tab shown"(server) {
      const browser = await Chromium.launch();
      try {
        const page = await browser.newPage();
        await page.setViewport(1638, 1024);
        await page.send("Page.addScriptToEvaluateOnNewDocument", { source: WATCH });
        const game = new Game(page, [1638, 1024]);
        await game.open(server.url);
        await toSelection(game);
        if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
        await game.until((d) => clockOf(d) >= 2, "the board's clock running", 15000);

        // Three seconds of a still board.
        const watched = () => page.evaluate("({ requested: pegloomWatch.requested, ran: pegloomWatch.ran.length })");
        const before = { watch: await watched(), dump: await game.dump(), at: Date.now() };
        await sleep(3000);
        const after = { watch: await watched(), dump: await game.dump(), at: Date.now() };
        const seconds = (after.at - before.at) / 1000;
        const requested = after.watch.requested - before.watch.requested;
        const clock = clockOf(after.dump) - clockOf(before.dump);
        const gameTime = after.dump.time - before.dump.time;
        console.log(`  still board, ${seconds.toFixed(1)} s: ${requested} animation frames requested, ` +
                    `clock +${clock} s, game time +${gameTime.toFixed(2)} s`);
        // The clock's label changes once a second: a timer and a frame for each.
        if (requested > 3 * seconds) throw new Error(`${requested} animation frames requested by a still board`);
        if (clock < seconds - 1 || clock > seconds + 1) throw new Error(`the clock moved ${clock} s in ${seconds} s`);
        if (Math.abs(gameTime - seconds) > 0.3) throw new Error(`game time moved ${gameTime} s in ${seconds} s`);

        // Well into a sleep (0.3 s after the clock's frame), a tap is answered by the next refresh.
        const intoASleep = async () => {
          const frames = await page.evaluate("pegloomWatch.ran.length");
          await page.until(`pegloomWatch.ran.length > ${frames}`, { ms: 2000, every: 10 });
          await sleep(300);
        };
        // Milliseconds from the last event of `type` to the next frame.
        const frameAfter = async (type) => {
          const wait = await page.until(`(() => {
            const at = pegloomWatch.last.${type}, next = pegloomWatch.ran.find((t) => t >= at);
            return next === undefined ? false : { ms: next - at };
          })()`, { ms: 2000, every: 10 });
          if (wait.ms > 100) throw new Error(`the frame after a ${type} came ${wait.ms} ms later`);
          return wait.ms;
        };
        await intoASleep();
        const board = await game.dump();
        const holes = holesOf(board);
        await game.tapDesign(board, holes[0].center);
        const answer = await frameAfter("mousedown");
        await game.until((d) => holesOf(d)[0]?.node.rect.join() !== holes[0].node.rect.join(), "a ball in the hole", 1000);
        step(`a tap's frame ${answer.toFixed(0)} ms after the press`);

        // A drag uses the canvas's size kept from the last resize.
        const measures = await page.evaluate("pegloomWatch.canvasMeasures");
        const moves = 30;
        await page.send("Input.dispatchMouseEvent", { type: "mousePressed", x: 20, y: 20, button: "left", clickCount: 1 });
        for (let i = 1; i <= moves; ++i)
          await page.send("Input.dispatchMouseEvent", { type: "mouseMoved", x: 20 + i * 3, y: 20, button: "left", buttons: 1 });
        await page.send("Input.dispatchMouseEvent", { type: "mouseReleased", x: 20 + moves * 3, y: 20, button: "left", clickCount: 1 });
        const measured = (await page.evaluate("pegloomWatch.canvasMeasures")) - measures;
        // Emscripten's own event data measures it for the press on it; the moves need no measure.
        if (measured > 3) throw new Error(`the canvas measured ${measured} times for a drag of ${moves} moves`);

        // A resize well into a sleep gets its frame as soon.
        await intoASleep();
        await page.setViewport(1400, 900);
        step(`a resize's frame ${(await frameAfter("resize")).toFixed(0)} ms after it`);
        await game.until((d) => d.designSize[0] === Math.floor((1400 * 1024) / 900), "the design width of the new size", 1000);

        // A hidden tab runs no frames; shown again, it steps none of the hidden time.
        const show = (hidden) => page.evaluate(visibilityScript(hidden));
        await show(true);
        const hidden = { watch: await watched(), dump: await game.dump() };
        await sleep(1500);
        const hiddenFrames = (await watched()).requested - hidden.watch.requested;
        if (hiddenFrames > 0) throw new Error(`${hiddenFrames} animation frames requested by a hidden tab`);
        await show(false);
        step(`shown again, a frame ${(await frameAfter("visibilitychange")).toFixed(0)} ms later`);
        const shown = await game.dump();
        if (shown.time - hidden.dump.time > 0.5) throw new Error(`${shown.time - hidden.dump.time} s of game time stepped while hidden`);
        if (page.errors.length) throw new Error(`console errors:\n${page.errors.join("\n")}`);
      } finally {
        await browser.close();
      }
    },
  };
}
