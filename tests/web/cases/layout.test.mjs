// Where things sit and what they say: the design's twips as CSS pixels, the
// captions and title bars as a child reads them.
import { MENU_BACKGROUND, SCREEN_BACKGROUND, SCREEN_NAMES, TWIPS_PER_PX, expect, fullWidth, test } from './pikora.mjs';

// [name, left, top, width, height] in twips of the client area.
const MENU_CONTROLS = [
    ['Label1', 120, 240, 4695, 375],
    ...Array.from({ length: 9 }, (_, i) => [`Command${i + 1}`, 840, 840 + 600 * i, 3135, 405]),
    ['Command10', 3360, 6240, 1335, 495],
];
const SCREEN_CONTROLS = [
    ...Array.from({ length: 9 }, (_, i) => [`Text${i + 1}`, 2400, 1150 + 500 * i, 400, 420]),
    ['Label1', 240, 1200, 900, 250],
    ['Label18', 1450, 5200, 300, 250],
    ['Label27', 1900, 5200, 300, 255],
    ['Frame1', 4000, 1200, 1600, 1215],
    ['Option1', 4240, 1530, 1200, 285], // placed in the frame, at (240, 330) of it
    ['Option2', 4240, 2000, 1200, 285],
    ['Command2', 4000, 2500, 1600, 490],
    ['Command3', 4000, 3100, 1600, 490],
    ['Text10', 4300, 4300, 650, 600],
    ['Command4', 4000, 5100, 1600, 490],
];

// Within a pixel: edges are rounded to whole pixels one by one, or not at all.
function expectBox(actual, [name, left, top, width, height]) {
    const want = [left, top, width, height].map((t) => t / TWIPS_PER_PX);
    const got = [actual.left, actual.top, actual.width, actual.height];
    const close = got.every((v, i) => Math.abs(v - want[i]) <= 1);
    expect(close, `${name}: ${JSON.stringify(got)} should be within 1 px of ${JSON.stringify(want)}`).toBe(true);
}

async function clientPlacement(win) {
    return win.element.on((section) => {
        const desk = document.querySelector('#desk').getBoundingClientRect();
        const client = section.querySelector('.client').getBoundingClientRect();
        const bar = section.querySelector('.titlebar').getBoundingClientRect();
        const canvas = section.querySelector('.client canvas.surface');
        const c = canvas.getBoundingClientRect();
        return {
            client: [client.left - desk.left, client.top - desk.top, client.width, client.height],
            bar: { top: bar.top - desk.top, bottom: bar.bottom - desk.top, height: bar.height },
            canvas: [c.left - client.left, c.top - client.top, c.width, c.height],
            backing: [canvas.width, canvas.height],
        };
    });
}

test('menu and screens sit at their designed places and sizes', async ({ desk }) => {
    const screen = await desk.openChallenge(1);
    expect(await desk.evaluate(() => document.querySelectorAll('#desk canvas').length), 'no canvas before the first drawing').toBe(0);

    for (const [win, controls, client, background] of [
        [desk.menu, MENU_CONTROLS, [4, 23, 332, 460], MENU_BACKGROUND],
        [screen, SCREEN_CONTROLS, [71, 23, 385, 386], SCREEN_BACKGROUND],
    ]) {
        // The window's colour, in the corners and between the controls.
        for (const [x, y] of [
            [15, 15],
            [client[2] * TWIPS_PER_PX - 30, client[3] * TWIPS_PER_PX - 30],
            [300, 2000],
        ])
            expect(await win.colourAt(x, y), `${win.name} at (${x}, ${y}) twips`).toEqual(background);
        const placed = await clientPlacement(win);
        expect(placed.client, `${win.name}'s client area on the desk`).toEqual(client);
        expect(placed.canvas, `${win.name}'s surface fills its client area`).toEqual([0, 0, client[2], client[3]]);
        expect(placed.backing, `${win.name}'s backing store at devicePixelRatio 1`).toEqual([client[2], client[3]]);
        expect(placed.bar.height).toBeLessThanOrEqual(23);
        expect(placed.bar.bottom, `${win.name}'s title bar above its client area`).toBeLessThanOrEqual(client[1] + 0.5);
        expect(placed.bar.top).toBeGreaterThanOrEqual(-0.5);
        for (const control of controls) expectBox(await win.box(control[0]), control);
    }
});

