// A virtual X server of the run's own for the engine that needs a display
// (WebKitGTK's MiniBrowser): -displayfd picks a free display, and the server is
// stopped by its own pid.
//
// The server's pointer starts in the middle of its screen, over every browser
// window. WebKitGTK makes a mouse move at the pointer of each enter or leave
// that another window's coming or going brings, so a drag in one case jumped
// to the middle of the screen when a case beside it opened or closed its
// browser. The pointer waits in the far corner, where no window reaches; the
// drivers' own mouse never moves it.
import { execFile, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const SCREEN = { width: 1600, height: 1200 };

function movePointer(display, x, y) {
    return new Promise((resolve, reject) => {
        const env = { ...process.env, DISPLAY: display };
        execFile('xdotool', ['mousemove', String(x), String(y)], { env }, (error, _out, stderr) => {
            if (error) reject(new Error(`xdotool (scripts/install-deps.sh installs it): ${stderr || error.message}`));
            else resolve();
        });
    });
}

export async function startDisplay() {
    const runtime = mkdtempSync(join(tmpdir(), 'pikora-web-'));
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp', '-noreset'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let log = '';
    server.stderr.on('data', (d) => (log += d));
    const display = await new Promise((resolve, reject) => {
        let got = '';
        server.stdio[3].on('data', (d) => {
            got += d;
            if (got.includes('\n')) resolve(`:${got.trim()}`);
        });
        server.once('error', (e) => reject(new Error(`Xvfb: ${e.message}; scripts/install-deps.sh installs it`)));
        server.once('exit', (code) => reject(new Error(`Xvfb stopped (${code}): ${log}`)));
    });
    await movePointer(display, SCREEN.width - 1, SCREEN.height - 1);
    return {
        display,
        runtime,
        async stop() {
            if (server.exitCode === null) {
                const gone = new Promise((resolve) => server.once('exit', resolve));
                server.kill();
                await gone;
            }
            rmSync(runtime, { recursive: true, force: true });
        },
    };
}
