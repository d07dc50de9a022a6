// Serves one folder read-only on a free port of 127.0.0.1, with the types a
// browser insists on (wasm streaming compilation needs application/wasm).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { preloadScript } from './fake-clock.mjs';
import { listenOnNewPort } from './paths.mjs';

export const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
};

// `types` replaces some of them, as a server that knows no better may.
export async function serveFolder(root, { types = {} } = {}) {
    const base = normalize(root + sep);
    // Whatever the page asked for and did not get, for the run to fail on; a
    // browser's own guess at an icon is no request of the page's.
    const failures = [];
    const server = createServer(async (request, response) => {
        try {
            const address = new URL(request.url, 'http://x');
            const path = decodeURIComponent(address.pathname);
            let file = normalize(join(base, path));
            if (!file.startsWith(base)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
            if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
            let body = await readFile(file);
            // For a driver with no preload of its own: the tests' script, and the
            // clock when asked for, as the page's first script.
            const preload = address.searchParams.get('preload');
            if (preload !== null && extname(file) === '.html') {
                const script = preloadScript(preload === 'real-time' ? null : Number(preload));
                // A function, so that no "$" in the script reads as a replacement pattern.
                body = Buffer.from(String(body).replace('<head>', () => `<head>\n<script>${script}</script>`));
            }
            response.writeHead(200, {
                'Content-Type': { ...TYPES, ...types }[extname(file)] ?? 'application/octet-stream',
                'Content-Length': body.length,
                'Cache-Control': 'no-store',
            });
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch (error) {
            if (!request.url.startsWith('/favicon.ico')) failures.push(`${request.method} ${request.url}: ${error.code}`);
            response.writeHead(error.code === 'ENOENT' || error.code === 'ENOTDIR' ? 404 : 500);
            response.end();
        }
    });
    const port = await listenOnNewPort(server);
    return {
        url: `http://127.0.0.1:${port}/`,
        failures,
        close: () =>
            new Promise((resolve) => {
                server.closeAllConnections();
                server.close(() => resolve());
            }),
    };
}
