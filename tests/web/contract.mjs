// Runs the contract suite's page (build/wasm/contract) in headless Chromium:
// the whole suite once, then each misuse on a page of its own, which must
// stop with a message naming what was asked for. Time stands still: the
// suite runs inside main() on its own clock, so no timer of the page fires.
import { chromium } from 'playwright-core';
import { resolve } from 'node:path';
import { chromiumPath } from './support/paths.mjs';
import { serveFolder } from './support/static-server.mjs';

const folder = resolve(process.argv[2] ?? 'build/wasm/contract');
const server = await serveFolder(folder);
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
let failures = 0;

// Loads the page with `query` and collects what it says until it is done or stopped.
async function run(query) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    const lines = []; // what the program printed: stdout as logs, stderr as warnings
    const errors = [];
    let stopped;
    const aborted = new Promise((resolve) => (stopped = resolve));
    page.on('console', (m) => {
        if (m.text().startsWith('Canvas2D:')) return; // the browser's advice on readbacks
        if (m.type() === 'error' && m.text().startsWith('Failed to load resource')) return; // told below
        (m.type() === 'error' ? errors : lines).push(m.text());
    });
    // The browser's own guess at an icon is no request of the page's.
    page.on('response', (r) => {
        if (r.status() >= 400 && new URL(r.url()).pathname !== '/favicon.ico') errors.push(`${r.status()}: ${r.url()}`);
    });
    page.on('pageerror', (e) => {
        errors.push(`uncaught: ${e.message}`);
        stopped();
    });
    await page.goto(server.url + query);
    // Done, or stopped by an abort: either way nothing more comes.
    await Promise.race([page.waitForFunction(() => document.body.dataset.contract, null, { timeout: 20_000 }), aborted]);
    const result = await page.evaluate(() => document.body.dataset.contract ?? '');
    await page.close();
    return { lines, errors, result };
}

try {
    const suite = await run('');
    for (const line of suite.lines) console.log(line);
    for (const error of suite.errors) console.log(`page error: ${error}`);
    if (suite.result !== 'passed' || suite.errors.length) failures++;

    const list = await run('?misuses');
    const misuses = list.lines.map((line) => line.split(' ')).filter(([, fate]) => fate === 'ends' || fate === 'lives');
    // Each on a page of its own, one after another: a CI machine may have two cores.
    for (const [name, fate] of misuses) {
        const misuse = await run(`?misuse=${encodeURIComponent(name)}`);
        const expect = misuse.lines.find((l) => l.startsWith('expect: '))?.slice('expect: '.length);
        const said = misuse.lines.find((l) => expect && l.startsWith('pikora: ') && l.includes(expect));
        const stopped = misuse.errors.some((e) => e.startsWith('uncaught: Aborted'));
        if (fate === 'lives') {
            const lived = misuse.result === 'passed' && misuse.lines.includes(`survived: ${name}`);
            console.log(`${lived ? 'passed' : 'FAIL'} ${name} (lives)`);
            if (!lived) failures++;
        } else if (!stopped || misuse.result !== '' || misuse.lines.includes(`survived: ${name}`)) {
            console.log(`FAIL ${name}: the program went on`);
            failures++;
        } else if (!said) {
            console.log(`FAIL ${name}: no message says ${expect}: ${misuse.errors.join(' | ')}`);
            failures++;
        } else {
            console.log(`passed ${name}: ${said}`);
        }
    }
} finally {
    await browser.close();
    await server.close();
}
console.log(failures ? `contract_web: FAILED (${failures})` : 'contract_web: PASSED');
process.exit(failures ? 1 : 0);
