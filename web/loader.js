// Starts the game on the page: checks that the browser can run it, downloads the code and the
// first screens' assets with one progress bar, then the rest of the assets behind the game's own
// first screens, and shows a clear message when anything stops it. window.pegloomFiles maps each
// file's plain name to its content-hashed one, window.pegloomSizes gives its size.
"use strict";
(function () {
  const files = window.pegloomFiles;
  const sizes = window.pegloomSizes;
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
  const broken = () => fail("Pegloom could not be downloaded. Check the connection and reload the page.");

  // Bytes so far of each download the page's bar covers; the bar shows their sum.
  const received = { "pegloom.wasm": 0, "pegloom-first.data": 0 };
  function show() {
    let done = 0;
    let total = 0;
    for (const name in received) {
      done += received[name];
      total += sizes[name] || 0;
    }
    if (total > 0) bar.style.width = Math.min(100, (100 * done) / total).toFixed(1) + "%";
  }

  // The whole file, reporting the bytes so far to `progress`, straight into one buffer of its
  // size (the size before compression, as the stream delivers it); a longer, shorter or broken
  // answer rejects.
  async function download(name, progress) {
    const answer = await fetch(files[name]);
    if (!answer.ok) throw new Error(name + ": HTTP " + answer.status);
    const size = sizes[name];
    const bytes = new Uint8Array(size);
    let count = 0;
    const reader = answer.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (count + value.length > size) throw new Error(name + ": more than " + size + " bytes");
      bytes.set(value, count);
      count += value.length;
      progress(count);
    }
    if (count !== size) throw new Error(name + ": " + count + " of " + size + " bytes");
    return bytes;
  }
  const table = (name) => fetch(files[name]).then((answer) => {
    if (!answer.ok) throw new Error(name + ": HTTP " + answer.status);
    return answer.json();
  });

  // A pack's files into the game's file system, sharing the downloaded bytes.
  function install(listing, bytes) {
    for (const file of listing.files) {
      const slash = file.filename.lastIndexOf("/");
      const folder = file.filename.slice(0, slash);
      Module.FS_createPath("/", folder.slice(1), true, true);
      Module.FS_createDataFile(folder, file.filename.slice(slash + 1), bytes.subarray(file.start, file.end),
                               true, true, true);
    }
  }

  // The rest of the assets: listed from the start (the game's file lookups count them in), installed
  // once downloaded and the file system is up. The engine reads this state (WebAssetDelivery).
  const rest = { files: [], received: 0, total: sizes["pegloom-rest.data"] || 0, arrived: false };
  let restListing = null;
  let restBytes = null;
  let fileSystemUp = false;
  function installRest() {
    if (!fileSystemUp || !restBytes || rest.arrived) return;
    install(restListing, restBytes);
    restBytes = null;
    rest.arrived = true;
  }

  // The services default to the page's own origin (pegloom-services serves both).
  const environment = {};
  if (location.protocol === "https:" || location.protocol === "http:") {
    for (const name of ["PEGLOOM_LEADERBOARD_URL", "PEGLOOM_ANALYTICS_URL", "PEGLOOM_EVENTS_URL"])
      environment[name] = location.origin;
  }

  let first = null;
  window.Module = {
    canvas: document.getElementById("canvas"),
    locateFile: (name) => files[name] || name,
    pegloomRest: rest,
    preRun: [() => {
      Object.assign(ENV, environment);
      install(first.listing, first.bytes);
      first = null;
      fileSystemUp = true;
      installRest();
    }],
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

  function addScript(name) {
    const script = document.createElement("script");
    script.src = files[name];
    script.onerror = broken;
    document.body.appendChild(script);
  }
  const progressOf = (name) => (count) => { received[name] = count; show(); };
  Promise.all([
    download("pegloom.wasm", progressOf("pegloom.wasm")),
    download("pegloom-first.data", progressOf("pegloom-first.data")),
    table("pegloom-first.js.metadata"),
    table("pegloom-rest.js.metadata"),
  ]).then(([wasm, firstBytes, firstListing, listing]) => {
    Module.wasmBinary = wasm;
    first = { listing: firstListing, bytes: firstBytes };
    restListing = listing;
    rest.files = listing.files.map((file) => file.filename);
    status.textContent = "Starting…";
    addScript("pegloom.js");
    // The rest starts once the first screens have theirs, so it never slows them down.
    return download("pegloom-rest.data", (count) => { rest.received = count; }).then((bytes) => {
      restBytes = bytes;
      installRest();
    });
  }).catch(broken);
})();
