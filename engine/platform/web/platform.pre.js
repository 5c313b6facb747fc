// The web platform's side in the page: the store's folder kept in IndexedDB, and Web Audio. The
// engine calls these through Module (WebStorage, WebAudioBackend); the page never does.
"use strict";

// The game's threads load this script too; only the page's own thread keeps the store and plays.
if (typeof window === "object") {
Module.preRun = Module.preRun || [];
// Thai line breaking reads libthai's dictionary from where the asset package puts it (Web.cmake).
Module.preRun.push(() => { ENV.LIBTHAI_DICTDIR = "/usr/share/libthai"; });

// ---- storage ---------------------------------------------------------------------------------
// The folder is kept in IndexedDB (IDBFS), one operation at a time, in order. The store's file is
// shared by every tab of the game, so it is never copied whole over another tab's: each save reads
// the stored copy, lets the game take it in with this tab's own commits on top (the game keeps what
// it committed until the copy holds it) and writes the result, all in one IndexedDB transaction,
// which the browser runs one at a time across tabs. Another tab's save makes this tab take its copy
// in at once, so the game shows what the other tab committed.
Module.pegloomStorage = (function () {
  const folder = "/data";
  const storeFile = folder + "/pegloom.sqlite";
  let queue = Promise.resolve();
  let refused = false;
  let saveWaiting = false;
  let shared = null;  // the stored copy of the store's file, as this tab last read or wrote it
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("pegloom-store") : null;
  const state = { saves: 0, loads: 0, refused: false };

  // Into the game's log; before the game has started (the folder loads first), once it has.
  function logLine(text) {
    if (!calledMain) {
      Module.postRun = Module.postRun || [];
      Module.postRun.push(() => logLine(text));
      return;
    }
    if (Module._pegloom_log_line) {
      const bytes = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(bytes);
      stringToUTF8(text, pointer, bytes);
      Module._pegloom_log_line(pointer);
      _free(pointer);
    } else {
      out(text);
    }
  }
  function refuse(error) {
    if (refused) return;
    refused = state.refused = true;
    logLine("the browser keeps no data for this page (" + (error && (error.message || error.name) || error) +
            "): this session's progress stays in memory");
  }
  function then(operation) {
    queue = queue.then(() => (refused ? undefined : new Promise(operation)));
    return queue;
  }
  // The folder's other files, mirrored whole.
  function sync(populate) {
    return then((done) => {
      FS.syncfs(populate, (error) => {
        if (error) refuse(error);
        done();
      });
    });
  }
  function same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }
  function readStore() {
    try { return FS.readFile(storeFile); } catch (error) { return null; }
  }
  // The game takes in `copy` (null: nothing newer than what it has) and commits what it keeps on
  // top; answers the game's commit count, all of which the store's file then holds.
  function takeIn(copy) {
    let pointer = 0;
    if (copy) {
      pointer = _malloc(copy.length);
      HEAPU8.set(copy, pointer);
    }
    const commits = Module._pegloom_store_take_in(pointer, copy ? copy.length : -1);
    if (pointer) _free(pointer);
    return commits;
  }
  // One transaction on the stored copy of the store's file: `work(files, record)` runs when the
  // record has been read, while the transaction is still open for writing.
  function withStoredCopy(work, finished) {
    return then((done) => {
      IDBFS.getDB(folder, (error, db) => {
        if (error) { refuse(error); return done(); }
        let transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        } catch (error) {
          refuse(error);
          return done();
        }
        const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        files.get(storeFile).onsuccess = (event) => work(files, event.target.result);
        transaction.oncomplete = () => { finished(); done(); };
        transaction.onabort = () => { refuse(transaction.error); done(); };
      });
    });
  }
  // Before the game starts: the stored copy becomes the store's file.
  function loadStore() {
    return withStoredCopy((files, record) => {
      if (!record) return;
      FS.writeFile(storeFile, record.contents);
      shared = FS.readFile(storeFile);
      state.loads++;
    }, () => {});
  }
  // Read, take in, write back: this tab's commits join the stored copy, another tab's come in.
  function mergeStore() {
    let commits = null;
    let written = null;
    let put = false;
    return withStoredCopy((files, record) => {
      const copy = record && !same(record.contents, shared) ? record.contents : null;
      commits = takeIn(copy);
      if (copy) state.loads++;
      const bytes = readStore();
      if (!bytes) return;
      written = bytes;
      if (record && same(bytes, record.contents)) return;
      const stat = FS.stat(storeFile);
      files.put({ timestamp: stat.mtime, mode: stat.mode, contents: bytes }, storeFile);
      put = true;
    }, () => {
      if (written) shared = written;
      if (commits !== null) Module._pegloom_store_kept_until(commits);
      if (!put) return;
      state.saves++;
      if (channel) channel.postMessage("saved");
    });
  }

  if (channel) {
    // Before the game runs there is nothing to take the copy in; its first save will.
    channel.onmessage = () => {
      if (!calledMain) return;
      sync(true);
      mergeStore();
    };
  }
  Module.preRun.push(() => {
    // The store's file is merged, never mirrored whole: it is kept out of IDBFS's own view.
    for (const name of ["getLocalSet", "getRemoteSet"]) {
      const original = IDBFS[name];
      IDBFS[name] = (mount, callback) => original(mount, (error, set) => {
        if (set) delete set.entries[storeFile];
        callback(error, set);
      });
    }
    FS.mkdir(folder);
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      refuse(error);
      return;
    }
    addRunDependency("pegloom-storage");
    sync(true);
    loadStore().then(() => removeRunDependency("pegloom-storage"));
  });

  return {
    state: state,
    // Writes back; saves asked for while one runs become one more.
    save() {
      if (saveWaiting || refused) return;
      saveWaiting = true;
      queue = queue.then(() => { saveWaiting = false; });
      mergeStore();
      sync(false);
    },
    // Resolves when every save asked for so far has ended.
    settled() { return queue.then(() => state); },
  };
})();

