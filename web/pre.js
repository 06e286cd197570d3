// SPDX-License-Identifier: MIT
// The saves in the browser: /saves is kept in IndexedDB (Emscripten's IDBFS). It is read in before
// the game starts, and written back right after every change to a file in it (a committed write of
// the preference store, a reminder, the device identifier), so a reload or a closed tab loses
// nothing the game was told is stored. Module.savesFlushed() resolves once every change is written.
(function () {
  var saves = "/saves";
  var syncing = false, again = false, queued = false, waiting = [], stamp = 0;

  function under(path) { return typeof path === "string" && (path === saves || path.indexOf(saves + "/") === 0); }

  function settle() {
    if (syncing || again || queued) return;
    waiting.splice(0).forEach(function (resolve) { resolve(); });
  }

  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("arrowguard: the saves cannot be written to IndexedDB: " + err);
      if (again) { again = false; persist(); } else settle();
    });
  }

  // After the call that changed the file returns: one write-back for all the changes of a frame.
  function changed() {
    if (queued) return;
    queued = true;
    Promise.resolve().then(function () { queued = false; persist(); });
  }

  // Every change gets a later time than the last: the write-back compares times, and two changes
  // in the same millisecond must not look like one.
  function touch(node) {
    stamp = Math.max(Date.now(), stamp + 1);
    if (node) node.timestamp = stamp;
  }

  function watch() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink, truncate = FS.truncate, close = FS.close;
    FS.write = function (stream) {
      var n = write.apply(FS, arguments);
      if (under(stream.path)) { touch(stream.node); changed(); }
      return n;
    };
    FS.truncate = function (path) {
      var r = truncate.apply(FS, arguments);
      var p = typeof path === "string" ? path : FS.getPath(path);
      if (under(p)) { touch(typeof path === "string" ? null : path); changed(); }
      return r;
    };
    FS.close = function (stream) {
      var r = close.apply(FS, arguments);
      if (under(stream.path) && (stream.flags & 3)) changed();  // opened for writing: maybe created
      return r;
    };
    FS.rename = function (from, to) {
      var r = rename.apply(FS, arguments);
      if (under(from) || under(to)) changed();
      return r;
    };
    FS.unlink = function (path) {
      var r = unlink.apply(FS, arguments);
      if (under(path)) changed();
      return r;
    };
  }

  Module.savesFlushed = function () {
    return new Promise(function (resolve) { waiting.push(resolve); settle(); });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saves);
    FS.mount(IDBFS, {}, saves);
    addRunDependency("saves");
    FS.syncfs(true, function (err) {
      if (err) {
        console.error("arrowguard: the saves cannot be read from IndexedDB: " + err);
        if (Module.onSavesUnavailable) Module.onSavesUnavailable(String(err));
      }
      watch();
      removeRunDependency("saves");
    });
  });
  // A hidden or closing page writes back what is left, should anything be.
  if (typeof document !== "undefined")
    document.addEventListener("visibilitychange", function () { if (document.visibilityState === "hidden") changed(); });
})();

// SDL's WebAudio device hands its audio context here as it opens it; browsers keep a context
// silent until the player first touches the page, so it is resumed then.
var autoResumeAudioContext = function (ctx) {
  var resume = function () { if (ctx.state === "suspended") ctx.resume(); };
  ["touchend", "pointerdown", "mousedown", "keydown"].forEach(function (e) {
    document.addEventListener(e, resume, true);
  });
};

// SDL's WebAudio device calls its C callback through this; the toolchain's own copy is left out.
var dynCall = function (sig, ptr, args) {
  var f = typeof getWasmTableEntry === "function" ? getWasmTableEntry(ptr) : wasmTable.get(ptr);
  return f.apply(null, args || []);
};
