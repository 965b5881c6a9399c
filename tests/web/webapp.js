'use strict';
// The page as an app: what the browser keeps of it, installed, started without a network and
// brought up to date by a new build, and its download shown. The sites these steps serve are
// made from the build by the build's own page maker (cmake/web/page.py), each in a folder of
// its own on an origin of its own, so that what one keeps is not another's.

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, servePlain} = require('./server');
const {Game, check, same} = require('./game');

const SOURCE = path.join(__dirname, '..', '..');
const NAME = 'FiveGame';
const DESKTOP = {width: 1280, height: 800};

// The program's folder a page loads from (its name is its files' digest).
function programFolder(site) {
    const found = fs.readdirSync(site).filter(f => /^FiveGame-[0-9a-f]{16}$/.test(f));
    check(found.length === 1, `${site} holds the program folders ${found}`);
    return found[0];
}

// Everything the browser should keep of a site: the page, its manifest and icons, and the
// program's folder; not the service worker, which the browser keeps itself.
function pageFiles(site) {
    const folder = programFolder(site);
    return [`${NAME}.html`, `${NAME}.webmanifest`, `${NAME}.svg`, `${NAME}-192.png`,
            `${NAME}-512.png`,
            ...fs.readdirSync(path.join(site, folder)).map(f => `${folder}/${f}`)];
}

// A site made from the build's program; a stamp of another text stands for another build. Its
// files are a day old, as an unpacked package's are: a host that names no lifetime lets the
// browser's HTTP cache take such a file for fresh for a while.
function makeSite(build, site, stamp) {
    childProcess.execFileSync('/usr/bin/python3', [
        path.join(SOURCE, 'cmake', 'web', 'page.py'), site, NAME, build,
        path.join(SOURCE, 'cmake', 'web'), path.join(SOURCE, 'data', 'org.example.FiveGame.svg'),
        '--title', '五子棋', '--stamp', stamp], {stdio: ['ignore', 'ignore', 'inherit']});
    const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
    for (const file of pageFiles(site).concat([`${NAME}.sw.js`]))
        fs.utimesSync(path.join(site, file), dayAgo, dayAgo);
    return programFolder(site);
}

// Waits until the page's service worker is active, and what the browser keeps of the origin is
// exactly the site's files, in the cache named after the program's folder and the site's (and
// the caches named besides, which are not the game's). (A page in a frame, as WebKit's are, is
// not the worker's until it is loaded again: the frame's document was not.)
async function waitKept(page, address, site, besides = [], seconds = 30) {
    const folder = programFolder(site);
    const expected = pageFiles(site).map(f => new URL(f, address).href).sort();
    const kept = `(async () => {
        const worker = await navigator.serviceWorker.getRegistration();
        if (!worker || !worker.active || worker.active.state != 'activated')
            return 'no service worker';
        const names = (await caches.keys()).filter(n => !${JSON.stringify(besides)}.includes(n));
        const urls = names.length != 1 ? [] :
            (await (await caches.open(names[0])).keys()).map(r => r.url).sort();
        return JSON.stringify([names, urls]);
    })()`;
    const want = JSON.stringify([[`${folder} ${address}`], expected]);
    const deadline = Date.now() + seconds * 1000;
    let got;
    while ((got = await page.evaluate(kept)) !== want) {
        if (Date.now() > deadline)
            check(false, `the browser keeps ${got}, not ${want}`);
        await new Promise(done => setTimeout(done, 200));
    }
}

// Nothing of the game is stored: no cookie, storage or database; the caches hold exactly the
// page's files.
async function testStored(page, address, build) {
    check(await page.evaluate('document.cookie') === '', 'a cookie was set');
    check(await page.evaluate('localStorage.length + sessionStorage.length') === 0,
          "something is in the page's storage");
    check(await page.evaluate(
              "'databases' in indexedDB ? indexedDB.databases().then(d => d.length) : 0") === 0,
          'an IndexedDB database was made');
    if (await page.evaluate('location.href') === 'about:srcdoc') {
        // WebKit gives a frame's document of its own text no service worker (its origin is
        // not the address's): what the page put aside for one is gone. Unframed, the offline
        // step checks what it keeps.
        await page.waitFor('caches.keys().then(k => k.length == 0)', 10, 'no cache to be left');
        return;
    }
    await waitKept(page, address, build);
}

// Chromium's own verdict on the page as an app, and the manifest as it read it.
async function testInstallable(page, address) {
    await page.waitFor('navigator.serviceWorker.controller', 30, 'the service worker');
    const {installabilityErrors} = await page.cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          `the page cannot be installed: ${JSON.stringify(installabilityErrors)}`);
    const {url, errors, data} = await page.cdp.send('Page.getAppManifest');
    check(url === `${address}${NAME}.webmanifest` && errors.length === 0,
          `the manifest ${url}: ${JSON.stringify(errors)}`);
    const manifest = JSON.parse(data);
    check(manifest.name === '五子棋' && manifest.display === 'standalone' &&
          manifest.orientation === 'any', `the manifest says ${data}`);
    const sizes = manifest.icons.filter(i => i.type === 'image/png').map(i => i.sizes);
    check(same(sizes, ['192x192', '512x512']), `the manifest's icons: ${sizes}`);
    for (const icon of manifest.icons) {
        const answer = await page.evaluate(
            `fetch(${JSON.stringify(icon.src)}).then(r => r.ok && r.headers.get('content-type'))`);
        check(answer === icon.type, `the icon ${icon.src} comes as ${answer}`);
    }
}

