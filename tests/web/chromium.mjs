// A small DevTools-protocol driver for Debian's headless Chromium, over the browser's debugging
// pipe (no WebSocket, no package): launch a fresh browser, open pages, send commands, wait for
// events, and notice console errors.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const chromiumBinary = process.env.PEGLOOM_CHROMIUM || "/usr/bin/chromium";

export class Chromium {
  // `extra`: more command-line flags (e.g. "--disable-webgl").
  static async launch(extra = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pegloom-chromium-"));
    const flags = [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
      "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--disable-extensions", "--mute-audio", "--remote-debugging-pipe",
      `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
    const child = spawn(chromiumBinary, [...flags, ...extra, "about:blank"], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Chromium(child, profile);
    await browser.send("Target.setDiscoverTargets", { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    this.log = [];
    let pending = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        const message = JSON.parse(pending.subarray(0, end).toString("utf8"));
        pending = pending.subarray(end + 1);
        this.receive(message);
      }
    });
    child.stderr.on("data", (chunk) => { this.log.push(chunk.toString()); });
    this.exited = new Promise((resolve) => child.on("exit", resolve));
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiter = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // The next event `method` (of `sessionId`, if given) that `accept` takes, within `ms`.
  waitFor(method, { sessionId, accept = () => true, ms = 30000 } = {}) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { this.listeners.delete(listener); reject(new Error(`no ${method} within ${ms} ms`)); }, ms);
      const listener = (message) => {
        if (message.method !== method || (sessionId && message.sessionId !== sessionId)) return;
        if (!accept(message.params)) return;
        clearTimeout(timer);
        this.listeners.delete(listener);
        resolve(message.params);
      };
      this.listeners.add(listener);
    });
  }

  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.start();
    return page;
  }

  async close() {
    try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch {}
    this.child.kill("SIGKILL");
    await this.exited;
    // The browser's helper processes may still be writing to the profile for a moment.
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        break;
      } catch (error) {
        if (attempt === 20) throw error;
        await new Promise((r) => setTimeout(r, 250));
      }
    }
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.errors = [];
    this.console = [];
    browser.listeners.add((message) => {
      if (message.sessionId !== sessionId) return;
      const params = message.params;
      if (message.method === "Runtime.consoleAPICalled") {
        const text = params.args.map((a) => a.value ?? a.description ?? "").join(" ");
        this.console.push(text);
        if (params.type === "error" || params.type === "assert") this.errors.push(`console: ${text}`);
      } else if (message.method === "Runtime.exceptionThrown") {
        const details = params.exceptionDetails;
        this.errors.push(`exception: ${details.exception?.description ?? details.text}`);
      } else if (message.method === "Log.entryAdded" && params.entry.level === "error") {
        this.errors.push(`log: ${params.entry.text} ${params.entry.url ?? ""}`);
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async start() {
    for (const domain of ["Page", "Runtime", "Log"]) await this.send(`${domain}.enable`);
  }

  async goto(url) {
    const loaded = this.browser.waitFor("Page.loadEventFired", { sessionId: this.sessionId });
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitFor("Page.loadEventFired", { sessionId: this.sessionId });
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Polls `expression` until it is truthy; its value.
  async until(expression, { ms = 30000, every = 100 } = {}) {
    const end = Date.now() + ms;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression); } catch { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`not true within ${ms} ms: ${expression}`);
      await new Promise((r) => setTimeout(r, every));
    }
  }

  // The viewport, in CSS pixels at `ratio`; `mobile` emulates a phone's touch screen.
  async setViewport(width, height, ratio = 1, mobile = false) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile });
    await this.send("Emulation.setTouchEmulationEnabled", { enabled: mobile, maxTouchPoints: mobile ? 5 : 1 });
  }

  // A press held for a frame or two, as a hand's is.
  async click(x, y) {
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", clickCount: 1 });
    await new Promise((r) => setTimeout(r, 40));
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "left", clickCount: 1 });
  }

  async touch(type, points) {
    await this.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  }

  async tap(x, y) {
    await this.touch("touchStart", [[x, y]]);
    await new Promise((r) => setTimeout(r, 40));
    await this.touch("touchEnd", []);
  }

  async swipe(from, to, steps = 8) {
    await this.touch("touchStart", [from]);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch("touchMove", [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
      await new Promise((r) => setTimeout(r, 16));
    }
    await this.touch("touchEnd", []);
  }

  async key(key, code = key, keyCode = 0) {
    for (const type of ["rawKeyDown", "keyUp"])
      await this.send("Input.dispatchKeyEvent", { type, key, code, windowsVirtualKeyCode: keyCode });
  }

  // A PNG of the page's viewport.
  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
}
