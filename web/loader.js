// Starts the game on the page: checks that the browser can run it, downloads the code and the
// packed assets side by side with one progress bar, and shows a clear message when anything
// stops it. window.pegloomFiles maps each file's plain name to its content-hashed one.
"use strict";
(function () {
  const files = window.pegloomFiles;
  const status = document.getElementById("status");
  const bar = document.querySelector("#bar > div");
  const loading = document.getElementById("loading");

  function fail(text) {
    loading.style.display = "none";
    document.getElementById("message-text").textContent = text;
    document.getElementById("message").classList.add("shown");
  }
  const unsupported =
    "Pegloom cannot run in this browser. It needs WebAssembly, WebGL or a canvas, and shared memory " +
    "(a current Chrome, Edge, Firefox or Safari has them all).";
  if (typeof WebAssembly !== "object" || typeof SharedArrayBuffer !== "function" || !window.crossOriginIsolated) {
    fail(unsupported);
    return;
  }

  // Bytes so far and expected of each download; the bar shows their sum.
  const progress = { code: [0, 0], data: [0, 0] };
  function show() {
    const done = progress.code[0] + progress.data[0];
    const total = progress.code[1] + progress.data[1];
    if (total > 0) bar.style.width = Math.min(100, (100 * done) / total).toFixed(1) + "%";
  }

  // The code is fetched here so its download shows on the bar.
  async function download(url, part) {
    const answer = await fetch(url);
    if (!answer.ok) throw new Error(url + ": HTTP " + answer.status);
    const length = Number(answer.headers.get("Content-Length")) || 0;
    progress[part][1] = length;
    if (!answer.body || !length) return new Uint8Array(await answer.arrayBuffer());
    const reader = answer.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress[part][0] = received;
      show();
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes;
  }

  // The services default to the page's own origin (pegloom-services serves both).
  const environment = {};
  if (location.protocol === "https:" || location.protocol === "http:") {
    for (const name of ["PEGLOOM_LEADERBOARD_URL", "PEGLOOM_ANALYTICS_URL", "PEGLOOM_EVENTS_URL"])
      environment[name] = location.origin;
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    locateFile: (name) => files[name] || name,
    preRun: [() => { Object.assign(ENV, environment); }],
    setStatus: (text) => {
      // The asset package's loader reports "Downloading data... (done/total)".
      const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (counts) {
        progress.data = [Number(counts[1]), Number(counts[2])];
        show();
      }
    },
    print: (text) => console.log(text),
    // Emscripten's one warning when the page's thread waits for a loading thread (the engine's
    // waits are short) is a warning; everything else on this stream is an error.
    printErr: (text) => (/^Blocking on the main thread/.test(text) ? console.warn : console.error)(text),
    onAbort: (what) => fail("Pegloom stopped: " + what),
    pegloomFailed: (text) => fail(text),
    pegloomFirstFrame: () => {
      loading.style.display = "none";
      window.pegloomFirstFrameAt = performance.now();
    },
  };

  const broken = () => fail("Pegloom could not be downloaded. Check the connection and reload the page.");
  function addScript(name) {
    const script = document.createElement("script");
    script.src = files[name];
    script.onerror = broken;
    document.body.appendChild(script);
  }
  // The asset package's loader starts its download at once and holds the game back until done.
  addScript("pegloom-data.js");
  download(files["pegloom.wasm"], "code").then((wasm) => {
    Module.wasmBinary = wasm;
    status.textContent = "Starting…";
    addScript("pegloom.js");
  }, broken);
})();