// ---- text --------------------------------------------------------------------------------
// The page's hidden text field holds the focus while an edit box does, so a phone opens its
// keyboard; its input goes to the game and the field stays empty.
Module.pegloomKeyboard = (function () {
  let field = null;
  function send(name, text) {
    const call = Module["_pegloom_text_" + name];
    if (!call) return;
    if (text === undefined) return call();
    const bytes = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(bytes);
    stringToUTF8(text, pointer, bytes);
    call(pointer);
    _free(pointer);
  }
  function attach() {
    field = document.getElementById("keyboard");
    if (!field) return;
    field.addEventListener("beforeinput", (event) => {
      if (event.inputType === "deleteContentBackward") send("delete_backward");
      else if (event.inputType === "insertText" && event.data) send("insert", event.data);
      else return;  // an input method's composing runs on until its compositionend
      event.preventDefault();
    });
    // An input method's finished word arrives whole.
    field.addEventListener("compositionend", (event) => {
      if (event.data) send("insert", event.data);
      field.value = "";
    });
  }
  return {
    show(shown) {
      if (!field) attach();
      if (!field) return;
      field.value = "";
      if (shown) field.focus({ preventScroll: true });
      else field.blur();
    },
  };
})();

// ---- sound -----------------------------------------------------------------------------------
// Browsers start sound only after the page's first tap or key; what the game asks for before
// then is remembered (the music) or dropped (effects, as a muted device would).
Module.pegloomAudio = (function () {
  const Context = window.AudioContext || window.webkitAudioContext;
  let context = null;
  let musicGain = null;
  const buffers = new Map();  // file -> Promise of an AudioBuffer (null when it cannot be decoded)
  let music = null;           // { file, source, paused }
  let volume = 1;

  function start() {
    if (!Context) return;
    if (!context) {
      context = new Context();
      musicGain = context.createGain();
      musicGain.gain.value = volume;
      musicGain.connect(context.destination);
    }
    if (context.state === "suspended") context.resume();
    if (music && !music.source && !music.paused) playMusicNow();
  }
  for (const type of ["pointerdown", "touchend", "mousedown", "keydown"])
    window.addEventListener(type, start, { capture: true, passive: true });

  function decoded(file) {
    if (!buffers.has(file)) {
      let bytes;
      try {
        bytes = FS.readFile(file);
      } catch (error) {
        buffers.set(file, Promise.resolve(null));
        return buffers.get(file);
      }
      // decodeAudioData takes the copy's buffer (the heap may be shared with the workers).
      const copy = bytes.slice().buffer;
      buffers.set(file, context.decodeAudioData(copy).catch(() => null));
    }
    return buffers.get(file);
  }
  function playMusicNow() {
    const wanted = music;
    decoded(wanted.file).then((buffer) => {
      if (!buffer || music !== wanted || wanted.paused || wanted.source) return;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.connect(musicGain);
      source.start();
      wanted.source = source;
    });
  }
  function stopSource() {
    if (music && music.source) {
      music.source.stop();
      music.source.disconnect();
      music.source = null;
    }
  }

  return {
    playMusic(file) {
      stopSource();
      music = { file: file, source: null, paused: false };
      if (context && context.state === "running") playMusicNow();
    },
    stopMusic() { stopSource(); music = null; },
    pauseMusic() { if (music) { stopSource(); music.paused = true; } },
    resumeMusic() {
      if (!music || !music.paused) return;
      music.paused = false;
      if (context && context.state === "running") playMusicNow();
    },
    setMusicVolume(value) { volume = value; if (musicGain) musicGain.gain.value = value; },
    playEffect(file) {
      if (!context || context.state !== "running") return;
      decoded(file).then((buffer) => {
        if (!buffer) return;
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start();
      });
    },
  };
})();
}
