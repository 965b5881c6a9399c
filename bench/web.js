#!/usr/bin/env node
'use strict';
// The web build's figures: the size of FiveGame.wasm raw and gzipped, the whole page's transfer
// gzipped as the browser receives it, and the time from navigation to the first frame that
// shows the window, against a bare Qt Widgets window built the same way (BareWindow), in
// Debian's headless Chromium on this machine (the browser tests' engines.js); and the game's
// page again in a Chromium without WebGL, whose windows are drawn through the canvas's 2D
// context. Runs alternate between the pages, each a load with nothing cached; the medians are
// compared.
//
// Usage: bench/web.js [BUILD_DIR, default build-web] [RUNS, default 11]
// (NODE_PATH names the browser tests' drivers: scripts/bench-web sets it.)

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {Browsers, sleep} = require('../tests/web/engines');
const {serve} = require('../tests/web/server');

const PAGE = {width: 1280, height: 800};

// Watches the page's canvas from before the page runs: the first moment a drawing call leaves
// the middle of the screen other than the screen's clearing left it is the first frame with
// the window in it (both windows sit in the middle of the page). With WebGL, its draw calls;
// without, the 2D context's images.
const WATCH = `
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const context = getContext.call(this, type, attributes);
    if (!context || context.benchWatched)
      return context;
    context.benchWatched = true;
    const canvas = this;
    let cleared = null;
    const seen = () => window.benchFirstFrame === undefined;
    if (String(type).startsWith("webgl")) {
      const gl = context, pixel = new Uint8Array(4);
      const middle = () => {
        gl.readPixels(canvas.width >> 1, canvas.height >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE,
                      pixel);
        return pixel.join();
      };
      const onScreen = () => seen() && gl.getParameter(gl.FRAMEBUFFER_BINDING) === null;
      const clear = gl.clear;
      gl.clear = function () {
        const result = clear.apply(gl, arguments);
        if (onScreen())
          cleared = middle();
        return result;
      };
      for (const name of ["drawArrays", "drawElements"]) {
        const draw = gl[name];
        gl[name] = function () {
          const result = draw.apply(gl, arguments);
          if (onScreen() && cleared !== null && middle() !== cleared)
            window.benchFirstFrame = performance.now();
          return result;
        };
      }
    } else if (type === "2d") {
      const middle = () => context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1)
                                  .data.join();
      const fill = context.fillRect, put = context.putImageData;
      context.fillRect = function () {
        const result = fill.apply(context, arguments);
        if (seen())
          cleared = middle();
        return result;
      };
      context.putImageData = function () {
        const result = put.apply(context, arguments);
        if (seen() && cleared !== null && middle() !== cleared)
          window.benchFirstFrame = performance.now();
        return result;
      };
    }
    return context;
  };
})();
`;

async function firstFrame(browsers, address, program, webgl = true) {
    const page = await browsers.page({...PAGE, webgl});
    const cdp = page.cdp;
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    let received = 0;
    cdp.on('Network.loadingFinished', e => { received += e.encodedDataLength; });
    await page.page.evaluateOnNewDocument(WATCH);
    await page.go(`${address}${program}.html`);
    const took = await page.waitFor('window.benchFirstFrame', 60, `the first frame of ${program}`);
    // Every response has arrived by the first frame: the page, the loader, the script and the
    // WebAssembly (the icon may follow).
    await sleep(500);
    await page.close();
    return {took, received};
}

