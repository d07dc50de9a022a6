// A site served as a plain static server serves it: each file with a
// Last-Modified and no Cache-Control (so a browser may keep it for days by
// its own reckoning), If-Modified-Since answered with 304, and the folder
// swapped for another when a test deploys a new build. A test can hold the
// response of a path until it lets it go, and stop the server to be offline.
// Every answer is logged for the test to read.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { listenOnNewPort } from './paths.mjs';
import { TYPES } from './static-server.mjs';

// `preload`, when given, goes first into every page it serves, kept copies
// included: what a driver with no preload of its own needs (WebKit's) when a
// worker, not the server, answers the page's later loads.
// A request of this path is answered with nothing, once a test lets it go:
// where a page's script can wait on the test.
export const PARKED = '/__parked';

export async function deployServer(folder, { preload = null } = {}) {
    let site = { root: normalize(folder + sep), modified: new Date(Date.now() - 30 * 24 * 3600 * 1000) };
    const holds = new Map(); // path -> { arrive, gate, open }
    const log = [];
    const server = createServer(async (request, response) => {
        const address = new URL(request.url, 'http://x');
        const path = decodeURIComponent(address.pathname);
        const { root, modified } = site;
        const hold = holds.get(path);
        if (hold) {
            hold.arrive();
            await hold.gate;
        }
        if (path === PARKED) {
            response.writeHead(204);
            return response.end();
        }
        try {
            let file = normalize(join(root, path));
            if (!file.startsWith(root)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
            if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
            let body = await readFile(file);
            const lastModified = new Date(Math.floor(modified.getTime() / 1000) * 1000);
            const since = Date.parse(request.headers['if-modified-since'] ?? '');
            if (since >= lastModified.getTime()) {
                log.push(`${path} 304`);
                response.writeHead(304, { 'Last-Modified': lastModified.toUTCString() });
                return response.end();
            }
            if (preload !== null && extname(file) === '.html')
                body = Buffer.from(String(body).replace('<head>', `<head>\n<script>${preload}</script>`));
            log.push(`${path} 200`);
            response.writeHead(200, {
                'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
                'Content-Length': body.length,
                'Last-Modified': lastModified.toUTCString(),
            });
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch {
            log.push(`${path} 404`);
            response.writeHead(404);
            response.end();
        }
    });
    const port = await listenOnNewPort(server);
    return {
        url: `http://127.0.0.1:${port}/`,
        log,
        // The new build in place of the old, as a copy that removes what the
        // old one had; its files were modified now.
        deploy(newFolder) {
            site = { root: normalize(newFolder + sep), modified: new Date() };
        },
        // Requests of `path` wait for release(); `reached` resolves when the first has come.
        hold(path) {
            let arrive, open;
            const reached = new Promise((resolve) => (arrive = resolve));
            const gate = new Promise((resolve) => (open = resolve));
            holds.set(path, { arrive, gate, open });
            return {
                reached,
                release() {
                    holds.delete(path);
                    open();
                },
            };
        },
        close: () =>
            new Promise((resolve) => {
                for (const hold of holds.values()) hold.open();
                server.closeAllConnections();
                server.close(() => resolve());
            }),
    };
}
