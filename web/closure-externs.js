/**
 * @fileoverview The names the game's JavaScript shares with what the closure compiler does not
 * see (index.html, the page's tests): every other property it may rename.
 * @externs
 */

/** @type {!Object} */
var kolbriskPage;
// index.html hands the game this, called once the first frame is drawn.
kolbriskPage.kolbriskOnFirstFrame;
// index.html hands the game this too: whether the back gesture is the game's or the browser's.
kolbriskPage.kolbriskTrapBack;
// What the game tells the page and its tests.
kolbriskPage.kolbriskFirstFrameMs;
kolbriskPage.kolbriskFrames;
kolbriskPage.kolbriskGameSeconds;
kolbriskPage.kolbriskRealSeconds;
kolbriskPage.kolbriskFrameWorkMs;
kolbriskPage.kolbriskDrawnFrames;
kolbriskPage.kolbriskSyncs;
kolbriskPage.kolbriskSyncsStarted;
// page.js names the sound's worklet; the game's sound is where the tests look.
kolbriskPage.kolbriskSoundWorklet;
kolbriskPage.kolbriskSound;
// SDL's sound device (SDL sets Module['SDL2']), which the page suspends while hidden and the
// tests look at.
kolbriskPage.SDL2;
kolbriskPage.audioContext;
// The tests read and plant the player's files through the file system emcc exports.
kolbriskPage.readFile;
kolbriskPage.writeFile;
kolbriskPage.syncfs;
