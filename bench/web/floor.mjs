// The floor: a canvas of a screen's size whose 60 ms interval (the toolkit's
// tick) fills the time bar's rectangle, growing as a game at the normal speed does.
export const BARE_TICKS = `<!doctype html><html><body style="margin:0">
<canvas id="c" width="385" height="386" style="position:absolute;left:71px;top:23px"></canvas>
<script>
const context = document.getElementById('c').getContext('2d');
context.fillStyle = 'rgb(255,255,192)';
context.fillRect(0, 0, 385, 386);
context.fillStyle = 'rgb(255,255,255)';
context.fillRect(33, 17, 334, 24);
window.ticks = 0;
setInterval(() => {
    ++window.ticks;
    context.fillStyle = 'rgb(0,0,255)';
    context.fillRect(33, 17, Math.round((500 + 10 * window.ticks) / 15) - 33 + 1, 24);
}, 60);
</script></body></html>`;
