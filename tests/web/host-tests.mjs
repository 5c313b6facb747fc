// The browser as the game's host: two tabs sharing the stored progress, the keyboard, sharing and
// "more games", and Web Audio. Run by web-test.mjs, which passes its page helpers in.
import { find, has, nodes } from "./scene.mjs";
import { Chromium } from "./chromium.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const step = (text) => console.log(`  - ${text}`);
const SIZE = [1638, 1024];
const SETTINGS_TOGGLE = /\/SettingLayer\/Menu\/MenuItemToggle$/;

// Each key's default action as the page left it: the window hears a key last.
const KEY_RECORDER = `window.pegloomKeys = [];
  window.addEventListener("keydown", (e) => window.pegloomKeys.push([e.key, e.defaultPrevented]));`;
// DevTools' key events, with the codes that make the browser act on them as on real keys.
const KEYS = {
  ArrowLeft: ["ArrowLeft", 37], ArrowRight: ["ArrowRight", 39], ArrowDown: ["ArrowDown", 40],
  " ": ["Space", 32], Tab: ["Tab", 9], PageDown: ["PageDown", 34], Backspace: ["Backspace", 8],
  Escape: ["Escape", 27],
};
const press = (page, key) => page.key(key, KEYS[key][0], KEYS[key][1]);

