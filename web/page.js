// SPDX-License-Identifier: MIT
// The page around the game: checks for WebGL 2, shows a loading bar while the game's files come,
// and hands the address's options to the game as its command line.
(function () {
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var status = document.getElementById("status");

  function show(title, text) {
    loading.style.display = "none";
    document.getElementById("message-title").textContent = title;
    document.getElementById("message-text").textContent = text;
    document.getElementById("message").style.display = "flex";
  }

  function hasWebGL2() {
    try { return !!document.createElement("canvas").getContext("webgl2"); } catch (e) { return false; }
  }

  // ?seed=7&scene=main&clock=2026-12-24T09:30&trace=1&autoplay=1 become the game's own flags.
  function commandLine() {
    var args = [], q = new URLSearchParams(location.search);
    ["seed", "scene", "clock"].forEach(function (k) { if (q.has(k)) args.push("--" + k, q.get(k)); });
    if (q.has("trace")) args.push("--trace", "trace.jsonl");
    if (q.has("autoplay")) args.push("--autoplay");
    return args;
  }

  if (!hasWebGL2()) {
    show("WebGL 2 is missing",
         "Arrowguard draws its 3D arena with WebGL 2, which this browser does not offer or has turned off. " +
         "Try an up-to-date browser, or turn hardware acceleration on in this one's settings.");
    return;
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(t || "");
      if (m) fill.style.width = Math.min(100, (100 * parseFloat(m[1])) / Math.max(1, parseFloat(m[2]))) + "%";
      if (t) status.textContent = "Loading Arrowguard…";
    },
    onFirstFrame: function () {
      window.arrowguardFirstFrame = performance.now();
      console.log("arrowguard: first frame at " + Math.round(window.arrowguardFirstFrame) + " ms");
      loading.style.display = "none";
    },
    onFailure: function (why) { show("Arrowguard cannot start", why); },
    onSavesUnavailable: function () {
      console.warn("arrowguard: progress is not kept in this browser (no IndexedDB)");
    },
    onAbort: function (what) { show("Arrowguard stopped", String(what)); }
  };
  canvas.addEventListener("webglcontextlost", function (e) {
    e.preventDefault();
    show("The game's drawing stopped", "The browser took back the graphics; reload the page to go on.");
  });

  var script = document.createElement("script");
  script.src = "arrowguard.js";
  script.onerror = function () { show("Arrowguard cannot load", "Its files did not arrive; check the connection and reload."); };
  document.body.appendChild(script);
})();
