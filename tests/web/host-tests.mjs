// The browser as the game's host: two tabs sharing the stored progress, the keyboard, sharing and
// "more games", and Web Audio. Run by web-test.mjs, which passes its page helpers in.
import { find, has, nodes } from "./scene.mjs";
import { Chromium } from "./chromium.mjs";
import { sleep, step } from "./steps.mjs";
const SIZE = [1638, 1024];
const SETTINGS_TOGGLE = /\/SettingLayer\/Menu\/MenuItemToggle$/;

// Each key's default action as the page left it: the window hears a key last.
const KEY_RECORDER = `window.pegloomKeys = [];
  window.addEventListener("keydown", (e) => window.pegloomKeys.push([e.key, e.defaultPrevented]));`;
// DevTools' key events, with the codes that make the browser act on them as on real keys.
const KEYS = {
  ArrowLeft: ["ArrowLeft", 37], ArrowRight: ["ArrowRight", 39], ArrowDown: ["ArrowDown", 40],
  " ": ["Space", 32], Tab: ["Tab", 9], PageDown: ["PageDown", 34], Backspace: ["Backspace", 8],
  Escape: ["Escape", 27], h: ["KeyH", 72],
};
const press = (page, key) => page.key(key, KEYS[key][0], KEYS[key][1]);

// The result popup's share text and the game's default addresses (RuntimeConfig).
const SHARED = { text: "Play with me", url: "https://www.facebook.com/CorvaneGames" };
const MORE_GAMES = "https://play.google.com/store/search?q=pub:Corvane%20Games&c=apps";
// Pages the game opens elsewhere must not reach out of this machine.
const NO_OUTSIDE_HOSTS = "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1";
const RESULT_SHARE = [409.5, 197];
const RESULT_MENU = [669, 412];
const RESULT_LOGIN = [1228, 188];
const LOGIN_ENTRY = /\/LoginLayer\/EditBox$/;
const labelShown = (dump, text) => nodes(dump).some(({ node, visible }) => visible && node.text === text);

// What the page plays: every buffer started, with the volume of the gain it goes through, and the
// moment of the first tap or key (Chromium runs Web Audio even with --mute-audio).
const SOUND_RECORDER = `window.pegloomSound = { contexts: 0, started: [], firstInput: null, music: null };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    this.pegloomTarget = target;
    return connect.call(this, target, ...rest);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...rest) {
    const gain = this.pegloomTarget instanceof GainNode ? this.pegloomTarget.gain.value : 1;
    pegloomSound.started.push({ music: this.loop, at: performance.now(), gain });
    if (this.loop) pegloomSound.music = this;
    return start.apply(this, rest);
  };
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...rest) { super(...rest); pegloomSound.contexts++; }
  };
  for (const type of ["pointerdown", "mousedown", "touchend", "keydown"])
    window.addEventListener(type, () => { pegloomSound.firstInput ??= performance.now(); }, { capture: true });`;
const sound = (page) => page.evaluate(`({ ...pegloomSound, music: undefined,
  musicGain: pegloomSound.music ? pegloomSound.music.pegloomTarget.gain.value : null })`);