// How many device pixels of the page, with the settings dialog open over the main window,
// differ between the windows drawn with WebGL and without, at a page's size and pixel ratio
// (the edit boxes aside: a cursor blinks there).
async function pixelsApart(browsers, address, size) {
    const pictures = [];
    let boxes = [];
    for (const webgl of [true, false]) {
        const page = await browsers.page({...size, webgl});
        await page.go(`${address}FiveGame.html`);
        await page.waitFor("typeof pageWindows == 'function' && pageWindows().length == 1", 60,
                           'the main window');
        const command = (await page.evaluate('pageWindows()'))[0].items
                            .find(i => i.text === '设置').rect;
        await page.click(command[0] + command[2] / 2, command[1] + command[3] / 2);
        await page.waitFor("pageWindows().some(w => w.title == 'Setting')", 10, 'the dialog');
        await sleep(500);
        boxes = (await page.evaluate('pageWindows()')).flatMap(
            w => w.items.filter(i => i.kind === 'edit').map(i => i.rect));
        pictures.push(await page.screenshot());
        await page.close();
    }
    const [a, b] = pictures, r = size.ratio;
    let differ = 0;
    for (let i = 0; i < a.data.length; i += 4) {
        const x = (i / 4) % a.width / r, y = Math.floor(i / 4 / a.width) / r;
        if (boxes.some(([bx, by, bw, bh]) => x >= bx - 2 && x < bx + bw + 2 && y >= by - 2 &&
                                            y < by + bh + 2))
            continue;
        differ += a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] ||
                  a.data[i + 2] !== b.data[i + 2] ? 1 : 0;
    }
    return {differ, of: a.width * a.height};
}

function median(values) {
    const sorted = values.slice().sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const MiB = bytes => (bytes / 2 ** 20).toFixed(2);
const grouped = n => n.toLocaleString('en-US');

async function main() {
    const build = process.argv[2] || 'build-web';
    const runs = Number(process.argv[3] || 11);
    for (const program of ['FiveGame', 'BareWindow'])
        if (!fs.existsSync(path.join(build, `${program}.wasm`))) {
            console.error(`${build}/${program}.wasm not found: build first (scripts/build-web; ` +
                          'cmake --build --preset web --target BareWindow)');
            process.exit(1);
        }
    const wasm = fs.readFileSync(path.join(build, 'FiveGame.wasm'));
    const packed = zlib.gzipSync(wasm, {level: 9}).length;
    console.log(`FiveGame.wasm: ${grouped(wasm.length)} bytes (${MiB(wasm.length)} MiB), ` +
                `gzip -9 ${grouped(packed)} bytes (${MiB(packed)} MiB)`);
    const server = await serve(build);
    const browsers = new Browsers('chromium');
    const series = {FiveGame: ['FiveGame', true], BareWindow: ['BareWindow', true],
                    'FiveGame without WebGL': ['FiveGame', false]};
    const times = {}, transfer = {};
    const apart = [];
    try {
        for (const size of [{width: 1280, height: 800, ratio: 1},
                            {width: 390, height: 844, ratio: 3},
                            {width: 1920, height: 1080, ratio: 1.5}])
            apart.push([size, await pixelsApart(browsers, server.address, size)]);
        // A first load of each, not counted: the browsers' own start-up.
        for (const [name, [program, webgl]] of Object.entries(series)) {
            await firstFrame(browsers, server.address, program, webgl);
            times[name] = [];
        }
        for (let i = 0; i < runs; i++)
            for (const [name, [program, webgl]] of Object.entries(series)) {
                const {took, received} = await firstFrame(browsers, server.address, program,
                                                          webgl);
                times[name].push(took);
                transfer[name] = received;
            }
    } finally {
        await browsers.close();
        server.stop();
    }
    for (const [program, taken] of Object.entries(times))
        console.log(`${program}: page transfer ${grouped(transfer[program])} bytes ` +
                    `(${MiB(transfer[program])} MiB) gzipped; navigation to the first frame ` +
                    `median ${median(taken).toFixed(0)} ms of ${runs} ` +
                    `(min ${Math.min(...taken).toFixed(0)}, max ${Math.max(...taken).toFixed(0)})`);
    console.log('first frame, FiveGame / BareWindow: ' +
                (median(times.FiveGame) / median(times.BareWindow)).toFixed(2));
    for (const [{width, height, ratio}, {differ, of}] of apart)
        console.log(`${width} x ${height} at ${ratio}, the settings dialog open: ` +
                    `${grouped(differ)} of ${grouped(of)} device pixels differ without WebGL`);
    console.log('first frame, FiveGame without WebGL / with: ' +
                (median(times['FiveGame without WebGL']) / median(times.FiveGame)).toFixed(2));
}

main().catch(error => {
    console.error(error.stack || error);
    process.exit(1);
});
