// The game's sound on the audio thread: plays the samples the game posts over the port, in the
// order they came, and silence when none are waiting. The game mixes on its own thread and keeps
// a little ahead of what this has played, which it reads from the context's clock.
"use strict";
class KolbriskSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];   // Float32Arrays, oldest first
    this.offset = 0;   // samples of queue[0] already played
    this.loudest = 0;  // the largest sample played since the last report, for the page's tests
    this.port.onmessage = event => {
      if (event.data === "report") {
        this.port.postMessage({loudest: this.loudest});
        this.loudest = 0;
      } else {
        this.queue.push(event.data);
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    while (i < out.length && this.queue.length > 0) {
      const chunk = this.queue[0];
      const n = Math.min(out.length - i, chunk.length - this.offset);
      for (let k = 0; k < n; ++k) {
        const sample = chunk[this.offset + k];
        out[i + k] = sample;
        this.loudest = Math.max(this.loudest, Math.abs(sample));
      }
      i += n;
      this.offset += n;
      if (this.offset === chunk.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    out.fill(0, i);
    return true;
  }
}

registerProcessor("kolbrisk-sound", KolbriskSound);
