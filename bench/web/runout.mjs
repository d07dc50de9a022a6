// How long each engine's game lasts on real time: from the click on スタート
// to the tick that switches the timer off, against the 30 s that 500 ticks of
// 60 ms make at ふつう and the 15 s of 250 at はやい. Every engine of the
// browser suite, through the suite's own drivers; no fake clock here. The
// engines play side by side, each its own games one after the other.
//   bench/web/runout.mjs [--runs N] [engines...]   (N games a speed, 1 by default)
import { ENGINES, evaluate, launch } from '../../tests/web/support/engines.mjs';
import { siteFolder } from '../../tests/web/support/paths.mjs';
import { serveFolder } from '../../tests/web/support/static-server.mjs';
import { startDisplay } from '../../tests/web/support/display.mjs';
import { preloadScript } from '../../tests/web/support/fake-clock.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const RUNS = runsAt >= 0 ? Number(args[runsAt + 1]) : 1;
const engines = args.filter((a, i) => ENGINES.includes(a) && args[i - 1] !== '--runs');
const SPEEDS = [
    ['ふつう', 'Option1', 30000],
    ['はやい', 'Option2', 15000],
];

const median = (list) => {
    const s = [...list].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// In the page: the time of the click on スタート and of the game's timer
// stopped. The page's timer wakes by short timeouts, each set for the next
// point of its period (none longer than the period); the drivers' own
// timeouts are longer, and are let be.
function watch() {
    window.__runout = { start: null, stops: [] };
    const set = window.setTimeout;
    const clear = window.clearTimeout;
    const timers = new Set();
    window.setTimeout = (handler, ms, ...rest) => {
        const id = set(handler, ms, ...rest);
        if (window.__runout.start !== null && ms <= 61) timers.add(id);
        return id;
    };
    window.clearTimeout = (id) => {
        if (timers.has(id)) window.__runout.stops.push(performance.now());
        clear(id);
    };
    const start = document.querySelector('section.window[data-name="Form11"] [data-name="Command2"]');
    start.addEventListener('click', () => (window.__runout.start = performance.now()), { capture: true });
}
const centre = (selector) =>
    `(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2]; })()`;

// The game's length in ms at a speed.
async function lasted(tab, url, option, nominal) {
    await tab.open(url, preloadScript());
    for (let i = 0; i < 200 && !(await evaluate(tab, () => document.body.dataset.ready === '1')); ++i) await pause(50);
    await tab.click(...(await tab.run(centre('[data-name="Form1"] [data-name="Command1"]'))));
    await evaluate(tab, watch);
    await tab.click(...(await tab.run(centre(`[data-name="Form11"] [data-name="${option}"]`))));
    await tab.click(...(await tab.run(centre('[data-name="Form11"] [data-name="Command2"]'))));
    await pause(nominal + 1500);
    const { start, stops } = await evaluate(tab, () => window.__runout);
    if (start === null || stops.length === 0) throw new Error('the game did not run out');
    return stops[0] - start;
}

async function playIn(engine, url) {
    const host = await launch(engine);
    const rows = [];
    try {
        for (const [speed, option, nominal] of SPEEDS) {
            const samples = [];
            for (let run = 0; run < RUNS; ++run) {
                const tab = await host.newTab({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
                samples.push(await lasted(tab, url, option, nominal));
                await tab.close();
            }
            rows.push([engine, speed, nominal, median(samples), Math.min(...samples), Math.max(...samples)]);
        }
    } finally {
        await host.close();
    }
    return rows;
}

const site = await serveFolder(siteFolder());
const display = (engines.length ? engines : ENGINES).includes('webkit') ? await startDisplay() : null;
if (display) Object.assign(process.env, { DISPLAY: display.display, XDG_RUNTIME_DIR: display.runtime });
let rows = [];
try {
    rows = (await Promise.all((engines.length ? engines : ENGINES).map((engine) => playIn(engine, site.url)))).flat();
} finally {
    await display?.stop();
    await site.close();
}
console.log(`A game's length on real time, ${RUNS} game(s) a speed in each engine, median (target ± 0.5 %)\n`);
console.log('| engine   | speed  | nominal  | lasted   | error    | verdict |');
console.log('| -------- | ------ | -------- | -------- | -------- | ------- |');
for (const [engine, speed, nominal, m] of rows) {
    const error = (m - nominal) / nominal;
    const cells = [engine.padEnd(8), speed.padEnd(4), `${(nominal / 1000).toFixed(3)} s`.padStart(8), `${(m / 1000).toFixed(3)} s`.padStart(8),
        `${(error * 100).toFixed(2).padStart(6)} %`, Math.abs(error) <= 0.005 ? 'met    ' : 'MISSED '];
    console.log(`| ${cells.join(' | ')} |`);
}
