// The page's half of the bridge answers element numbers by one rule: a
// number it never gave out is a fault and throws; one whose window has gone
// answers as nothing, as a handler that closed its own window may still speak
// to it. Called here as the C++ half calls them; text pointers are null.
import { expect, test } from './pikora.mjs';

// [entry point, arguments after the number, what it answers for a gone one]
const ON_CONTROLS = [
    ['page_listen', [0], undefined],
    ['page_setText', [0], undefined],
    ['page_textLength', [], 0],
    ['page_setChecked', [1], undefined],
    ['page_isChecked', [], 0],
    ['page_setAccessible', [0, 0], undefined],
    ['page_focus', [], undefined],
    ['page_setTabIndex', [1], undefined],
];
const ON_WINDOWS = [
    ['page_showWindow', [], undefined],
    ['page_removeWindow', [], undefined],
    ['page_addControl', [0, 0, 0, 0, 0, 0, 0, 10, 10, -1, 0, 9], 0],
    ['page_fill', [0, 0, 0xff0000], undefined],
    ['page_grow', [0, 0, 10, 10, 20, 0xff0000], undefined],
    ['page_print', [0, 0, 0, 12, 0, 0], undefined],
];

// Calls each row with `id`, in the page; what each answered or threw. An
// answer of undefined comes back as no answer at all, since WebDriver classic
// turns an undefined inside an object into null.
async function callAll(desk, rows, id) {
    return desk.evaluate(
        ([rows, id]) =>
            rows.map(([name, args]) => {
                try {
                    const answer = window[`_${name}`](id, ...args);
                    return answer === undefined ? { name } : { name, answer };
                } catch (error) {
                    return { name, threw: error.message };
                }
            }),
        [rows, id],
    );
}

test('numbers of a gone window answer as nothing, numbers never made throw', async ({ desk }) => {
    const screen = await desk.openChallenge(3);
    // The page's own numbers for the screen and one of its answer boxes.
    const [windowId, boxId] = await desk.evaluate(() => {
        const find = (match) => [...Registry.elements].find(([, e]) => match(e))[0];
        return [
            find((e) => e.matches('section.window[data-name="Form4"]')),
            find((e) => e.dataset.name === 'Text1' && e.closest('section').dataset.name === 'Form4'),
        ];
    });
    await screen.control('Command4').click();
    await expect.poll(() => screen.element.exists(), 'the screen is gone').toBe(false);

    const gone = [...(await callAll(desk, ON_CONTROLS, boxId)), ...(await callAll(desk, ON_WINDOWS, windowId))];
    expect(gone).toEqual([...ON_CONTROLS, ...ON_WINDOWS].map(([name, , answer]) => ({ name, answer })));
    expect(await desk.windowNames(), 'nothing of the gone screen came back').toEqual(['Form1']);

    const never = await desk.evaluate(() => Registry.nextElement);
    for (const id of [never, -1]) {
        for (const got of await callAll(desk, [...ON_CONTROLS, ...ON_WINDOWS], id))
            expect(got.threw, `${got.name} of ${id}`).toBe(`the page never made element ${id}`);
    }
});
