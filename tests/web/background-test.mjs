// A board left for the background keeps what it committed there (its clock) even when the tab is
// killed straight after: phones' browsers kill hidden tabs without a word, and a hidden tab runs
// no more frames. Left by a hidden tab, and by a page hide alone (Safari closes a visible tab so).
import { Chromium } from "./chromium.mjs";
import { clockOf, sleep, step, visibilityScript } from "./steps.mjs";

const HIDE_TAB = visibilityScript(true);
const HIDE_PAGE = `dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })), true`;

// The helpers web-test.mjs drives every test with: the game on a page, and the way to a board.
export function backgroundTests({ Game, toSelection, openChapter }) {
  return {
    async "background: a board's clock, committed as the tab is hidden or the page hides, kept by a renderer killed at once"(server) {
      const browser = await Chromium.launch();
      try {
        const errors = [];
        // The board of chapter 0 on a new tab; its clock as it opened.
        const openBoard = async () => {
          const page = await browser.newPage();
          await page.setViewport(1638, 1024);
          const game = new Game(page, [1638, 1024]);
          await game.open(server.url);
          await toSelection(game);
          if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
          const dump = await game.until((d) => clockOf(d) >= 0, "the board's clock", 5000);
          return { page, game, opened: clockOf(dump) };
        };
        // Runs the clock past `seconds`, leaves by `leave`, lets the save end and kills the renderer.
        const leaveAndKill = async ({ page, game }, seconds, leave) => {
          await game.until((d) => clockOf(d) >= seconds, `the clock at ${seconds} s`, (seconds + 10) * 1000);
          await game.settled();
          const clock = clockOf(await game.dump());
          await page.evaluate(leave);
          await game.settled();
          const crashed = browser.waitFor("Target.targetCrashed", { accept: (p) => p.targetId === page.targetId, ms: 10000 });
          // The command never answers: its renderer is gone.
          page.send("Page.crash").catch(() => {});
          await crashed;
          errors.push(...page.errors);
          return clock;
        };
        const expectClock = (opened, left, how) => {
          // The clock may have ticked once more between the reading and the leaving.
          if (opened < left || opened > left + 1) throw new Error(`the board reopened at ${opened} s, left ${how} at ${left} s`);
          step(`left ${how} at ${left} s, reopened at ${opened} s`);
        };

        const first = await openBoard();
        const hiddenAt = await leaveAndKill(first, 4, HIDE_TAB);
        const second = await openBoard();
        expectClock(second.opened, hiddenAt, "by a hidden tab");
        const pageHiddenAt = await leaveAndKill(second, second.opened + 3, HIDE_PAGE);
        const third = await openBoard();
        expectClock(third.opened, pageHiddenAt, "by a page hide");
        errors.push(...third.page.errors);
        if (errors.length) throw new Error(`console errors:\n${errors.join("\n")}`);
      } finally {
        await browser.close();
      }
    },
  };
}
