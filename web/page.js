// The page's side of the game: the loading screen with its progress, where the game finds its
// files, its console, the offline copy once it shows, and the browser's back gesture as its back
// key. A file of its own rather than a script in the page, so that the page's policy allows
// scripts of its own origin only.
"use strict";
(function () {
  // The build names the files after their contents and writes in the bytes they unpack to.
  var names = document.currentScript.dataset;
  var canvas = document.getElementById("canvas");
  // A long press is a drag of the game's, not the browser's menu.
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // Progress in unpacked bytes, as they arrive: the wire's compressed sizes say nothing of the
  // total.
  var loading = document.getElementById("loading");
  var bar = document.getElementById("progress");
  var total = Number(names.bytes) || 1;
  var received = 0;
  function advance(bytes) {
    received += bytes;
    var percent = Math.min(100, Math.round(100 * received / total));
    bar.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
  }
  function counted(response) {
    if (!response.ok || !response.body || typeof TransformStream === "undefined") {
      return response;
    }
    var body = response.body.pipeThrough(new TransformStream({
      transform: function (chunk, out) { advance(chunk.byteLength); out.enqueue(chunk); }
    }));
    return new Response(body, {status: response.status, statusText: response.statusText,
                               headers: response.headers});
  }

  // Both fetched at once, as the page's preloads asked; the game's own loader is handed these
  // answers instead of asking again: the wasm through fetch (compiled as it streams in), the
  // data as the package it would otherwise download.
  var realFetch = window.fetch.bind(window);
  var wasmUrl = new URL(names.wasm, location.href).href;
  var wasm = realFetch(wasmUrl, {credentials: "same-origin"}).then(counted);
  window.fetch = function (input, init) {
    if (wasm && String(input) !== "" && new URL(String(input), location.href).href === wasmUrl) {
      var answer = wasm;
      wasm = null;
      return answer;
    }
    return realFetch(input, init);
  };
  var data = null;

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    locateFile: function (path) {
      if (path === "kolbrisk.wasm") return names.wasm;
      if (path === "kolbrisk.data") return names.data;
      return path;
    },
    // The game's sound where the browser has audio worklets.
    kolbriskSoundWorklet: "/" + names.sound,
    getPreloadedPackage: function () {
      var package_ = data;
      data = null;
      return package_;
    },
    // Offline play and the home screen, set up once the game shows, so that the worker's
    // download of the page's files (answered from the browser's cache by then) never competes
    // with the first start. A page served from plain http on a host other than loopback has no
    // service worker; it plays, online only.
    kolbriskOnFirstFrame: function () {
      loading.remove();
      if ("serviceWorker" in navigator) {
        navigator.serviceWorker.register("/sw.js").catch(function (e) {
          console.log("no offline copy: " + e);
        });
      }
    }
  };

  // The game's script runs once the data is here, which it reads as it starts; without it (a
  // failed fetch) the game downloads the data itself.
  realFetch(names.data, {credentials: "same-origin"})
    .then(counted)
    .then(function (answer) { return answer.ok ? answer.arrayBuffer() : null; })
    .catch(function () { return null; })
    .then(function (buffer) {
      data = buffer;
      var script = document.createElement("script");
      script.src = "/" + names.script;
      document.body.appendChild(script);
    });

  // The game's sound may start only from a gesture the browser counts as one: a touch counts when
  // it ends, not when it begins, which is all SDL's own device listens for.
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    document.addEventListener(type, function () {
      var context = window.Module.SDL2 && window.Module.SDL2.audioContext;
      if (context && context.state === "suspended" && document.visibilityState === "visible") {
        context.resume();
      }
    }, {capture: true});
  });

  // The browser's back gesture is the game's back key inside the game (a game, a dialog, a
  // panel): a history entry of our own catches it and is put back at once, so the next gesture
  // is caught too. On the top-level screens the game gives the entry up, and back leaves the
  // page, to the link the player came by.
  var backTrapped = false;
  var ownBackPending = false;
  history.replaceState({kolbrisk: "base"}, "");
  window.Module.kolbriskTrapBack = function (trap) {
    if (trap === backTrapped) {
      return;
    }
    backTrapped = trap;
    if (trap) {
      history.pushState({kolbrisk: "game"}, "");
    } else if (history.state && history.state.kolbrisk === "game") {
      ownBackPending = true;
      history.back();
    }
  };
  window.addEventListener("popstate", function () {
    if (ownBackPending) {
      ownBackPending = false;
      return;
    }
    if (!backTrapped) {
      return;
    }
    history.pushState({kolbrisk: "game"}, "");
    ["keydown", "keyup"].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, {key: "Escape", code: "Escape", keyCode: 27,
                                                    which: 27, bubbles: true}));
    });
  });
})();