// A dialog as assistive technology finds it: its role, and its name from its caption.
async function dialogName(win) {
    return win.element.on((section) => ({
        role: section.getAttribute('role'),
        name: document.getElementById(section.getAttribute('aria-labelledby'))?.textContent ?? null,
    }));
}

test('captions, title bars and names read as designed', async ({ desk }) => {
    expect(await desk.evaluate(() => document.documentElement.lang)).toBe('ja');
    expect(await desk.evaluate(() => document.title)).toBe('ぴ　こ　ら');

    const menu = desk.menu;
    expect(await menu.caption.text()).toBe('ぴ　こ　ら');
    expect(await dialogName(menu)).toEqual({ role: 'dialog', name: 'ぴ　こ　ら' });
    expect(await menu.isShown()).toBe(true);
    expect(await menu.control('Label1').text()).toBe('ちょうせんするぼたんをおしてね！');
    for (let n = 1; n <= 9; ++n) expect(await menu.control(`Command${n}`).text()).toBe(`${fullWidth(n)}にちょうせんする`);
    expect(await menu.control('Command10').text()).toBe('おわり');
    // An icon and a close box, and no other button, in every title bar.
    const titleBar = (win) =>
        win.titlebar.on((bar) => ({
            icons: bar.querySelectorAll('img.icon').length,
            buttons: bar.querySelectorAll('button').length,
            close: bar.querySelector('button.close')?.getAttribute('aria-label') ?? null,
        }));
    expect(await titleBar(menu)).toEqual({ icons: 1, buttons: 1, close: 'とじる' });
    // The page's own icon, the one index.html names, loads and is drawn.
    await expect
        .poll(() => menu.titlebar.on((bar) => bar.querySelector('img.icon').naturalWidth > 0), { message: 'the icon loads' })
        .toBe(true);

    for (let n = 1; n <= 9; ++n) {
        const screen = await desk.openChallenge(n);
        const caption = `${fullWidth(n)}にちょうせん`;
        expect(await screen.caption.text()).toBe(caption);
        expect(await dialogName(screen)).toEqual({ role: 'dialog', name: caption });
        expect(await titleBar(screen)).toEqual({ icons: 1, buttons: 1, close: 'とじる' });
        const rows = await screen.client.on((client) => {
            const named = (name) => client.querySelector(`[data-name="${name}"]`);
            const rows = [];
            for (let k = 1; k <= 9; ++k) {
                const box = named(`Text${k}`);
                rows.push({
                    sum: named(`Label${k}`).textContent,
                    equals: named(`Label${18 + k}`).textContent,
                    addend: named(`Label${9 + k}`).textContent,
                    type: box.getAttribute('type'),
                    inputmode: box.getAttribute('inputmode'),
                    autocomplete: box.getAttribute('autocomplete'),
                    align: getComputedStyle(box).textAlign,
                    editable: !box.disabled && !box.readOnly,
                    value: box.value,
                });
            }
            return rows;
        });
        expect(rows).toEqual(
            Array(9).fill({
                sum: `${fullWidth(n)}　＋`,
                equals: '＝',
                addend: '',
                type: 'text',
                inputmode: 'numeric',
                autocomplete: 'off',
                align: 'right',
                editable: true,
                value: '',
            }),
        );
        expect(await screen.part('.client [data-name="Frame1"] legend').text()).toBe('は　や　さ');
        expect((await screen.optionLabel('Option1').text()).trim()).toBe('ふつう');
        expect((await screen.optionLabel('Option2').text()).trim()).toBe('はやい');
        expect(await screen.control('Option1').checked()).toBe(true);
        expect(await screen.control('Option2').checked()).toBe(false);
        expect(await screen.control('Command2').text()).toBe('スタート');
        expect(await screen.control('Command3').text()).toBe('ストップ');
        expect(await screen.control('Command4').text()).toBe('お　わ　り');
        expect(await screen.control(n === 1 || n >= 6 ? 'Label29' : 'Label28').text()).toBe('てんすう');
        expect(await screen.control('Text10').disabled()).toBe(true);
        expect(await screen.score()).toBe('');
        // The options of one screen form one group, apart from every other screen's.
        const groups = await screen.client.on((client) => [
            ...new Set([...client.querySelectorAll('input[type="radio"]')].map((r) => r.name)),
        ]);
        expect(groups).toEqual([`${SCREEN_NAMES[n - 1]}-Frame1`]);
    }
    expect((await desk.windowNames()).length).toBe(10);
});

