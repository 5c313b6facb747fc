// The web version's figures in headless Chromium on this machine: what is downloaded (as sent,
// brotli where the site has it, else gzip: the code, the first screens' assets the page waits for,
// the rest that downloads behind), navigation to the first painted game frame, memory
// (JS heap plus WebAssembly memory) and CPU over 10 s on a still board: the page's main thread
// (DevTools' TaskDuration) and every Chromium process together (/proc, the GPU process's
// SwiftShader included). Medians of ROUNDS fresh browsers.
//
//   node bench/web-measure.mjs SITE-DIR BUILD-DIR [ROUNDS]
// PEGLOOM_WEB_MBITS=N limits the page's downloads to N Mbit/s with 20 ms of latency (DevTools'
// network emulation), as a home connection would, instead of loopback's speed.
import fs from "node:fs";
import path from "node:path";
import { spawn } from "node:child_process";
import { Chromium } from "../tests/web/chromium.mjs";

const [site, build, rounds = "3"] = process.argv.slice(2);
const mbits = Number(process.env.PEGLOOM_WEB_MBITS || 0);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sentSize(name) {
  for (const suffix of [".br", ".gz", ""]) {
    const file = path.join(site, name + suffix);
    if (fs.existsSync(file)) return fs.statSync(file).size;
  }
  return 0;
}

// CPU seconds of a process and all its descendants.
function treeCpu(pid) {
  const ticks = 100;
  let total = 0;
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), cpu: (Number(fields[11]) + Number(fields[12])) / ticks });
    } catch {}
  }
  const walk = (p) => { for (const c of children.get(p) || []) { total += c.cpu; walk(c.pid); } };
  walk(pid);
  return total;
}

const files = JSON.parse(/window\.pegloomFiles = (\{.*?\});/.exec(fs.readFileSync(path.join(site, "index.html"), "utf8"))[1]);
const sent = (names) => names.reduce((sum, name) => sum + (files[name] ? sentSize(files[name]) : 0), 0);
const codeBytes = sent(["pegloom.js", "pegloom.wasm", "pegloom.worker.js", "loader.js"]) + sentSize("index.html");
// What the page waits for besides the code (the first screens' pack and both packs' file tables),
// and what downloads behind the game.
const firstBytes = sent(["pegloom-first.data", "pegloom-first.js.metadata", "pegloom-rest.js.metadata"]);
const restBytes = sent(["pegloom-rest.data"]);

const server = spawn(path.join(build, "pegloom-services"), ["--listen", "127.0.0.1:0", "--db", "/tmp/pegloom-web-measure.sqlite", "--web", site], { stdio: ["ignore", "pipe", "ignore"] });
const url = await new Promise((resolve) => server.stdout.on("data", (c) => { const m = /listening on (\S+)/.exec(String(c)); if (m) resolve(m[1] + "/"); }));

const results = { firstFrame: [], memory: [], mainThread: [], allProcesses: [] };
try {
  for (let round = 0; round < Number(rounds); ++round) {
    const browser = await Chromium.launch();
    const page = await browser.newPage();
    await page.setViewport(1638, 1024);
    await page.send("Performance.enable");
    if (mbits > 0) {
      await page.send("Network.enable");
      await page.send("Network.emulateNetworkConditions",
        { offline: false, latency: 20, downloadThroughput: (mbits * 1e6) / 8, uploadThroughput: (mbits * 1e6) / 8 });
    }
    await page.goto(url);
    results.firstFrame.push(await page.until("window.pegloomFirstFrameAt", { ms: 30000 }));
    // To a board (the start screen's play button, the first box), then let it settle.
    await sleep(9000);
    await page.click(1638 / 2 - 126, 1024 - (512 + 54));
    await sleep(3000);
    await page.click(628.333, 1024 - 686.667);
    await sleep(6000);
    const metric = async (name) => (await page.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
    const taskBefore = await metric("TaskDuration");
    const cpuBefore = treeCpu(browser.child.pid);
    await sleep(10000);
    results.mainThread.push((await metric("TaskDuration")) - taskBefore);
    results.allProcesses.push(treeCpu(browser.child.pid) - cpuBefore);
    const heap = await page.send("Runtime.getHeapUsage");
    const wasm = await page.evaluate("HEAP8.length");
    results.memory.push((heap.usedSize + wasm) / (1 << 20));
    await browser.close();
  }
} finally {
  server.kill();
}
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
console.log(`download (as sent): code ${mb(codeBytes)}, first screens' assets ${mb(firstBytes)} (together ${mb(codeBytes + firstBytes)}); the rest behind ${mb(restBytes)}`);
console.log(`navigation to first painted frame${mbits > 0 ? ` at ${mbits} Mbit/s` : ""}: ${median(results.firstFrame).toFixed(0)} ms (of ${results.firstFrame.map((v) => v.toFixed(0)).join(", ")})`);
console.log(`memory (JS heap + wasm): ${median(results.memory).toFixed(1)} MB`);
console.log(`CPU over 10 s, still board: main thread ${(median(results.mainThread) * 1000).toFixed(0)} ms, all Chromium processes ${(median(results.allProcesses) * 1000).toFixed(0)} ms`);
