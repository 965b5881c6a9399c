#!/usr/bin/env node
'use strict';
// The web build's figures, in Debian's headless Chromium on this machine (the browser tests'
// engines.js):
// - the size of FiveGame.wasm raw, gzipped and in brotli; the whole first visit's transfer from
//   the package's folder (PACKAGE_DIR, the zip unpacked), as the browser received it, and as
//   the package's gzip and brotli copies of the same files come to;
// - the time from navigation to the first frame that shows the window, against a bare Qt
//   Widgets window built the same way (BareWindow): on this machine's own network, and on a
//   slow one (10 Mbit/s down, 40 ms); the game's page without WebGL, whose windows are drawn
//   through the canvas's 2D context; and a second visit without a network, from the page's
//   service worker.
// Runs alternate between the pages; each first visit is in a browser context of its own, with
// nothing kept; the medians are compared.
//
// Usage: bench/web.js BUILD_DIR PACKAGE_DIR [RUNS, default 11]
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

const SLOW = {offline: false, latency: 40, downloadThroughput: 10e6 / 8,
              uploadThroughput: 10e6 / 8};

// A first visit to the program's page, in a browser context of its own, on the network given
// (this machine's own, or SLOW); then, where asked, a second visit without a network once the
// service worker keeps the page. The times to the first frame, and what the first visit
// received: its bytes on the wire and the files, with the encoding each came in.
async function visits(browsers, address, program, {webgl = true, network = null,
                                                    again = false} = {}) {
    const page = await browsers.page({...PAGE, webgl, fresh: true});
    const cdp = page.cdp;
    await cdp.send('Network.enable');
    if (network)
        await cdp.send('Network.emulateNetworkConditions', network);
    const files = new Map();
    let received = 0;
    cdp.on('Network.responseReceived', e => {
        const headers = Object.fromEntries(
            Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
        files.set(e.requestId, {url: e.response.url, encoding: headers['content-encoding'] || '',
                                worker: e.response.fromServiceWorker});
    });
    cdp.on('Network.loadingFinished', e => { received += e.encodedDataLength; });
    await page.page.evaluateOnNewDocument(WATCH);
    await page.go(`${address}${program}.html`);
    const first = await page.waitFor('window.benchFirstFrame', 120, `the first frame of ${program}`);
    // Every response has arrived by the first frame: the page, the loader, the script and the
    // WebAssembly (the icons, the manifest and the service worker follow).
    await sleep(1000);
    const loaded = [...files.values()];
    let second = null;
    if (again) {
        await page.waitFor(`navigator.serviceWorker.getRegistration().then(r => r && r.active &&
                               r.active.state == 'activated')`, 60, 'the service worker');
        await cdp.send('Network.emulateNetworkConditions', {
            offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
        await page.go(`${address}${program}.html`);
        second = await page.waitFor('window.benchFirstFrame', 60,
                                    `the first frame of ${program} without a network`);
    }
    await page.close();
    return {first, second, received, loaded};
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

const ratio = (a, b) => (median(a) / median(b)).toFixed(2);
const summary = taken => `median ${median(taken).toFixed(0)} ms of ${taken.length} ` +
    `(min ${Math.min(...taken).toFixed(0)}, max ${Math.max(...taken).toFixed(0)})`;

async function main() {
    const [build, unpacked] = process.argv.slice(2, 4);
    const runs = Number(process.argv[4] || 11);
    if (!build || !unpacked) {
        console.error('usage: bench/web.js BUILD_DIR PACKAGE_DIR [RUNS]');
        process.exit(2);
    }
    for (const program of ['FiveGame', 'BareWindow'])
        if (!fs.existsSync(path.join(build, `${program}.html`))) {
            console.error(`${build}/${program}.html not found: build first (scripts/build-web; ` +
                          'cmake --build --preset web --target BareWindow_page)');
            process.exit(1);
        }
    const wasm = fs.readFileSync(path.join(build, 'FiveGame.wasm'));
    const packed = zlib.gzipSync(wasm, {level: 9}).length;
    const brotli = zlib.brotliCompressSync(wasm, {params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: wasm.length}}).length;
    console.log(`FiveGame.wasm: ${grouped(wasm.length)} bytes (${MiB(wasm.length)} MiB), ` +
                `gzip -9 ${grouped(packed)} bytes (${MiB(packed)} MiB), ` +
                `brotli 11 ${grouped(brotli)} bytes (${MiB(brotli)} MiB)`);
    const server = await serve(build);
    const site = await serve(unpacked);
    const browsers = new Browsers('chromium');
    const series = {
        FiveGame: ['FiveGame', {}],
        BareWindow: ['BareWindow', {}],
        'FiveGame without WebGL': ['FiveGame', {webgl: false}],
        'FiveGame, slow network': ['FiveGame', {network: SLOW, again: true}],
        'BareWindow, slow network': ['BareWindow', {network: SLOW}],
    };
    const times = {}, transfer = {};
    const offline = [];
    const apart = [];
    let first;
    try {
        for (const size of [{width: 1280, height: 800, ratio: 1},
                            {width: 390, height: 844, ratio: 3},
                            {width: 1920, height: 1080, ratio: 1.5}])
            apart.push([size, await pixelsApart(browsers, server.address, size)]);
        // The package's first visit: what goes over the wire.
        first = await visits(browsers, site.address, 'FiveGame');
        // A first load of each, not counted: the browsers' own start-up.
        for (const [name, [program, settings]] of Object.entries(series)) {
            await visits(browsers, server.address, program, {...settings, again: false});
            times[name] = [];
        }
        for (let i = 0; i < runs; i++)
            for (const [name, [program, settings]] of Object.entries(series)) {
                const got = await visits(browsers, server.address, program, settings);
                times[name].push(got.first);
                transfer[name] = got.received;
                if (got.second !== null)
                    offline.push(got.second);
            }
    } finally {
        await browsers.close();
        await server.stop();
        await site.stop();
    }
    // The package's files as its gzip and brotli copies, for the files the first visit loaded.
    const sizes = {gzip: 0, br: 0, as: 0};
    const encodings = new Set();
    for (const {url, encoding} of first.loaded) {
        const file = path.join(unpacked, decodeURIComponent(new URL(url).pathname));
        if (!fs.existsSync(file) || !fs.statSync(file).isFile())
            continue;
        encodings.add(`${path.basename(file)}: ${encoding || 'none'}`);
        for (const [encoding, suffix] of [['gzip', '.gz'], ['br', '.br']])
            sizes[encoding] += fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size
                                                            : fs.statSync(file).size;
    }
    console.log(`the package's first visit: ${grouped(first.received)} bytes ` +
                `(${MiB(first.received)} MiB) received, headers included ` +
                `(${[...encodings].join(', ')}); its files as the package's gzip copies ` +
                `${grouped(sizes.gzip)} bytes (${MiB(sizes.gzip)} MiB), as its brotli copies ` +
                `${grouped(sizes.br)} bytes (${MiB(sizes.br)} MiB)`);
    for (const [name, taken] of Object.entries(times))
        console.log(`${name}: first visit's transfer ${grouped(transfer[name])} bytes ` +
                    `(${MiB(transfer[name])} MiB) from play-web's server; navigation to the ` +
                    `first frame ${summary(taken)}`);
    console.log(`FiveGame, second visit without a network: ${summary(offline)}`);
    console.log(`first frame, FiveGame / BareWindow: ${ratio(times.FiveGame, times.BareWindow)}`);
    console.log('first frame on the slow network, FiveGame / BareWindow: ' +
                ratio(times['FiveGame, slow network'], times['BareWindow, slow network']));
    console.log('first frame, second visit without a network / first visit on the slow ' +
                `network: ${ratio(offline, times['FiveGame, slow network'])}; / first visit ` +
                `on this machine's: ${ratio(offline, times.FiveGame)}`);
    for (const [{width, height, ratio: r}, {differ, of}] of apart)
        console.log(`${width} x ${height} at ${r}, the settings dialog open: ` +
                    `${grouped(differ)} of ${grouped(of)} device pixels differ without WebGL`);
    console.log('first frame, FiveGame without WebGL / with: ' +
                ratio(times['FiveGame without WebGL'], times.FiveGame));
}

main().catch(error => {
    console.error(error.stack || error);
    process.exit(1);
});
