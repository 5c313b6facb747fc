// The assets that download behind the game: the first frame is painted while the page holds
// them back, the loading screen waits for them on a bar of its own and the game then plays, and a
// download that fails or stops short shows the page's message. The rest's request is held with
// DevTools' Fetch domain.
import { Chromium } from "./chromium.mjs";
import { find, has } from "./scene.mjs";

const LOADING = /^\/Scene\/Loading$/;
const WAIT_BAR_TAG = 1003;

// The page's next request for the rest of the assets, paused until the test answers it.
async function holdRest(page) {
  await page.send("Fetch.enable", { patterns: [{ urlPattern: "*/pegloom-rest.*.data", requestStage: "Request" }] });
  return page.browser.waitFor("Fetch.requestPaused", { sessionId: page.sessionId });
}

const waitBar = (dump) => find(dump, /^\/Scene\/Loading\/LayerColor$/).find((entry) => entry.node.tag === WAIT_BAR_TAG);

export function assetTests({ Game, toSelection, openChapter, solve, MAIN_MENU, step }) {
  const viewport = [1638, 1024];
  async function withHeldRest(server, body) {
    const browser = await Chromium.launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(...viewport);
      const held = holdRest(page);
      await page.goto(server.url);
      await body(page, new Game(page, viewport), await held);
    } finally {
      await browser.close();
    }
  }

  return {
    async "assets behind: the first frame comes while the rest is held back, then the game plays"(server) {
      await withHeldRest(server, async (page, game, request) => {
        await page.until("window.pegloomFirstFrameAt");
        step("first frame painted with the rest of the assets held back");
        // Past the loading screen's 2 s (it opens at 4 s), still waiting, on its own bar.
        const waiting = await game.until((d) => d.time > 7, "7 s of game time");
        if (!has(waiting, LOADING)) throw new Error("the loading screen did not wait for the rest");
        const bar = waitBar(waiting);
        if (!bar) throw new Error("the loading screen shows no bar while it waits");
        if (bar.node.children[0].contentSize[0] !== 0) throw new Error("the bar moved with nothing received");
        step("the loading screen waits on its bar");
        await page.send("Fetch.continueRequest", { requestId: request.requestId });
        await game.screen(MAIN_MENU);
        await toSelection(game);
        if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
        await solve(game, 0);
        step("the rest arrived: main menu, selection and a solve");
        if (page.errors.length) throw new Error(`console errors:\n${page.errors.join("\n")}`);
      });
    },

    async "assets behind: a failed or short download of the rest shows the page's message"(server) {
      const answers = {
        failed: (request) => ({ method: "Fetch.failRequest", params: { requestId: request.requestId, errorReason: "ConnectionReset" } }),
        short: (request) => ({ method: "Fetch.fulfillRequest",
          params: { requestId: request.requestId, responseCode: 200, body: Buffer.from("cut off").toString("base64") } }),
      };
      for (const [name, answer] of Object.entries(answers)) {
        await withHeldRest(server, async (page, game, request) => {
          await page.until("window.pegloomFirstFrameAt");
          const { method, params } = answer(request);
          await page.send(method, params);
          const text = await page.until(
            "document.getElementById('message').classList.contains('shown') && document.getElementById('message-text').textContent");
          if (!/could not be downloaded/.test(text)) throw new Error(`${name}: the page says "${text}"`);
          step(`${name}: "${text}"`);
        });
      }
    },
  };
}
