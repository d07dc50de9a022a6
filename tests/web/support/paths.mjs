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
