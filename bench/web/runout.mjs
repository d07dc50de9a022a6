// How late each engine ends a game that runs out, on real time: from the
// click on スタート to the tick that switches the timer off, against the 5 s
// that 500 ticks of 10 ms make at ふつう. Every engine of the browser suite,
// through the suite's own drivers; no fake clock here.
//   bench/web/runout.sh [--runs N] [engines...]
import { ENGINES, evaluate, launch } from '../../tests/web/support/engines.mjs';
import { siteFolder } from '../../tests/web/support/paths.mjs';
import { serveFolder } from '../../tests/web/support/static-server.mjs';
import { startDisplay } from '../../tests/web/support/display.mjs';
import { preloadScript } from '../../tests/web/support/fake-clock.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const RUNS = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const engines = args.filter((a, i) => ENGINES.includes(a) && args[i - 1] !== '--runs');
const NOMINAL_MS = 5000;

const median = (list) => {
    const s = [...list].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// In the page: the time of the click on スタート and of every timer switched off.
function watch() {
    window.__runout = { start: null, stops: [] };
    const clear = window.clearInterval;
    window.clearInterval = (id) => {
        window.__runout.stops.push(performance.now());
        clear(id);
    };
    const start = document.querySelector('section.window[data-name="Form11"] [data-name="Command2"]');
    start.addEventListener('click', () => (window.__runout.start = performance.now()), { capture: true });
}
const centre = (selector) =>
    `(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2]; })()`;

async function overshoot(tab, url) {
    await tab.open(url, preloadScript());
    for (let i = 0; i < 200 && !(await evaluate(tab, () => document.body.dataset.ready === '1')); ++i) await pause(50);
    await tab.click(...(await tab.run(centre('[data-name="Form1"] [data-name="Command1"]'))));
    await evaluate(tab, watch);
    await tab.click(...(await tab.run(centre('[data-name="Form11"] [data-name="Command2"]'))));
    await pause(NOMINAL_MS + 1500);
    const { start, stops } = await evaluate(tab, () => window.__runout);
    if (start === null || stops.length === 0) throw new Error('the game did not run out');
    return stops[0] - start - NOMINAL_MS;
}

const site = await serveFolder(siteFolder());
const display = (engines.length ? engines : ENGINES).includes('webkit') ? await startDisplay() : null;
if (display) Object.assign(process.env, { DISPLAY: display.display, XDG_RUNTIME_DIR: display.runtime });
const rows = [];
try {
    for (const engine of engines.length ? engines : ENGINES) {
        const host = await launch(engine);
        const samples = [];
        for (let run = 0; run < RUNS; ++run) {
            const tab = await host.newTab({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
            samples.push(await overshoot(tab, site.url));
            await tab.close();
        }
        await host.close();
        rows.push([engine, median(samples), Math.min(...samples), Math.max(...samples)]);
    }
} finally {
    await display?.stop();
    await site.close();
}
console.log(`Run-out overshoot past ${NOMINAL_MS} ms at ふつう, ${RUNS} runs each (ms)\n`);
console.log('| engine   | median | min  | max  |');
console.log('| -------- | ------ | ---- | ---- |');
for (const [engine, m, lo, hi] of rows)
    console.log(`| ${engine.padEnd(8)} | ${m.toFixed(1).padStart(6)} | ${lo.toFixed(0).padStart(4)} | ${hi.toFixed(0).padStart(4)} |`);
