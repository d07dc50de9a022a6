// Benchmarks of the browser page (build/site) in headless Chromium. Each
// figure is the median of several runs; a ratio is taken run by run against a
// floor measured in the same run, right next to it. See bench/README.md.
import { createRequire } from 'node:module';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromiumPath, repoRoot, siteFolder } from '../../tests/web/support/paths.mjs';
import { serveFolder } from '../../tests/web/support/static-server.mjs';
import { BARE_TICKS } from './floor.mjs';

const { chromium } = createRequire(`${repoRoot}/tests/web/package.json`)('@playwright/test');

const args = process.argv.slice(2);
const RUNS = Number(args[args.indexOf('--runs') + 1]) || 5;
const SAMPLES = args.includes('--samples');
const PAINT_ONLY = args.includes('--first-paint');
const SIZE_BUDGET = 30 * 1000; // bytes, gzip -9 of everything the page needs to start, keypad included
const TICK_WINDOW_MS = 4000;

const median = (list) => {
    const s = [...list].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const sample = (what, value) => SAMPLES && console.error(`sample ${what}: ${value}`);
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;

// --- transferred size -------------------------------------------------------
// What the page loads: the page and every script, wasm and style sheet it names.
function sizes(site) {
    const page = readFileSync(join(site, 'index.html'), 'utf8');
    const files = readdirSync(site)
        .filter((f) => f === 'index.html' || (/\.(js|wasm|css)$/.test(f) && (page.includes(`"${f}"`) || f === 'sw.js')))
        .sort();
    const rows = files.map((f) => {
        const body = readFileSync(join(site, f));
        return { file: f, raw: body.length, gzip: gzipSync(body, { level: 9 }).length };
    });
    const total = rows.reduce((sum, r) => sum + r.gzip, 0);
    return { rows, total };
}

// --- first paint ------------------------------------------------------------
// Resolves with the page's times (ms since navigation): its first contentful
// paint, and once the menu is on the desk and a frame has been painted with it,
// the task after the next frame.
const FIRST_PAINT = `
const contentful = new Promise((resolve) => {
    new PerformanceObserver((list) => {
        const entry = list.getEntriesByName('first-contentful-paint')[0];
        if (entry) resolve(entry.startTime);
    }).observe({ type: 'paint', buffered: true });
});
const ready = new Promise((resolve) => {
    const ready = () => document.body && document.body.dataset.ready === '1';
    const painted = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0));
    const begin = () => {
        if (ready()) return painted();
        const watch = new MutationObserver(() => {
            if (!ready()) return;
            watch.disconnect();
            painted();
        });
        watch.observe(document.body, { attributes: true, attributeFilter: ['data-ready'] });
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', begin);
    else begin();
});
window.__menuPainted = Promise.all([contentful, ready]).then(([fcp, menu]) => ({ fcp, menu }));`;

async function firstPaint(browser, url) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await context.addInitScript(FIRST_PAINT);
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'commit' });
    const times = await page.evaluate(() => window.__menuPainted);
    await context.close();
    return times;
}

// The menu's own DOM as the page built it, with no script: the same elements
// and inline positions, with the page's style sheet linked as a file
// (style.css), in a copy of the site so relative paths hold. With no policy:
// the page's refuses style attributes, which only its script may set.
async function makeStaticMenu(browser, url, site) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.locator('body[data-ready="1"]').waitFor({ state: 'attached' });
    const { html, css } = await page.evaluate(() => {
        const copy = document.documentElement.cloneNode(true);
        const sheet = copy.querySelector('style');
        const css = sheet ? sheet.textContent : null;
        copy.querySelectorAll('script, style, link[rel="stylesheet"], link[rel="preload"], meta[http-equiv]').forEach((e) => e.remove());
        const link = document.createElement('link');
        link.rel = 'stylesheet';
        link.href = 'style.css';
        copy.querySelector('head').append(link);
        return { html: `<!doctype html>\n${copy.outerHTML}`, css };
    });
    await context.close();
    const folder = mkdtempSync(join(tmpdir(), 'pikora-static-menu-'));
    cpSync(site, folder, { recursive: true });
    if (css !== null) writeFileSync(join(folder, 'style.css'), css);
    writeFileSync(join(folder, 'menu-static.html'), html);
    return folder;
}

