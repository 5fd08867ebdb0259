// The page's side of the game: where the game finds its files, its console, the offline copy once
// it shows, and the browser's back gesture as its back key. A file of its own rather than a
// script in the page, so that the page's policy allows scripts of its own origin only.
"use strict";
(function () {
  // The build names the wasm and the data after their contents; the page tells us which.
  var names = document.currentScript.dataset;
  var canvas = document.getElementById("canvas");
  // A long press is a drag of the game's, not the browser's menu.
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    locateFile: function (path) {
      if (path === "kolbrisk.wasm") return names.wasm;
      if (path === "kolbrisk.data") return names.data;
      return path;
    },
    // Offline play and the home screen, set up once the game shows, so that the worker's
    // download of the page's files (answered from the browser's cache by then) never competes
    // with the first start. A page served from plain http on a host other than loopback has no
    // service worker; it plays, online only.
    kolbriskOnFirstFrame: function () {
      if ("serviceWorker" in navigator) {
        navigator.serviceWorker.register("/sw.js").catch(function (e) {
          console.log("no offline copy: " + e);
        });
      }
    }
  };
  // The browser's back gesture is the game's back key: a history entry of our own catches it,
  // and is put back at once so the next gesture is caught too.
  history.replaceState({kolbrisk: "base"}, "");
  history.pushState({kolbrisk: "game"}, "");
  window.addEventListener("popstate", function () {
    history.pushState({kolbrisk: "game"}, "");
    ["keydown", "keyup"].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, {key: "Escape", code: "Escape", keyCode: 27,
                                                    which: 27, bubbles: true}));
    });
  });
})();
