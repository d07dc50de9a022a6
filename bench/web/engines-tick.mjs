// CPU per tick of a running game in every engine of the browser suite, each
// through its own drivers, against the bare canvas page of bench.mjs measured
// right after it in the same engine. Not every engine has a protocol that
// reports its page's thread time, so this reads it from outside: the run time
// the kernel counts for the main thread of the engine's content processes
// (/proc/<pid>/task/<pid>/schedstat, in nanoseconds), every such process that
// this runner started, over a window of real time; ticks counted off the bar
// (the page) or by the page's own counter (the floor) just outside the window.
//   bench/web/engines-tick.mjs [--runs N] [engines...]   (N runs an engine, 5 by default)
import { readFileSync, readdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ENGINES, evaluate, launch } from '../../tests/web/support/engines.mjs';
import { siteFolder } from '../../tests/web/support/paths.mjs';
import { serveFolder } from '../../tests/web/support/static-server.mjs';
import { startDisplay } from '../../tests/web/support/display.mjs';
import { preloadScript } from '../../tests/web/support/fake-clock.mjs';
import { BARE_TICKS } from './floor.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const RUNS = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const engines = args.filter((a, i) => ENGINES.includes(a) && args[i - 1] !== '--runs');
const WINDOW_MS = 4000;

const median = (list) => {
    const s = [...list].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The processes that run pages, by their command line: Chromium's renderers,
// Firefox's content processes, WebKit's web processes.
const CONTENT = {
    chromium: (cmdline) => cmdline.includes('--type=renderer'),
    firefox: (cmdline) => cmdline.includes('-isForBrowser'),
    webkit: (cmdline) => /WebKitWebProcess/.test(cmdline.split('\0')[0]),
};

function processes() {
    const all = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
            const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
            all.set(Number(name), { parent, cmdline: readFileSync(`/proc/${name}/cmdline`, 'utf8') });
        } catch {
            // gone meanwhile
        }
    }
    return all;
}

// Nanoseconds the main threads of the engine's content processes have run,
// of every such process under this runner.
function contentCpu(engine) {
    const all = processes();
    const ours = (pid) => {
        for (let p = pid; p > 1; p = all.get(p)?.parent ?? 1) if (p === process.pid) return true;
        return false;
    };
    let ns = 0;
    let count = 0;
    for (const [pid, { cmdline }] of all) {
        if (!CONTENT[engine](cmdline) || !ours(pid)) continue;
        try {
            ns += Number(readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]);
            ++count;
        } catch {
            // gone meanwhile
        }
    }
    if (count === 0) throw new Error(`no content process of ${engine} found`);
    return ns;
}

// Ticks so far, read off the bar as bench.mjs does.
function barTicks() {
    const canvas = document.querySelector('#desk section.window[data-name="Form11"] canvas.surface');
    const ratio = canvas.width / canvas.offsetWidth;
    const row = canvas.getContext('2d').getImageData(0, Math.round(27 * ratio), canvas.width, 1).data;
    let last = -1;
    for (let x = 0; x < canvas.width; ++x) if (row[4 * x + 2] >= 200 && row[4 * x] <= 60) last = x;
    return last < 0 ? 0 : (Math.round((last + 1) / ratio) * 15 - 500) / 10;
}

async function cpuPerTick(engine, tab, countTicks) {
    await countTicks(); // the driver's first look into the page, outside the window
    await pause(300);
    const ticksBefore = await countTicks();
    const before = contentCpu(engine);
    await pause(WINDOW_MS);
    const after = contentCpu(engine);
    const ticks = (await countTicks()) - ticksBefore;
    return { us: (after - before) / 1000 / ticks, ticks };
}

const centre = (selector) =>
    `(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2]; })()`;

async function pageCost(engine, host, url) {
    const tab = await host.newTab({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    try {
        await tab.open(url, preloadScript());
        for (let i = 0; i < 200 && !(await evaluate(tab, () => document.body.dataset.ready === '1')); ++i) await pause(50);
        await tab.click(...(await tab.run(centre('[data-name="Form1"] [data-name="Command1"]'))));
        await tab.click(...(await tab.run(centre('[data-name="Form11"] [data-name="Command2"]'))));
        const cost = await cpuPerTick(engine, tab, () => evaluate(tab, barTicks));
        cost.focus = await evaluate(tab, () => document.activeElement?.dataset.name ?? document.activeElement?.tagName);
        return cost;
    } finally {
        await tab.close();
    }
}

async function floorCost(engine, host, url) {
    const tab = await host.newTab({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    try {
        await tab.open(url, preloadScript());
        return await cpuPerTick(engine, tab, () => evaluate(tab, () => window.ticks));
    } finally {
        await tab.close();
    }
}

async function measure(engine, siteUrl, floorUrl) {
    const host = await launch(engine);
    const rows = { page: [], floor: [], ratio: [], focus: new Set() };
    try {
        for (let run = 0; run < RUNS; ++run) {
            const p = await pageCost(engine, host, siteUrl);
            const f = await floorCost(engine, host, floorUrl);
            console.error(`sample ${engine} CPU per tick page/floor us (ticks): ${p.us.toFixed(1)} (${p.ticks}) ${f.us.toFixed(1)} (${f.ticks})`);
            rows.page.push(p.us);
            rows.floor.push(f.us);
            rows.ratio.push(p.us / f.us);
            rows.focus.add(p.focus);
        }
    } finally {
        await host.close();
    }
    return [engine, rows];
}

const floorFolder = mkdtempSync(join(tmpdir(), 'pikora-floor-'));
writeFileSync(join(floorFolder, 'index.html'), BARE_TICKS);
const site = await serveFolder(siteFolder());
const floor = await serveFolder(floorFolder);
const chosen = engines.length ? engines : ENGINES;
const display = chosen.includes('webkit') ? await startDisplay() : null;
if (display) Object.assign(process.env, { DISPLAY: display.display, XDG_RUNTIME_DIR: display.runtime });
const results = [];
try {
    // One engine at a time: the window counts every content process of the engine.
    for (const engine of chosen) results.push(await measure(engine, site.url, floor.url));
} finally {
    await display?.stop();
    await site.close();
    await floor.close();
    rmSync(floorFolder, { recursive: true, force: true });
}
console.log(`\nMain-thread CPU per tick of the content processes (kernel's count), median of ${RUNS} runs, computer (1280 x 720)\n`);
console.log('| engine   | page      | floor     | ratio  | focus  |');
console.log('| -------- | --------- | --------- | ------ | ------ |');
for (const [engine, r] of results) {
    const cells = [engine.padEnd(8), `${median(r.page).toFixed(1)} us`.padStart(9), `${median(r.floor).toFixed(1)} us`.padStart(9),
        `${median(r.ratio).toFixed(2)}x`.padStart(6), [...r.focus].join(',').padEnd(6)];
    console.log(`| ${cells.join(' | ')} |`);
}