// A first visit; the network cut; the page again, and a game won on it; a new build served:
// the next visit with a network is the new build's, and nothing of the old one is kept. All
// from a plain static server.
async function testOffline(browsers, build, win) {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'fivegame-site-'));
    const first = makeSite(build, site, 'first');
    let server = await servePlain(site);
    const {address, port} = server;
    const page = await browsers.page({...DESKTOP, fresh: true, framed: false});
    const chromium = browsers.engine === 'chromium';
    try {
        await Game.open(page, address);
        await waitKept(page, address, site);
        await server.stop();
        if (chromium)
            await page.setOffline(true);
        const game = await Game.open(page, address);
        check(await page.evaluate('navigator.onLine') === !chromium, 'the network is not cut');
        const box = await win(game);
        const texts = box.items.filter(i => i.text).map(i => i.text);
        check(same(texts, ['第一位选手赢了', '确定']), `offline, the winner's box shows ${texts}`);
        await game.press(game.item(box, '确定'));
        await game.gone('Fivegame');
        if (chromium)
            await page.setOffline(false);
        // Another app's cache on the same origin, which the game's new build must leave alone.
        await page.evaluate("caches.open('another app').then(c => c.put('/elsewhere', " +
                            "new Response('theirs')))");
        const second = makeSite(build, site, 'second');
        check(second !== first && !fs.existsSync(path.join(site, first)),
              'the new build has the old one\'s folder');
        server = await servePlain(site, port);
        await Game.open(page, address);
        const loader = await page.evaluate(
            "document.querySelector('script[src$=\"qtloader.js\"]').getAttribute('src')");
        check(loader === `${second}/qtloader.js`, `the next visit loaded ${loader}`);
        await waitKept(page, address, site, ['another app']);
        check(await page.evaluate("caches.has('another app')"), "another app's cache is gone");
    } finally {
        await page.close();
        await server.stop();
        fs.rmSync(site, {recursive: true, force: true});
    }
}

// On a slow network (10 Mbit/s, 40 ms), the bytes received shown growing before the first
// frame, then the compile step; and a file that cannot be had is named.
async function testDownloadShown(browsers, build) {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'fivegame-site-'));
    const folder = makeSite(build, site, 'download');
    const server = await serve(site);
    const page = await browsers.page({...DESKTOP, fresh: true});
    try {
        await page.cdp.send('Network.enable');
        await page.cdp.send('Network.emulateNetworkConditions', {
            offline: false, latency: 40, downloadThroughput: 10e6 / 8,
            uploadThroughput: 10e6 / 8});
        // What the page says, each time it changes, from before its own scripts run.
        await page.page.evaluateOnNewDocument(`window.pageSaid = [];
            setInterval(() => {
                const m = document.getElementById('message');
                const text = m && !document.getElementById('notice').hidden ? m.textContent : '';
                if (text && text !== window.pageSaid[window.pageSaid.length - 1])
                    window.pageSaid.push(text);
            }, 5);`);
        await Game.open(page, server.address);
        const said = await page.evaluate('window.pageSaid');
        const whole = ['FiveGame.js', 'FiveGame.wasm']
            .reduce((sum, f) => sum + fs.statSync(path.join(site, folder, f)).size, 0);
        const mb = bytes => (bytes / 1e6).toFixed(1);
        const counts = [];
        for (const text of said) {
            const m = /^正在载入… (\d+\.\d) \/ (\d+\.\d) MB$/.exec(text);
            if (m) {
                check(m[2] === mb(whole), `the page says ${text} of ${mb(whole)} MB`);
                counts.push(Number(m[1]));
            }
        }
        check(counts.length >= 3 && counts.every((c, i) => i === 0 || c > counts[i - 1]),
              `the page said ${JSON.stringify(said)}`);
        check(said.indexOf('正在准备…') > said.indexOf(said.find(t => t.startsWith('正在载入… '))),
              `the compile step is not shown after the download: ${JSON.stringify(said)}`);

        // A program that is not there.
        await page.cdp.send('Network.emulateNetworkConditions', {
            offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
        fs.rmSync(path.join(site, folder, 'FiveGame.wasm'));
        const gone = await browsers.page({...DESKTOP, fresh: true});
        try {
            await gone.go(`${server.address}${NAME}.html`);
            const text = await gone.waitFor(
                "!document.getElementById('again').hidden &&" +
                " document.getElementById('message').textContent", 30, 'the page to fail');
            check(text === '无法载入 FiveGame.wasm：404 File not found',
                  `without its WebAssembly the page says ${text}`);
        } finally {
            await gone.close();
        }
    } finally {
        await page.close();
        await server.stop();
        fs.rmSync(site, {recursive: true, force: true});
    }
}

module.exports = {testStored, testInstallable, testOffline, testDownloadShown};
