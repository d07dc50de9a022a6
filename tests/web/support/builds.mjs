// Builds of the site for the update cases: the site as built, and later
// builds made from it as the build would make them. A later build's wasm
// carries one more custom section, which every engine ignores, so its name,
// its script's name and the worker's cache all change as with new code.
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Every later build is a copy of the whole site: gone when the test process ends.
const made = [];
process.on('exit', () => {
    for (const folder of made) rmSync(folder, { recursive: true, force: true });
});

const hash = (data, length) => createHash('sha256').update(data).digest('hex').slice(0, length);

function leb128(n) {
    const bytes = [];
    do {
        let byte = n & 0x7f;
        n >>>= 7;
        if (n) byte |= 0x80;
        bytes.push(byte);
    } while (n);
    return Buffer.from(bytes);
}

function customSection(name, payload) {
    const content = Buffer.concat([leb128(Buffer.byteLength(name)), Buffer.from(name), Buffer.from(payload)]);
    return Buffer.concat([Buffer.from([0]), leb128(content.length), content]);
}

// What a build's page names: { folder, script, wasm, cache }.
function describe(folder) {
    const files = readdirSync(folder);
    const named = (ending) => files.find((f) => new RegExp(`^pikora\\.[0-9a-f]+\\.${ending}$`).test(f));
    const cache = /'(pikora-[0-9a-f]+) '/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))?.[1];
    const build = { folder, script: named('js'), wasm: named('wasm'), cache };
    for (const [what, value] of Object.entries(build)) if (!value) throw new Error(`no ${what} in the site ${folder}`);
    return build;
}

// The site in `site` as built (tag null), or a later build of it named by `tag`.
export function makeBuild(site, tag = null) {
    const before = describe(site);
    if (tag === null) return before;
    const folder = mkdtempSync(join(tmpdir(), `pikora-build-${tag}-`));
    made.push(folder);
    cpSync(site, folder, { recursive: true });
    const wasm = Buffer.concat([readFileSync(join(site, before.wasm)), customSection('pikora-build', tag)]);
    const wasmName = `pikora.${hash(wasm, 12)}.wasm`;
    const script = readFileSync(join(site, before.script), 'utf8').replaceAll(before.wasm, wasmName);
    const scriptName = `pikora.${hash(script, 12)}.js`;
    rmSync(join(folder, before.wasm));
    rmSync(join(folder, before.script));
    writeFileSync(join(folder, wasmName), wasm);
    writeFileSync(join(folder, scriptName), script);
    const rename = (text) =>
        text.replaceAll(before.wasm, wasmName).replaceAll(before.script, scriptName).replaceAll(before.cache, `pikora-${hash(tag + before.cache, 16)}`);
    for (const file of ['index.html', 'sw.js']) writeFileSync(join(folder, file), rename(readFileSync(join(folder, file), 'utf8')));
    return describe(folder);
}