export function hostTests({ Game, MAIN_MENU, BOARD, toSelection, openChapter, solve }) {
  async function openGame(browser, url, initScript = null) {
    const page = await browser.newPage();
    await page.setViewport(SIZE[0], SIZE[1]);
    if (initScript) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: initScript });
    const game = new Game(page, SIZE);
    await game.open(url);
    return game;
  }

  // The main menu's settings popup, slid in.
  async function openSettings(game) {
    const menu = await game.until((d) => has(d, MAIN_MENU) && d.time >= 8, "the main menu, its buttons in");
    // A menu built again (a new language) lets its buttons in once more: tapped until it opens.
    for (let attempt = 1; ; ++attempt) {
      await game.tapDesign(menu, [SIZE[0] / 2 - 123, SIZE[1] / 2 - 173]);
      try {
        await game.until((d) => has(d, SETTINGS_TOGGLE), "the settings popup", 2000);
        break;
      } catch (error) {
        if (attempt === 4) throw error;
      }
    }
    await sleep(1200);
    return game.dump();
  }
  async function closeSettings(game) {
    await game.tapDesign(await game.dump(), [SIZE[0] / 2, 700]);  // above the popup
    await game.until((d) => !has(d, SETTINGS_TOGGLE), "the settings popup closed", 5000);
  }
  const soundOn = (dump) => find(dump, SETTINGS_TOGGLE)[0].node.selectedIndex === 0;
  // The language the settings' language button shows ("en", "th", ...).
  function language(dump) {
    for (const { node, path, visible } of nodes(dump)) {
      const match = /^button-lang(\w+)-a\.png$/.exec(node.frame || "");
      if (match && visible && path.includes("/SettingLayer/")) return match[1];
    }
    return null;
  }
  // The tab the player turns to: the other one is hidden, so the game there is in the background.
  async function front(game) {
    await game.page.send("Page.bringToFront");
    await game.page.until("document.visibilityState === 'visible'", { ms: 5000 });
    return game;
  }
  async function toggleSound(game) {
    const dump = await openSettings(game);
    const was = soundOn(dump);
    await game.tapDesign(dump, find(dump, SETTINGS_TOGGLE)[0].center);
    await game.until((d) => soundOn(d) !== was, "the sound switch turned", 5000);
    await closeSettings(game);
  }
  async function chooseThai(game) {
    const dump = await openSettings(game);
    await game.tapDesign(dump, [774, 164]);  // the language button opens the list
    await sleep(600);
    await game.tapDesign(dump, [SIZE[0] / 3, 147.5]);  // Thai; the popup closes
    await game.until((d) => !has(d, SETTINGS_TOGGLE), "the settings popup closed", 5000);
    const chosen = language(await openSettings(game));
    if (chosen !== "th") throw new Error(`the settings show ${chosen} after choosing Thai`);
    await closeSettings(game);
  }
  // What a reload of `game` shows: chapter 1 open (chapter 0 solved), the sound switch, the language.
  async function reloaded(game) {
    await game.page.reload();
    await game.page.until("window.pegloomFirstFrameAt", { ms: 30000 });
    const settings = await openSettings(game);
    const state = { sound: soundOn(settings), language: language(settings) };
    await closeSettings(game);
    await toSelection(game);
    state.chapter1Open = await openChapter(game, 1);
    return state;
  }

  return {
    async "keys: the game's keys reach it, Escape and Backspace go back, the page does nothing of its own"(server) {
      const browser = await Chromium.launch();
      try {
        const game = await openGame(browser, server.url, KEY_RECORDER);
        const { page } = game;
        const pieces = /\/Selection\/PLSelectionMenu$/;
        const pageX = (d) => find(d, pieces)[0].node.position[0];
        const first = pageX(await toSelection(game));
        await sleep(700);
        await press(page, "ArrowRight");
        await game.until((d) => pageX(d) < first - 100, "the next selection page", 5000);
        await press(page, "ArrowLeft");
        await game.until((d) => Math.abs(pageX(d) - first) < 1, "the first page again", 5000);
        step("the arrow keys turn the selection's pages");
        await press(page, "Backspace");
        await game.until((d) => has(d, MAIN_MENU), "the main menu after Backspace", 5000);
        step("Backspace goes back from the selection");

        await toSelection(game);
        if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
        await sleep(4000);  // the board's entrance
        const cursor = /\/MainGame\/ShaderLayer\/BoardCursor\/Node$/;
        await press(page, "ArrowDown");
        const shown = await game.until((d) => has(d, cursor), "the board's key cursor", 5000);
        await press(page, "ArrowRight");
        await press(page, "Tab");
        await press(page, " ");
        await game.until((d) => has(d, cursor) && find(d, cursor)[0].center[0] > find(shown, cursor)[0].center[0],
                         "the cursor one hole on", 5000);
        step("the board's keys move its cursor");
        await press(page, "Escape");
        await game.until((d) => has(d, MAIN_MENU), "the main menu after Escape", 5000);
        step("Escape leaves the board");

        const keys = await page.evaluate("window.pegloomKeys");
        const unprevented = keys.filter(([, prevented]) => !prevented).map(([key]) => key);
        if (unprevented.length) throw new Error(`keys left to the browser: ${JSON.stringify(unprevented)}`);
        const where = await page.evaluate("[location.href, window.scrollX, window.scrollY, history.length]");
        if (where[0] !== server.url || where[1] !== 0 || where[2] !== 0)
          throw new Error(`the page moved: ${JSON.stringify(where)}`);
        if (page.errors.length) throw new Error(`console errors:\n${page.errors.join("\n")}`);
      } finally {
        await browser.close();
      }
    },

    async "two tabs: each one's commits survive the other's, in either order, whenever the news arrives"(server) {
      const browser = await Chromium.launch();
      try {
        // No tab hears of the other's saves: each commits from a folder that misses the other's
        // latest values, the worst a late message can do.
        const deaf = "BroadcastChannel.prototype.postMessage = function () {};";
        const first = await openGame(browser, server.url, deaf);
        const second = await openGame(browser, server.url, deaf);
        await toggleSound(await front(second));
        await second.settled();
        step("the second tab switched the sound off");
        await toSelection(await front(first));
        if (!(await openChapter(first, 0))) throw new Error("chapter 0 did not open");
        await solve(first, 0);
        await first.settled();
        step("the first tab solved chapter 0");
        await chooseThai(await front(second));
        await second.settled();
        step("the second tab chose Thai");
        for (const [name, game] of [["first", first], ["second", second]]) {
          const state = await reloaded(await front(game));
          const expected = { sound: false, language: "th", chapter1Open: true };
          if (JSON.stringify(state) !== JSON.stringify(expected))
            throw new Error(`the ${name} tab reloaded: ${JSON.stringify(state)}, wanted ${JSON.stringify(expected)}`);
          step(`the ${name} tab's reload shows all three`);
        }
        const errors = [...first.page.errors, ...second.page.errors];
        if (errors.length) throw new Error(`console errors:\n${errors.join("\n")}`);
      } finally {
        await browser.close();
      }
    },
  };
}
