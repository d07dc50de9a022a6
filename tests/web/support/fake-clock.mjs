// A clock the test moves, put into the page before any script of the page
// runs, the same in every engine: Date, performance.now() and the page's
// timers see only the time a test hands out. Until then time stands still.
//
// runFor(ms) fires every timer due on the way, each at its own time, and lets
// what a timer queued (promises, microtasks) run before the next one fires, as
// an event loop would. fastForward(ms) jumps as a page whose thread was held
// sees it: every due timer fires once, and an interval goes on from there.

function installFakeClock(startTime) {
    if (window.__pikoraClock) return;
    const RealDate = Date;
    const realNow = performance.now.bind(performance);
    const perfOrigin = realNow();
    let now = startTime;
    let nextId = 1;
    const timers = new Map(); // id -> { due, period, callback, args, order }
    let order = 0;

    function add(callback, delay, args, repeat) {
        const id = nextId++;
        const period = Math.max(0, Number(delay) || 0);
        timers.set(id, { due: now + (repeat ? Math.max(period, 1) : period), period, callback, args, repeat, order: order++ });
        return id;
    }
    window.setTimeout = (callback, delay, ...args) => add(callback, delay, args, false);
    window.setInterval = (callback, delay, ...args) => add(callback, delay, args, true);
    window.clearTimeout = window.clearInterval = (id) => {
        timers.delete(id);
    };

    class FakeDate extends RealDate {
        constructor(...args) {
            if (args.length === 0) super(now);
            else super(...args);
        }
        static now() {
            return now;
        }
    }
    window.Date = FakeDate;
    performance.now = () => perfOrigin + (now - startTime);

    // A macrotask of the real loop: no clamping, and what a timer queued runs first.
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()?.();
    const settle = () =>
        new Promise((resolve) => {
            waiting.push(resolve);
            channel.port2.postMessage(0);
        });

    function nextDue(limit) {
        let best = null;
        for (const [id, t] of timers)
            if (t.due <= limit && (!best || t.due < best[1].due || (t.due === best[1].due && t.order < best[1].order)))
                best = [id, t];
        return best;
    }
    function fire(id, t) {
        if (t.repeat) {
            t.due += Math.max(t.period, 1);
            t.order = order++;
        } else {
            timers.delete(id);
        }
        // An exception in a timer is the page's, as in a real loop: reported, not thrown at the test.
        try {
            t.callback(...t.args);
        } catch (error) {
            report(error);
        }
    }
    function report(error) {
        window.dispatchEvent(new ErrorEvent('error', { error, message: String(error?.message ?? error) }));
    }

    window.__pikoraClock = {
        now: () => now,
        async runFor(ms) {
            const end = now + ms;
            for (let due = nextDue(end); due; due = nextDue(end)) {
                now = Math.max(now, due[1].due);
                fire(...due);
                await settle();
            }
            now = end;
            await settle();
        },
        async fastForward(ms) {
            now += ms;
            const due = [...timers].filter(([, t]) => t.due <= now).sort((a, b) => a[1].due - b[1].due);
            for (const [id, t] of due) {
                if (!timers.has(id)) continue;
                if (t.repeat) t.due = now;
                fire(id, t);
                await settle();
            }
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
    const clock = startTime === null ? '' : `(${installFakeClock})(${Number(startTime)});\n`;
    return `(${collectErrors})();\n(${countInput})();\n${clock}`;
}