// --- CPU per tick -----------------------------------------------------------
async function metrics(cdp) {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

// CPU of the page's main thread (seconds) and ticks over TICK_WINDOW_MS of real time.
async function cpuOverWindow(page, countTicks) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    const before = await metrics(cdp);
    const ticksBefore = await countTicks();
    await new Promise((r) => setTimeout(r, TICK_WINDOW_MS));
    const after = await metrics(cdp);
    const ticks = (await countTicks()) - ticksBefore;
    return {
        task: (after.TaskDuration - before.TaskDuration) / ticks,
        script: (after.ScriptDuration - before.ScriptDuration) / ticks,
        layout: (after.RecalcStyleDuration - before.RecalcStyleDuration + after.LayoutDuration - before.LayoutDuration) / ticks,
        ticks,
    };
}

// The screens the page is measured on: a computer's window, and a tablet
// (the keypad out beside the desk, which is drawn 1.58 times the design).
const COMPUTER = { viewport: { width: 1280, height: 720 } };
const TABLET = { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true };

async function pageTickCost(browser, url, screenOptions = COMPUTER) {
    const context = await browser.newContext(screenOptions);
    const page = await context.newPage();
    await page.goto(url);
    await page.locator('body[data-ready="1"]').waitFor({ state: 'attached' });
    await page.locator('#desk section.window[data-name="Form1"] [data-name="Command1"]').click();
    const screen = page.locator('#desk section.window[data-name="Form11"]');
    await screen.locator('[data-name="Command2"]').click();
    // Ticks so far, read off the bar: 10 twips (2/3 of a design pixel) of bar per tick at the normal speed.
    const countTicks = () =>
        screen.locator('canvas.surface').evaluate((canvas) => {
            const ratio = canvas.width / canvas.offsetWidth;
            const row = canvas.getContext('2d').getImageData(0, Math.round(27 * ratio), canvas.width, 1).data;
            let last = -1;
            for (let x = 0; x < canvas.width; ++x) if (row[4 * x + 2] >= 200 && row[4 * x] <= 60) last = x;
            return last < 0 ? 0 : (Math.round((last + 1) / ratio) * 15 - 500) / 10;
        });
    // Once before the window: the driver's first look into the page's own
    // world compiles the driver's script there (some 25 ms), not the page's cost.
    await countTicks();
    await new Promise((r) => setTimeout(r, 300));
    const cost = await cpuOverWindow(page, countTicks);
    await context.close();
    return cost;
}

// --- a game on a slow tablet -------------------------------------------------
// Records when the page's timer starts and stops, how often it wakes, and
// every fill in the bar's blue: the bar is drawn once a tick. The timer wakes
// by short timeouts, each set for the next point of its 60 ms period; the
// drivers' own timeouts are longer, and are let be.
const GAME_CLOCK = `
window.__game = { start: null, end: null, wakes: 0, ticks: 0 };
const realSetTimeout = window.setTimeout.bind(window);
const realClearTimeout = window.clearTimeout.bind(window);
const gameTimers = new Set();
window.setTimeout = (handler, ms, ...rest) => {
    if (!(ms <= 61) || __game.end !== null) return realSetTimeout(handler, ms, ...rest);
    if (__game.start === null) __game.start = performance.now();
    const id = realSetTimeout(() => { ++__game.wakes; handler(); }, ms, ...rest);
    gameTimers.add(id);
    return id;
};
window.clearTimeout = (id) => {
    if (gameTimers.has(id) && __game.end === null) __game.end = performance.now();
    realClearTimeout(id);
};
const fillRect = CanvasRenderingContext2D.prototype.fillRect;
CanvasRenderingContext2D.prototype.fillRect = function (...args) {
    if (this.fillStyle === '#0000ff') ++__game.ticks;
    return fillRect.apply(this, args);
};`;

