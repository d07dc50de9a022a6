import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

export function siteFolder() {
    return resolve(process.env.PIKORA_SITE ?? `${repoRoot}/build/site`);
}

// Debian's Chromium; Playwright never downloads a browser of its own here.
export function chromiumPath() {
    if (process.env.PIKORA_CHROMIUM) return process.env.PIKORA_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch {
            // not on PATH: try the next name
        }
    }
    if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
    throw new Error('no Chromium found: install Debian\'s "chromium" (scripts/install-deps.sh) or set PIKORA_CHROMIUM');
}

// A port of 127.0.0.1 free at the time of asking.
export async function freePort() {
    const { createServer } = await import('node:net');
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// The ports this process has served on. A browser that is kept from case to
// case keeps what a page of an origin left (its worker, its caches), and a
// port is part of the origin: a test's server never takes one again.
const servedPorts = new Set();

// Starts `server` listening on 127.0.0.1, on a port this process has not
// served on before; resolves to the port.
export async function listenOnNewPort(server) {
    for (;;) {
        await new Promise((resolve, reject) => {
            server.once('error', reject);
            server.listen(0, '127.0.0.1', () => {
                server.off('error', reject);
                resolve();
            });
        });
        const { port } = server.address();
        if (!servedPorts.has(port)) {
            servedPorts.add(port);
            return port;
        }
        await new Promise((resolve) => server.close(resolve));
    }
}

// Polls `condition` until it holds; a driver's process coming up is real time, not the page's.
export async function waitFor(condition, timeout, failure, every = 50) {
    const end = Date.now() + timeout;
    while (!(await condition())) {
        if (Date.now() > end) throw new Error(failure());
        await new Promise((resolve) => setTimeout(resolve, every));
    }
}
