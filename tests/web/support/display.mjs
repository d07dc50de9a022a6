// A virtual X server of the run's own for the engine that needs a display
// (WebKitGTK's MiniBrowser): -displayfd picks a free display, and the server is
// stopped by its own pid.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function startDisplay() {
    const runtime = mkdtempSync(join(tmpdir(), 'pikora-web-'));
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp', '-noreset'], {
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