// Wall time from スタート until the clock stops itself, with the CPU slowed `rate` times.
async function runOut(browser, url, speed, rate) {
    const context = await browser.newContext(TABLET);
    await context.addInitScript(GAME_CLOCK);
    const page = await context.newPage();
    await page.goto(url);
    await page.locator('body[data-ready="1"]').waitFor({ state: 'attached' });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.locator('#desk section.window[data-name="Form1"] [data-name="Command1"]').tap();
    const screen = page.locator('#desk section.window[data-name="Form11"]');
    await screen.locator(`[data-name="${speed === 'はやい' ? 'Option2' : 'Option1'}"]`).tap();
    await screen.locator('[data-name="Command2"]').tap();
    await page.waitForFunction(() => window.__game.end !== null, null, { timeout: 60_000, polling: 100 });
    // A growing bar is drawn by the compositor: its boxes count as drawn, and
    // the box painted again when it settles does not.
    const game = await page.evaluate(() => ({
        ...window.__game,
        ticks: window.__game.ticks + (window.Drawing ? Drawing.grows - Drawing.settles : 0),
    }));
    await context.close();
    return { seconds: (game.end - game.start) / 1000, ticks: game.ticks, wakes: game.wakes };
}

async function bareTickCost(browser) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.setContent(BARE_TICKS);
    await new Promise((r) => setTimeout(r, 300));
    const cost = await cpuOverWindow(page, () => page.evaluate(() => window.ticks));
    await context.close();
    return cost;
}

// --- the run ----------------------------------------------------------------
const site = siteFolder();
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
const browserVersion = browser.version();
const server = await serveFolder(site);
let staticFolder;
let staticServer;
const table = [];
let met = 0;
let targets = 0;
const row = (figure, value, target, ok) => {
    if (ok !== null) {
        ++targets;
        if (ok) ++met;
    }
    table.push([figure, value, target, ok === null ? 'info' : ok ? 'met' : 'MISSED']);
};

