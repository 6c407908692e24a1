// sound.js - a short tone for each comparison and move shown, its pitch from the value
// compared or moved (the lowest of the trace two octaves under its highest), through
// Web Audio. Off until the learner turns it on; off again, it is silent. The tones of
// the operations made since the last position drawn are spread over the time the speed
// gives them; jumps (Last step, a node of the tree, a step by call by hand) and steps
// back make none.
/* global $ */
/* exported chooseSound, makeSound, soundTones */

// The lowest pitch, in hertz, and the span above it; a tone's length; the most tones
// one position plays (a step by call may make thousands of operations).
const lowPitch = 220;
const pitchOctaves = 2;
const toneTime = 0.05;
const mostTones = 24;

// { context, rows, done }: the audio context, made when the learner first turns sound
// on; the trace and the operations done at the last position drawn.
const makeSound = () => ({ context: null, rows: null, done: 0 });

// The pitch of a value among the trace's values.
function pitchOf(value, values) {
  const low = Math.min(...values);
  const high = Math.max(...values);
  const x = high > low ? (value - low) / (high - low) : 0.5;
  return lowPitch * 2 ** (pitchOctaves * x);
}

// The tones of the operations made from the last position drawn to this one, `done`
// operations in all, each `gap` seconds after the one before.
function soundTones(sound, state, done, perSecond) {
  const same = sound.rows === state.rows;
  const from = sound.done;
  Object.assign(sound, { rows: state.rows, done });
  // Tones for play, and for one operation stepped by hand; a jump is not heard.
  const heard = state.playing ? done - from <= mostTones : done - from === 1;
  if (!state.sound || sound.context === null || !same || done <= from || !heard) return;
  const { table, layout } = state.operations;
  const { width, field } = layout;
  const gap = Math.min(toneTime, 1 / perSecond / (done - from));
  const values = state.rows[0].values;
  const start = sound.context.currentTime;
  for (let o = from; o < done; o++) {
    tone(sound.context, pitchOf(table[o * width + field.aValue], values), start + (o - from) * gap, gap);
  }
}

function tone(context, pitch, at, length) {
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.frequency.setValueAtTime(pitch, at);
  // Up and down again within the tone, with no click at its ends.
  gain.gain.setValueAtTime(0, at);
  gain.gain.linearRampToValueAtTime(0.15, at + length * 0.2);
  gain.gain.linearRampToValueAtTime(0, at + length);
  oscillator.connect(gain).connect(context.destination);
  oscillator.start(at);
  oscillator.stop(at + length);
}

// The Sound choice: on, the audio context made (a browser lets it play only once the
// learner has acted) or resumed; off, suspended.
function chooseSound(state, sound, { render, act }, { guarded }) {
  $('sound').addEventListener(
    'change',
    guarded(() => {
      act.choose({ sound: $('sound').checked });
      if (state.sound) {
        sound.context ??= new AudioContext();
        sound.context.resume();
      } else sound.context?.suspend();
      render();
    }),
  );
}
