// A clock the test moves, put into the page before any script of the page
// runs, the same in every engine: Date, performance.now() and the page's
// timers see only the time a test hands out. Until then time stands still.
// The clock is @sinonjs/fake-timers (pinned in package-lock.json), loaded
// into the page as its source text: it is a CommonJS module, and in a page
// it needs of its one dependency only the global object.
//
// runFor(ms) fires every timer due on the way, each at its own time, and lets
// what a timer queued (promises, microtasks) run before the next one fires, as
// an event loop would. fastForward(ms) jumps as a page whose thread was held
// sees it: every due timer fires once, and an interval goes on from there.
// The page's animations stand still with the clock and move with it.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const FAKE_TIMERS_SOURCE = readFileSync(createRequire(import.meta.url).resolve('@sinonjs/fake-timers'), 'utf8');

// In the page: the library's module, run as a script (no eval, which a
// page's content policy may forbid) with the three names a module has.
const FAKE_TIMERS = `(() => {
    const module = { exports: {} };
    const require = (name) => {
        if (name === '@sinonjs/commons') return { global: globalThis };
        // The library asks for Node's own modules and goes on without them.
        throw new Error(name + ' is not in a page');
    };
    (function (module, exports, require) {
${FAKE_TIMERS_SOURCE}
    })(module, module.exports, require);
    return module.exports;
})()`;

function installFakeClock(FakeTimers, startTime) {
    if (window.__pikoraClock) return;
    // The library yields to the page between timers with setImmediate where
    // there is one, else setTimeout, which engines clamp to 4 ms when nested.
    // A message is a macrotask with no clamp: the library is given one while
    // it takes its reference, and the page never sees it.
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()?.();
    const immediate = (callback) => {
        waiting.push(callback);
        channel.port2.postMessage(0);
    };
    window.setImmediate = immediate;
    const clock = FakeTimers.withGlobal(window).install({
        now: startTime,
        toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date', 'performance'],
    });
    delete window.setImmediate;

    // The page's animations (Element.animate) go by the fake clock too: each
    // starts paused and is moved to the clock's time whenever the test moves
    // time. Left to real time they would play from the clock's instant on,
    // for as long as they last in the page's time: a game's bar for a game's
    // length, a frame each refresh (in WebKit on the page's thread) while the
    // page's time stands still.
    const animations = new Map(); // animation -> the clock's time at its start
    const animate = Element.prototype.animate;
    Element.prototype.animate = function (...args) {
        const animation = animate.apply(this, args);
        animation.pause();
        animations.set(animation, clock.now);
        return animation;
    };
    const follow = () => {
        for (const [animation, start] of animations) {
            if (animation.playState === 'idle') animations.delete(animation); // cancelled
            else animation.currentTime = clock.now - start;
        }
    };
    const settle = () =>
        new Promise((resolve) => {
            follow();
            immediate(resolve);
        });

    window.__pikoraClock = {
        now: () => clock.now,
        async runFor(ms) {
            await clock.tickAsync(ms);
            await settle();
        },
        async fastForward(ms) {
            clock.jump(ms);
            await settle();
        },
    };
}

// What the page reports as going wrong, for the test to check at its end.
function collectErrors() {
    const errors = [];
    window.__pikoraErrors = errors;
    window.addEventListener('error', (e) => errors.push(`uncaught: ${e.message}`));
    window.addEventListener('unhandledrejection', (e) => errors.push(`unhandled rejection: ${e.reason}`));
    const consoleError = console.error.bind(console);
    console.error = (...args) => {
        errors.push(`console: ${args.join(' ')}`);
        consoleError(...args);
    };
}

// How many input events of each kind the page has had, for a driver that
// returns before the page has seen what it sent.
function countInput() {
    const counts = { pointerdown: 0, pointerup: 0, keyup: 0, click: 0, resize: 0 };
    window.__pikoraInput = counts;
    for (const type of Object.keys(counts)) window.addEventListener(type, () => ++counts[type], { capture: true });
}

// The script each engine puts into the page before the page's own; with no
// start time the page keeps real time (benchmarks).
export function preloadScript(startTime = null) {
    const clock =
        startTime === null
            ? ''
            : `(${installFakeClock})(${FAKE_TIMERS}, ${Number(startTime)});\n`;
    return `(${collectErrors})();\n(${countInput})();\n${clock}`;
}