function noConsoleErrors(...pages) {
  const errors = pages.flatMap((page) => page.errors);
  if (errors.length) throw new Error(`console errors:\n${errors.join("\n")}`);
}
const effects = (state) => state.started.filter((s) => !s.music).length;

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

  async function solvedChapter0(game) {
    await toSelection(game);
    if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
    await solve(game, 0);
    await sleep(1500);  // the result popup's entrance
  }

  return {
    async "sound: nothing before the first tap, then music at 0.1 and effects; the switch silences both, across a reload"(server) {
      const browser = await Chromium.launch();
      try {
        const game = await openGame(browser, server.url, SOUND_RECORDER);
        const { page } = game;
        const menu = await game.until((d) => has(d, MAIN_MENU) && d.time >= 8, "the main menu, its buttons in");
        await sleep(1000);
        let state = await sound(page);
        if (state.contexts || state.started.length) throw new Error(`sound before the first tap: ${JSON.stringify(state)}`);
        await game.tapDesign(menu, [150, 950]);  // on nothing
        state = await page.until("pegloomSound.music && pegloomSound", { ms: 10000 });
        state = await sound(page);
        const music = state.started.find((s) => s.music);
        if (Math.abs(music.gain - 0.1) > 1e-6 || music.at < state.firstInput)
          throw new Error(`the music: ${JSON.stringify(music)}, first tap at ${state.firstInput}`);
        step("nothing before the first tap; then the music, at 0.1");

        await toSelection(game);
        if (!(await openChapter(game, 0))) throw new Error("chapter 0 did not open");
        await sleep(4500);  // the entrance and its count-down
        const board = await game.dump();
        const before = effects(await sound(page));
        const touchLayer = find(board, BOARD)[0].node;
        const [left, bottom] = touchLayer.position;
        const [bw, bh] = touchLayer.contentSize;
        await game.tapDesign(board, [left + (1.5 * bw) / 3, bottom + bh - (0.5 * bh) / 3]);  // a hole of the picture
        await page.until(`pegloomSound.started.filter((s) => !s.music).length > ${before}`, { ms: 5000 });
        step("a ball dropped into a hole plays its effect");

        await press(page, "Escape");
        await game.screen(MAIN_MENU);
        await sleep(1500);
        await toggleSound(game);
        state = await sound(page);
        if (state.musicGain !== 0) throw new Error(`the music plays on at ${state.musicGain} with the sound off`);
        const silent = effects(state);
        await toSelection(game);
        if (effects(await sound(page)) !== silent) throw new Error("a button played its click with the sound off");
        step("the sound switch silences the music and the effects");

        await page.reload();
        const again = await game.until((d) => has(d, MAIN_MENU) && d.time >= 8, "the main menu after the reload");
        await game.tapDesign(again, [150, 950]);
        if (soundOn(await openSettings(game))) throw new Error("the settings show the sound on after the reload");
        await closeSettings(game);
        await toSelection(game);
        await sleep(500);
        state = await sound(page);
        const loud = state.started.filter((s) => !s.music || s.gain > 0);
        if (loud.length || (state.musicGain !== null && state.musicGain !== 0))
          throw new Error(`sound after the reload with the switch off: ${JSON.stringify(state)}`);
        step("after a reload the sound stays off");
        noConsoleErrors(page);
      } finally {
        await browser.close();
      }
    },

    async "sharing: the share sheet where the browser has one, else the clipboard; more games in a new tab"(server) {
      const browser = await Chromium.launch([NO_OUTSIDE_HOSTS]);
      try {
        const origin = new URL(server.url).origin;
        // The asynchronous Clipboard API is refused its writes (as outside a tap's activation, or in a
        // browser that asks first): the toast must still tell the truth.
        await browser.send("Browser.setPermission", { origin, permission: { name: "clipboard-read" }, setting: "granted" });
        await browser.send("Browser.setPermission", { origin, permission: { name: "clipboard-write" }, setting: "denied" });
        // `pegloomNoCopy` makes the page's copy fail, as a browser that allows none.
        const game = await openGame(browser, server.url, `const copy = document.execCommand.bind(document);
          document.execCommand = (...rest) => (window.pegloomNoCopy ? false : copy(...rest));`);
        const { page } = game;
        await page.send("Emulation.setFocusEmulationEnabled", { enabled: true });
        await solvedChapter0(game);
        await game.tapDesign(await game.dump(), RESULT_SHARE);
        const copied = "Copied to the clipboard: paste it anywhere to share.";
        await game.until((d) => labelShown(d, copied), "the toast saying it was copied", 5000);
        const clipboard = await page.evaluate("navigator.clipboard.readText()");
        if (clipboard !== `${SHARED.text} ${SHARED.url}`) throw new Error(`the clipboard holds ${JSON.stringify(clipboard)}`);
        step("without a share sheet the text goes to the clipboard, and the toast says so truly");
        await game.until((d) => !labelShown(d, copied), "the toast gone", 10000);
        await page.evaluate("window.pegloomNoCopy = true");
        await game.tapDesign(await game.dump(), RESULT_SHARE);
        await game.until((d) => labelShown(d, "Sharing is not available here."), "the toast saying it cannot share", 5000);
        await page.evaluate("window.pegloomNoCopy = false");
        step("where nothing can be copied the toast says sharing is not available");

        // The log-in popup's name entry: Backspace erases there instead of going back.
        await game.tapDesign(await game.dump(), RESULT_LOGIN);
        await game.until((d) => has(d, LOGIN_ENTRY), "the log-in popup");
        await sleep(2000);  // it slides in
        const login = await game.dump();
        await game.tapDesign(login, find(login, LOGIN_ENTRY)[0].center);
        await game.until((d) => find(d, LOGIN_ENTRY)[0]?.node.focused, "the name entry's focus", 5000);
        for (const letter of "Nok") await page.send("Input.dispatchKeyEvent", { type: "char", text: letter });
        await game.until((d) => find(d, LOGIN_ENTRY)[0]?.node.text === "Nok", "the typed name", 5000);
        await press(page, "Backspace");
        await game.until((d) => find(d, LOGIN_ENTRY)[0]?.node.text === "No", "one letter erased", 5000);
        await sleep(300);
        if (!has(await game.dump(), LOGIN_ENTRY)) throw new Error("Backspace in the name entry left the popup");
        step("Backspace erases in the name entry");

        // "More games" from the settings: a new tab on the studio's page.
        await page.reload();
        await page.until("window.pegloomFirstFrameAt", { ms: 30000 });
        const settings = await openSettings(game);
        const opened = browser.waitFor("Target.targetInfoChanged",
          { accept: (p) => p.targetInfo.type === "page" && p.targetInfo.url === MORE_GAMES, ms: 10000 });
        const created = browser.waitFor("Target.targetCreated",
          { accept: (p) => p.targetInfo.type === "page" && p.targetInfo.targetId !== page.targetId, ms: 10000 });
        await game.tapDesign(settings, [SIZE[0] / 2 + 429.5, 195]);
        await Promise.all([created, opened]);
        step("more games opened a new tab");
        noConsoleErrors(page);

        // A browser with a share sheet: the game hands it the text and the link, and says nothing.
        const sheet = await openGame(browser, server.url, `window.pegloomShared = [];
          navigator.share = (data) => { window.pegloomShared.push(data); return Promise.resolve(); };`);
        await solvedChapter0(sheet);
        await sheet.tapDesign(await sheet.dump(), RESULT_SHARE);
        const shared = await sheet.page.until("window.pegloomShared.length && window.pegloomShared", { ms: 5000 });
        if (JSON.stringify(shared) !== JSON.stringify([SHARED])) throw new Error(`shared ${JSON.stringify(shared)}`);
        await sleep(500);
        if (labelShown(await sheet.dump(), copied)) throw new Error("the share sheet's share said it was copied");
        step("with a share sheet, the sheet gets the text and the link");
        noConsoleErrors(sheet.page);
      } finally {
        await browser.close();
      }
    },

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
        const dimmedClues = (d) => nodes(d).filter(({ path, node }) => path.endsWith("/LabelAtlas") && node.opacity < 255).length;
        const clear = dimmedClues(await game.dump());  // none: nothing marked yet
        await press(page, "h");
        await game.until((d) => dimmedClues(d) > clear, "a hint's row and column (their clues dimmed)", 5000);
        step("H shows a hint");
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
        // A letter's default action is nothing here, and typing needs it where a field has focus.
        const unprevented = keys.filter(([key, prevented]) => !prevented && !/^[a-z]$/i.test(key)).map(([key]) => key);
        if (unprevented.length) throw new Error(`keys left to the browser: ${JSON.stringify(unprevented)}`);
        const where = await page.evaluate("[location.href, window.scrollX, window.scrollY]");
        if (where[0] !== server.url || where[1] !== 0 || where[2] !== 0)
          throw new Error(`the page moved: ${JSON.stringify(where)}`);
        noConsoleErrors(page);
      } finally {
        await browser.close();
      }
    },

    async "two tabs: each one's commits survive the other's, in either order, whenever the news arrives; news shows at once"(server) {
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
        // A tab that does hear: its save reaches the first tab at once, which shows it unreloaded.
        const third = await openGame(browser, server.url);
        await toSelection(third);
        if (!(await openChapter(third, 1))) throw new Error("chapter 1 did not open in the third tab");
        await solve(third, 1);
        await third.settled();
        step("a third tab solved chapter 1");
        await front(first);
        await press(first.page, "Escape");  // off the board its reload left it on
        await toSelection(first);
        if (!(await openChapter(first, 2))) throw new Error("the first tab does not show chapter 2 open");
        step("the first tab shows chapter 2 open without a reload");
        // Taking another tab's copy in writes nothing back: no tab answers a save with a save.
        const saves = () => Promise.all([first, second, third].map((g) => g.page.evaluate("Module.pegloomStorage.state.saves")));
        await Promise.all([first, second, third].map((g) => g.settled()));
        const before = await saves();
        await sleep(2000);
        const after = await saves();
        if (JSON.stringify(before) !== JSON.stringify(after)) throw new Error(`saves went on: ${before} then ${after}`);
        noConsoleErrors(first.page, second.page, third.page);
      } finally {
        await browser.close();
      }
    },
  };
}