try {
    const size = sizes(site);
    for (const r of size.rows) row(`gzip -9 ${r.file}`, `${kB(r.gzip)} (raw ${kB(r.raw)})`, '-', null);
    row('transferred size, HTML + CSS + JS + wasm, gzip -9', kB(size.total), `<= ${kB(SIZE_BUDGET)}`, size.total <= SIZE_BUDGET);

    staticFolder = await makeStaticMenu(browser, server.url, site);
    staticServer = await serveFolder(staticFolder);
    const paint = { page: [], bare: [], ratio: [], fcp: [], bareFcp: [], fcpRatio: [] };
    for (let run = 0; run <= RUNS; ++run) {
        const p = await firstPaint(browser, server.url);
        const s = await firstPaint(browser, `${staticServer.url}menu-static.html`);
        sample('first paint (contentful, menu) page/static ms', `${p.fcp.toFixed(1)} ${p.menu.toFixed(1)} / ${s.fcp.toFixed(1)} ${s.menu.toFixed(1)}`);
        if (run === 0) continue; // warms the caches
        paint.page.push(p.menu);
        paint.bare.push(s.menu);
        paint.ratio.push(p.menu / s.menu);
        paint.fcp.push(p.fcp);
        paint.bareFcp.push(s.fcp);
        paint.fcpRatio.push(p.fcp / s.fcp);
    }
    const fcpRatio = median(paint.fcpRatio);
    row(
        'navigation to the first contentful paint',
        `${fcpRatio.toFixed(2)}x static (${median(paint.fcp).toFixed(1)} ms vs ${median(paint.bareFcp).toFixed(1)} ms)`,
        '<= 1.0x',
        fcpRatio <= 1,
    );
    const paintRatio = median(paint.ratio);
    row(
        "navigation to the menu's first paint, ready and a frame",
        `${paintRatio.toFixed(2)}x static (${median(paint.page).toFixed(1)} ms vs ${median(paint.bare).toFixed(1)} ms)`,
        '<= 1.2x',
        paintRatio <= 1.2,
    );

    // The rest, unless only the size and first paint were asked for.
    if (!PAINT_ONLY) {
        const tick = { task: [], bare: [], ratio: [], script: [], layout: [], bareScript: [], share: [] };
        for (let run = 0; run < RUNS; ++run) {
            const p = await pageTickCost(browser, server.url);
            const b = await bareTickCost(browser);
            sample('CPU per tick page/bare us (ticks)', `${(p.task * 1e6).toFixed(1)} (${p.ticks}) ${(b.task * 1e6).toFixed(1)} (${b.ticks})`);
            tick.task.push(p.task);
            tick.bare.push(b.task);
            tick.script.push(p.script);
            tick.layout.push(p.layout);
            tick.bareScript.push(b.script);
            tick.ratio.push(p.task / b.task);
            tick.share.push((p.task * p.ticks) / (TICK_WINDOW_MS / 1000));
        }
        const tickRatio = median(tick.ratio);
        row(
            'main-thread CPU per tick, 1 running screen',
            `${(median(tick.task) * 1e6).toFixed(1)} us, ${tickRatio.toFixed(2)}x floor (${(median(tick.bare) * 1e6).toFixed(1)} us)`,
            '<= floor',
            tickRatio <= 1,
        );
        row('  of which script', `${(median(tick.script) * 1e6).toFixed(1)} us (floor ${(median(tick.bareScript) * 1e6).toFixed(1)} us)`, '-', null);
        row('  of which style and layout', `${(median(tick.layout) * 1e6).toFixed(1)} us`, '-', null);
        row('main-thread CPU share, 1 running screen', `${(median(tick.share) * 100).toFixed(2)} %`, '-', null);

        // The same on a tablet with the keypad out, next to the same floor.
        const tablet = { task: [], bare: [], ratio: [] };
        for (let run = 0; run < RUNS; ++run) {
            const p = await pageTickCost(browser, server.url, TABLET);
            const b = await bareTickCost(browser);
            sample('tablet CPU per tick page/bare us (ticks)', `${(p.task * 1e6).toFixed(1)} (${p.ticks}) ${(b.task * 1e6).toFixed(1)} (${b.ticks})`);
            tablet.task.push(p.task);
            tablet.bare.push(b.task);
            tablet.ratio.push(p.task / b.task);
        }
        const tabletRatio = median(tablet.ratio);
        row(
            'main-thread CPU per tick, 1024 x 768 touch, keypad out',
            `${(median(tablet.task) * 1e6).toFixed(1)} us, ${tabletRatio.toFixed(2)}x floor (${(median(tablet.bare) * 1e6).toFixed(1)} us)`,
            '<= floor',
            tabletRatio <= 1,
        );

        // A whole game on that tablet with the CPU slowed six times: it must still
        // take its nominal time (500 or 250 ticks of 60 ms), every tick drawn. A
        // game lasts 30 s, so the two speeds play side by side, once each.
        const games = await Promise.all(
            [
                ['ふつう', 30, 500],
                ['はやい', 15, 250],
            ].map(async ([speed, nominal, ticks]) => [speed, nominal, ticks, [await runOut(browser, server.url, speed, 6)]]),
        );
        for (const [speed, nominal, ticks, runs] of games) {
            for (const r of runs) sample(`run-out at ${speed}, CPU / 6: s, ticks, wakes`, `${r.seconds.toFixed(3)} ${r.ticks} ${r.wakes}`);
            const seconds = median(runs.map((r) => r.seconds));
            const fewest = Math.min(...runs.map((r) => r.ticks));
            row(
                `run-out at ${speed}, CPU slowed 6x, tablet`,
                `${seconds.toFixed(3)} s, ${fewest} of ${ticks} ticks drawn, ${median(runs.map((r) => r.wakes))} wakes`,
                `${nominal.toFixed(3)} s +- 0.5 %, all ticks`,
                Math.abs(seconds - nominal) <= 0.005 * nominal && fewest === ticks,
            );
        }
    }
} finally {
    await server.close();
    if (staticServer) await staticServer.close();
    if (staticFolder) rmSync(staticFolder, { recursive: true, force: true });
    await browser.close();
}

const header = ['figure', 'value', 'target', 'verdict'];
const widths = header.map((h, i) => Math.max(h.length, ...table.map((r) => r[i].length)));
const line = (cells) => `| ${cells.map((c, i) => c.padEnd(widths[i])).join(' | ')} |`;
console.log(`Medians of ${RUNS} runs; ratios against the floor of the same run. Chromium ${browserVersion}.\n`);
console.log(line(header));
console.log(`| ${widths.map((w) => '-'.repeat(w)).join(' | ')} |`);
for (const r of table) console.log(line(r));
console.log(`\n${met} of ${targets} targets met.`);