// The face each engine draws a text in, found by drawing it. A face the
// machine has draws Latin letters alike whatever generic face follows it; one
// it lacks leaves them to the generic faces, which differ. The text must come
// out exactly as in the first face of its list that the machine has.
async function facesDrawn(win, selectors) {
    return win.element.on((section, selectors) => {
        const canvas = document.createElement('canvas');
        canvas.width = 240;
        canvas.height = 40;
        const context = canvas.getContext('2d', { willReadFrequently: true });
        const draw = (font, text) => {
            context.clearRect(0, 0, canvas.width, canvas.height);
            context.font = font;
            context.fillText(text, 2, 30);
            return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data).join();
        };
        return selectors.map((selector) => {
            const element = section.querySelector(selector);
            const style = getComputedStyle(element);
            const text = (element.value || element.textContent).trim();
            const size = style.fontSize;
            // Named faces only: a generic one is the engine's own choice.
            const generic = ['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui', 'ui-sans-serif'];
            const faces = style.fontFamily
                .split(',')
                .map((f) => f.trim().replace(/^["']|["']$/g, ''))
                .filter((f) => !generic.includes(f));
            const installed = (f) => draw(`${size} "${f}", monospace`, 'Hgw') === draw(`${size} "${f}", serif`, 'Hgw');
            const first = faces.find(installed) ?? null;
            const drawn = draw(`${size} ${style.fontFamily}`, text);
            return { selector, text, first, asFirst: first !== null && drawn === draw(`${size} "${first}"`, text) };
        });
    }, selectors);
}

test('every engine draws the captions in a face its list names, the first the machine has', async ({ desk }) => {
    const screen = await desk.openChallenge(4);
    for (const [win, selectors] of [
        [desk.menu, ['.titlebar .caption', '[data-name="Label1"]', '[data-name="Command10"]']],
        [screen, ['.titlebar .caption', '[data-name="Label1"]', '[data-name="Command2"]']],
    ]) {
        for (const face of await facesDrawn(win, selectors)) {
            expect(face.first, `${win.name} ${face.selector} "${face.text}": a listed face is on this machine`).not.toBeNull();
            expect(face.asFirst, `${win.name} ${face.selector} "${face.text}" is drawn in ${face.first}`).toBe(true);
        }
    }
});

// A box scrolls when its text is wider than its room, and hides the first
// digit: the digits of the typing face take the half em the design face gives.
test('two typed digits fit their answer box, neither scrolled out of sight', async ({ desk }) => {
    const screen = await desk.openChallenge(3);
    await screen.start();
    await screen.answer(1, '12');
    const box = await screen.answerBox(1).on((input) => ({
        value: input.value,
        scrolled: input.scrollLeft,
        overflow: input.scrollWidth - input.clientWidth,
    }));
    expect(box).toEqual({ value: '12', scrolled: 0, overflow: 0 });
});
