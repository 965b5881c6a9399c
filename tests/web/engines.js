'use strict';
// The browser test's one view of a browser, whichever engine runs the page: Chromium (through
// its DevTools protocol) and Firefox (through WebDriver BiDi), both driven by puppeteer-core,
// and WebKit (WebKitGTK's MiniBrowser, through W3C WebDriver), driven by selenium-webdriver.
// Firefox and WebKit run headed on a private X server; Chromium runs headless.
//
//   const browsers = new Browsers('firefox');
//   const page = await browsers.page({width, height, ratio, touch, language});
//   await page.go(url); await page.evaluate('1 + 1'); await page.click(x, y);
//   const picture = await page.screenshot(); picture.pixel(x, y);
//   await browsers.close();
//
// Places are in the page's CSS pixels, pictures in its device pixels. Every wait is bounded.

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PNG} = require('pngjs');

const ENGINES = ['chromium', 'firefox', 'webkit'];

function sleep(ms) {
    return new Promise(resolve => setTimeout(resolve, ms));
}

// A promise that fails, naming what it waited for, when it takes longer than the time given.
function bounded(promise, seconds, what) {
    let timer;
    const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`waited ${seconds} s for ${what}`)),
                           seconds * 1000);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

function which(name) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const file = path.join(dir, name);
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return file;
        } catch (e) {
            // not there
        }
    }
    return null;
}

function executable(setting, names, packageName) {
    const given = process.env[setting];
    if (given)
        return given;
    for (const name of names) {
        const found = name.startsWith('/') ? (fs.existsSync(name) ? name : null) : which(name);
        if (found)
            return found;
    }
    throw new Error(`no ${names[0]} (Debian: ${packageName}; scripts/setup --web), ` +
                    `or name one in ${setting}`);
}

function miniBrowser() {
    const given = process.env.FIVEGAME_MINIBROWSER;
    if (given)
        return given;
    for (const dir of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib'])
        for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
            const file = path.join(dir, version, 'MiniBrowser');
            if (fs.existsSync(file))
                return file;
        }
    throw new Error('no MiniBrowser (Debian: webkit2gtk-driver; scripts/setup --web), ' +
                    'or name one in FIVEGAME_MINIBROWSER');
}

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;

// A screenshot, read into pixels.
class Picture {
    constructor(png) {
        this.png = png;
        const image = PNG.sync.read(png);
        this.width = image.width;
        this.height = image.height;
        this.data = image.data;
    }

    pixel(x, y) {
        const px = Math.min(Math.max(Math.floor(x), 0), this.width - 1);
        const py = Math.min(Math.max(Math.floor(y), 0), this.height - 1);
        const i = (py * this.width + px) * 4;
        return [this.data[i], this.data[i + 1], this.data[i + 2]];
    }

    // The part of the picture in that rectangle of device pixels, as rows of grey levels.
    grey(x, y, width, height) {
        const rows = [];
        for (let j = 0; j < Math.floor(height); j++) {
            const row = [];
            for (let i = 0; i < Math.floor(width); i++) {
                const [r, g, b] = this.pixel(x + i, y + j);
                row.push(Math.round(0.299 * r + 0.587 * g + 0.114 * b));
            }
            rows.push(row);
        }
        return rows;
    }

    // A picture of the top left part alone.
    cropped(width, height) {
        if (width >= this.width && height >= this.height)
            return this;
        const out = new PNG({width: Math.min(width, this.width),
                             height: Math.min(height, this.height)});
        PNG.bitblt({data: this.data, width: this.width, height: this.height}, out, 0, 0,
                   out.width, out.height, 0, 0);
        return new Picture(PNG.sync.write(out));
    }

    save(file) {
        fs.writeFileSync(file, this.png);
    }
}

// Everything the harness starts is stopped when it ends, however it ends.
const started = new Set();

function spawn(file, args, options) {
    const child = childProcess.spawn(file, args, options);
    started.add(child);
    child.on('exit', () => started.delete(child));
    return child;
}

process.on('exit', () => {
    for (const child of started)
        child.kill('SIGKILL');
});
for (const signal of ['SIGINT', 'SIGTERM'])
    process.on(signal, () => process.exit(1));

// Reads from a child's descriptor until the pattern is seen; gives its first group.
function told(stream, pattern, child, seconds, what) {
    return bounded(new Promise((resolve, reject) => {
        let text = '';
        stream.on('data', data => {
            text += data;
            const m = pattern.exec(text);
            if (m)
                resolve(m[1]);
        });
        child.on('exit', code => reject(new Error(`${what} ended (${code}): ${text}`)));
    }), seconds, what);
}

// A session bus of the browsers' own, from which nothing can be started: on a desktop bus, or
// on one the X server's autolaunch would start, GTK and Firefox start portals and an
// accessibility bus that outlive the test and mount file systems in its folders.
class SessionBus {
    static async start(folder) {
        const config = path.join(folder, 'session-bus.conf');
        fs.writeFileSync(config, `<!DOCTYPE busconfig PUBLIC
  "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
  "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`);
        const bus = spawn(executable('FIVEGAME_DBUS_DAEMON', ['dbus-daemon'], 'dbus'),
                          ['--config-file', config, '--nofork', '--print-address=1'],
                          {stdio: ['ignore', 'pipe', 'ignore']});
        const address = await told(bus.stdout, /^(\S+)\n/, bus, 20, 'the session bus');
        return {address, stop: () => bus.kill()};
    }
}

// A private X server, for the engines that show a window.
class XServer {
    static async start() {
        const xvfb = executable('FIVEGAME_XVFB', ['Xvfb'], 'xvfb');
        const server = spawn(
            xvfb, ['-displayfd', '3', '-screen', '0', '3840x2400x24', '-nolisten', 'tcp',
                   '-noreset'],
            {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
        const display = `:${await told(server.stdio[3], /^(\d+)\n/, server, 20,
                                       'the private X server')}`;
        return {display, stop: () => server.kill()};
    }
}

// What every engine's page offers; the engines differ only in how.
class Page {
    constructor(options) {
        this.width = options.width;
        this.height = options.height;
        this.ratio = options.ratio || 1;
        this.touch = Boolean(options.touch);
        this.language = options.language || 'zh-CN';
    }

    async waitFor(expression, seconds, what, poll = 50) {
        const deadline = Date.now() + seconds * 1000;
        let failed = '';
        for (;;) {
            // While the page loads, its scripts may not be there yet, or go with it.
            try {
                const value = await this.evaluate(expression);
                if (value)
                    return value;
                failed = '';
            } catch (error) {
                failed = `: ${error.message}`;
            }
            if (Date.now() > deadline)
                throw new Error(`waited ${seconds} s for ${what} (${expression})${failed}`);
            await sleep(poll);
        }
    }
}

// Key names as the test writes them ("Left", "F10", "Control+c"), as puppeteer knows them.
const PUPPETEER_KEYS = {
    Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Enter: 'Enter',
    Space: ' ', Escape: 'Escape', Tab: 'Tab', F10: 'F10', Backspace: 'Backspace',
    Home: 'Home', End: 'End', Alt: 'Alt', Control: 'Control', Shift: 'Shift', Delete: 'Delete',
};

class PuppeteerPage extends Page {
    constructor(browser, page, options) {
        super(options);
        this.browser = browser;
        this.page = page;
        this.said = [];
        page.on('console', message => {
            this.said.push([message.type(), message.text()]);
        });
        page.on('pageerror', error => this.said.push(['exception', String(error.stack || error)]));
        // A tab the page opens comes up in front of it, where its input would wait: it goes
        // behind again, as a player would come back to the game.
        page.on('popup', () => {
            if (!page.isClosed())
                page.bringToFront().catch(() => {});
        });
    }

    async setUp() {
        // A tab in the background is not drawn (Firefox's).
        await this.page.bringToFront();
        await this.page.setViewport(this.viewport(this.width, this.height));
        if (this.browser.engine === 'chromium') {
            // Headless Chromium takes no --lang: the page is told the language, and for touch a
            // phone's name (Qt tells a phone by it), as such a browser would tell them.
            this.cdp = await this.page.createCDPSession();
            const agent = await this.page.evaluate('navigator.userAgent');
            const override = {userAgent: agent, acceptLanguage: this.language};
            if (this.touch) {
                const version = agent.split('Chrome/')[1].split(' ')[0];
                override.userAgent = 'Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 ' +
                    `(KHTML, like Gecko) Chrome/${version} Mobile Safari/537.36`;
                override.platform = 'Linux armv8l';
            }
            await this.cdp.send('Emulation.setUserAgentOverride', override);
        }
    }

    viewport(width, height) {
        return {width, height, deviceScaleFactor: this.ratio, isMobile: this.touch,
                hasTouch: this.touch};
    }

    async go(url) {
        await bounded(this.page.goto(url, {waitUntil: 'load', timeout: 0}), 60, `${url} to load`);
    }

    async evaluate(expression) {
        return bounded(this.page.evaluate(expression), 30, expression);
    }

    async move(x, y) {
        await this.page.mouse.move(x, y);
    }

    async click(x, y, button = 'left') {
        await this.page.mouse.move(x, y);
        await this.page.mouse.down({button});
        await this.page.mouse.up({button});
    }

    async tap(x, y) {
        await this.page.touchscreen.tap(x, y);
    }

    async longPress(x, y, ms = 1200) {
        await this.page.touchscreen.touchStart(x, y);
        await sleep(ms);
        await this.page.touchscreen.touchEnd();
    }

    async key(name) {
        const keys = name.split('+').map(k => PUPPETEER_KEYS[k] || k);
        for (const k of keys.slice(0, -1))
            await this.page.keyboard.down(k);
        await this.page.keyboard.press(keys[keys.length - 1]);
        for (const k of keys.slice(0, -1).reverse())
            await this.page.keyboard.up(k);
    }

    async type(text) {
        await this.page.keyboard.type(text);
    }

    // Text from a phone's on-screen keyboard: composed, not typed key by key.
    async insertText(text) {
        if (this.cdp)
            await this.cdp.send('Input.insertText', {text});
        else
            await this.page.keyboard.type(text);
    }

    async resize(width, height) {
        this.width = width;
        this.height = height;
        await this.page.setViewport(this.viewport(width, height));
    }

    async screenshot() {
        return new Picture(Buffer.from(await bounded(
            this.page.screenshot({type: 'png', captureBeyondViewport: false}), 30,
            'a screenshot')));
    }

    // What the page said in its console, and its uncaught errors, as [level, text].
    async messages() {
        return this.said.slice();
    }

    // The tabs open beside this one.
    async others() {
        const pages = await this.browser.puppeteer.pages();
        return pages.filter(p => p !== this.page);
    }

    // Closes the tabs beside this one, which comes to the front again: a tab behind another
    // is not drawn, and its input waits.
    async closeOthers() {
        for (const other of await this.others())
            await other.close();
        await this.page.bringToFront();
    }

    // The network as the page sees it cut, or given back (Chromium's emulation).
    async setOffline(offline) {
        if (!this.cdp)
            throw new Error(`${this.browser.engine} cannot cut the network of one page`);
        await this.cdp.send('Network.enable');
        await this.cdp.send('Network.emulateNetworkConditions', {
            offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    }

    async close() {
        await this.page.close();
        if (this.context)
            await this.context.close();
    }
}

// Key names as WebDriver knows them.
const WEBDRIVER_KEYS = {
    Left: '\uE012', Right: '\uE014', Up: '\uE013', Down: '\uE015', Enter: '\uE007',
    Space: ' ', Escape: '\uE00C', Tab: '\uE004', F10: '\uE03A', Backspace: '\uE003',
    Home: '\uE011', End: '\uE010', Alt: '\uE00A', Control: '\uE009', Shift: '\uE008',
    Delete: '\uE017',
};

// WebKit's window cannot be made as narrow as a phone (its tool bar), so its pages are shown in
// a frame of the size asked for, at the window's top left corner, from the page's own origin
// (tests/web/pages/framed.html): the frame's document is the page, with that viewport, and it
// is what the scripts run in.
class WebDriverPage extends Page {
    constructor(browser, options) {
        super(options);
        this.browser = browser;
        this.driver = browser.driver;
        this.options = options;
    }

    // Back from the window's own document to the page's.
    async intoPage() {
        if (this.framed !== false)
            await this.driver.switchTo().frame(0);
    }

    async setUp() {
        this.main = await this.driver.getWindowHandle();
        this.framed = this.options.framed;
    }

    async go(url) {
        if (this.framed === false) {
            // The page itself, at the window's size, where a frame would change what is tried
            // (a service worker serves the frame's own page too).
            await this.driver.switchTo().defaultContent();
            await bounded(this.driver.get(url), 60, `${url} to load`);
            [this.width, this.height] = await this.driver.executeScript(
                'return [innerWidth, innerHeight]');
            return;
        }
        // The browser test's frame page, served beside the page (tests/web/pages).
        const where = new URL(url);
        const frame = `${where.origin}/framed.html#` +
            encodeURIComponent(`${where.pathname.slice(1)}${where.search} ` +
                               `${this.width}x${this.height}`);
        await this.driver.switchTo().defaultContent();
        await bounded(this.driver.get(frame), 60, `${url} to load`);
        await this.intoPage();
        await this.waitFor("document.readyState == 'complete' && location.href == 'about:srcdoc'",
                           60, `${url} to load`);
    }

    async evaluate(expression) {
        const answer = await bounded(this.driver.executeAsyncScript(
            'const done = arguments[arguments.length - 1];' +
            'Promise.resolve().then(() => (0, eval)(arguments[0])).then(' +
            '  v => done({value: v === undefined ? null : v}),' +
            '  e => done({error: `${e}` + (e && e.stack ? `\\n${e.stack}` : "")}));',
            expression), 30, expression);
        if (answer.error)
            throw new Error(`${expression}: ${answer.error}`);
        return answer.value;
    }

    async pointer(type, steps) {
        await this.driver.actions({async: true}).clear();
        const {Command, Name} = require('selenium-webdriver/lib/command');
        await this.driver.execute(new Command(Name.ACTIONS).setParameter('actions', [{
            type: 'pointer', id: type, parameters: {pointerType: type}, actions: steps}]));
    }

    async move(x, y) {
        await this.pointer('mouse', [
            {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'}]);
    }

    async click(x, y, button = 'left') {
        // WebKitGTK's driver never releases the right button it presses (the page is told of
        // the press and the menu it asks for, never of the release): the X server's own input
        // stands in for it there.
        if (button === 'right')
            return this.clickOnScreen(x, y, 3);
        const b = {left: 0, middle: 1, right: 2}[button];
        await this.pointer('mouse', [
            {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
            {type: 'pointerDown', button: b}, {type: 'pointerUp', button: b}]);
    }

    async clickOnScreen(x, y, button) {
        await this.driver.switchTo().defaultContent();
        const [left, top, bars] = await this.driver.executeScript(
            'return [screenX, screenY, outerHeight - innerHeight]');
        await this.intoPage();
        const r = this.ratio;
        childProcess.execFileSync(
            executable('FIVEGAME_XDOTOOL', ['xdotool'], 'xdotool'),
            ['mousemove', String(Math.round((left + x) * r)),
             String(Math.round((top + bars + y) * r)), 'click', String(button)],
            {env: {...process.env, DISPLAY: this.browser.display}});
    }

    // WebKitGTK's driver turns a touch into the mouse's press; there is no touch to emulate.
    async tap(x, y) {
        await this.click(x, y);
    }

    async longPress(x, y, ms = 1200) {
        await this.pointer('mouse', [
            {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
            {type: 'pointerDown', button: 0}, {type: 'pause', duration: ms},
            {type: 'pointerUp', button: 0}]);
    }

    async keys(steps) {
        const {Command, Name} = require('selenium-webdriver/lib/command');
        await this.driver.execute(new Command(Name.ACTIONS).setParameter('actions', [{
            type: 'key', id: 'keyboard', actions: steps}]));
    }

    async key(name) {
        const keys = name.split('+').map(k => WEBDRIVER_KEYS[k] || k);
        const steps = [];
        for (const k of keys)
            steps.push({type: 'keyDown', value: k});
        for (const k of keys.slice().reverse())
            steps.push({type: 'keyUp', value: k});
        await this.keys(steps);
    }

    async type(text) {
        const steps = [];
        for (const character of text)
            steps.push({type: 'keyDown', value: character}, {type: 'keyUp', value: character});
        await this.keys(steps);
    }

    async insertText(text) {
        await this.type(text);
    }

    async resize(width, height) {
        this.width = width;
        this.height = height;
        await this.driver.switchTo().defaultContent();
        await this.driver.executeScript(
            `const f = document.getElementById('page'); f.style.width = '${width}px';` +
            ` f.style.height = '${height}px';`);
        await this.intoPage();
    }

    async screenshot() {
        const whole = new Picture(Buffer.from(await bounded(this.driver.takeScreenshot(), 30,
                                                            'a screenshot'), 'base64'));
        return whole.cropped(Math.round(this.width * this.ratio),
                             Math.round(this.height * this.ratio));
    }

    // What the page said, kept by the frame (tests/web/pages/framed.html); unframed, nothing
    // tells it.
    async messages() {
        if (this.framed === false)
            return [];
        await this.driver.switchTo().defaultContent();
        const said = await this.driver.executeScript('return window.pageConsole || []');
        await this.intoPage();
        return said;
    }

    async others() {
        const handles = await this.driver.getAllWindowHandles();
        return handles.filter(h => h !== this.main);
    }

    async closeOthers() {
        for (const handle of await this.others()) {
            await this.driver.switchTo().window(handle);
            await this.driver.close();
        }
        await this.driver.switchTo().window(this.main);
        await this.intoPage();
    }

    async close() {
        await this.browser.close();
    }
}

// One running browser of an engine; Firefox and WebKit take the language, and WebKit the
// pixel ratio, when they start.
class Browser {
    constructor(engine, settings) {
        this.engine = engine;
        this.settings = settings;
        this.profile = fs.mkdtempSync(path.join(os.tmpdir(), `fivegame-${engine}-`));
    }

    async start(environment) {
        const {language, ratio, webgl} = this.settings;
        const env = {...process.env, ...environment};
        // A screen of its own for each browser that shows a window: on a shared one, a window
        // covered by another's is not drawn (Firefox's).
        if (this.engine !== 'chromium') {
            this.xserver = await XServer.start();
            env.DISPLAY = this.xserver.display;
        }
        if (this.engine === 'chromium') {
            const puppeteer = require('puppeteer-core');
            const args = ['--no-first-run', '--disable-background-networking',
                          '--disable-component-update', '--disable-sync', '--disable-quic',
                          '--disable-default-apps', '--disable-extensions', '--mute-audio'];
            // WebGL without a GPU, or none at all.
            args.push(...(webgl === false ? ['--disable-webgl', '--disable-3d-apis']
                                          : ['--use-angle=swiftshader',
                                             '--enable-unsafe-swiftshader']));
            // The sandbox cannot start as root; for anyone else it stays.
            if (asRoot)
                args.push('--no-sandbox');
            this.puppeteer = await puppeteer.launch({
                executablePath: executable('FIVEGAME_CHROMIUM', ['chromium'], 'chromium'),
                headless: true, pipe: true, args, userDataDir: this.profile, env,
                defaultViewport: null, protocolTimeout: 30000});
        } else if (this.engine === 'firefox') {
            const puppeteer = require('puppeteer-core');
            const prefs = {'intl.accept_languages': language,
                           // A link the page opens goes to a tab, as a player's would.
                           'browser.link.open_newwindow': 3};
            if (webgl === false)
                prefs['webgl.disabled'] = true;
            if (this.settings.touch) {
                // A phone's Firefox: touch events, and its name (Qt tells a phone by it).
                prefs['dom.w3c_touch_events.enabled'] = 1;
                prefs['dom.maxtouchpoints.testing.value'] = 5;
                prefs['general.useragent.override'] =
                    'Mozilla/5.0 (Android 13; Mobile; rv:128.0) Gecko/128.0 Firefox/128.0';
            }
            this.puppeteer = await puppeteer.launch({
                browser: 'firefox', protocol: 'webDriverBiDi',
                executablePath: executable('FIVEGAME_FIREFOX', ['firefox-esr', 'firefox'],
                                           'firefox-esr'),
                // Headless Firefox has no WebGL; headed, it draws with Mesa's on the X server.
                headless: false, userDataDir: this.profile, extraPrefsFirefox: prefs,
                env: {...env, MOZ_CRASHREPORTER_DISABLE: '1'},
                defaultViewport: null, protocolTimeout: 30000});
        } else {
            await this.startWebKit(env, language, ratio, webgl);
        }
    }

    async startWebKit(env, language, ratio, webgl) {
        this.display = env.DISPLAY;
        const {Builder} = require('selenium-webdriver');
        const driver = executable('FIVEGAME_WEBKITWEBDRIVER', ['WebKitWebDriver'],
                                  'webkit2gtk-driver');
        // WebKitGTK takes the page's language from the C library's locale: one of the test's
        // own, so that nothing is asked of the machine's.
        const locale = `${language.replace('-', '_')}.UTF-8`;
        const locales = path.join(this.profile, 'locales');
        fs.mkdirSync(locales, {recursive: true});
        childProcess.execFileSync('localedef', ['-i', language.replace('-', '_'), '-f', 'UTF-8',
                                                path.join(locales, locale)], {stdio: 'ignore'});
        const port = await freePort();
        this.server = spawn(driver, [`--port=${port}`, '--host=127.0.0.1'], {
            env: {...env, GDK_SCALE: String(ratio),
                  GDK_DPI_SCALE: '1', LANG: locale, LC_ALL: locale, LOCPATH: locales,
                  XDG_CACHE_HOME: path.join(this.profile, 'cache'),
                  XDG_DATA_HOME: path.join(this.profile, 'data'),
                  XDG_CONFIG_HOME: path.join(this.profile, 'config')},
            stdio: ['ignore', 'ignore', 'ignore']});
        await bounded((async () => {
            for (;;) {
                try {
                    const response = await fetch(`http://127.0.0.1:${port}/status`);
                    if (response.ok)
                        return;
                } catch (e) {
                    // not yet
                }
                await sleep(100);
            }
        })(), 20, 'WebKitWebDriver to start');
        const args = ['--automation'];
        if (webgl === false)
            args.push('--enable-webgl=false');
        this.driver = await bounded(new Builder().usingServer(`http://127.0.0.1:${port}`)
                                        .withCapabilities({
                                            browserName: 'MiniBrowser',
                                            'webkitgtk:browserOptions': {binary: miniBrowser(),
                                                                         args}})
                                        .build(), 60, 'MiniBrowser to start');
        // Large enough for any page the test asks for: its frame is set to the page's size.
        await this.driver.manage().window().setRect({x: 0, y: 0, width: 2600, height: 1500});
    }

    async page(options) {
        if (this.engine === 'webkit') {
            const page = new WebDriverPage(this, options);
            await page.setUp();
            return page;
        }
        // A page of its own browser context has nothing of the others': no service worker,
        // no cache.
        const context = options.fresh ? await this.puppeteer.createBrowserContext() : null;
        const page = new PuppeteerPage(this, await (context || this.puppeteer).newPage(),
                                       options);
        page.context = context;
        await page.setUp();
        return page;
    }

    async close() {
        if (this.closed)
            return;
        this.closed = true;
        try {
            if (this.puppeteer)
                await bounded(this.puppeteer.close(), 20, 'the browser to close');
            if (this.driver)
                await bounded(this.driver.quit(), 20, 'the browser to close');
        } catch (e) {
            // it is stopped below
        }
        const process = this.puppeteer && this.puppeteer.process();
        if (process)
            process.kill('SIGKILL');
        if (this.server)
            this.server.kill('SIGKILL');
        if (this.xserver)
            this.xserver.stop();
        this.puppeteer = this.driver = this.server = this.xserver = null;
        // A browser's own processes can still be writing into it a moment after the browser
        // is stopped (WebKit's shader cache): tried again for up to 5.5 s.
        fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    }
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = require('net').createServer();
        server.listen(0, '127.0.0.1', () => {
            const port = server.address().port;
            server.close(() => resolve(port));
        });
        server.on('error', reject);
    });
}

// The browsers of one engine the test needs, started as it asks for them: one for each setting
// that the engine takes only as it starts (Firefox: the language; WebKit: the language and the
// pixel ratio), one alone for Chromium, which takes them for each page.
class Browsers {
    constructor(engine) {
        if (!ENGINES.includes(engine))
            throw new Error(`no engine ${engine}: one of ${ENGINES.join(', ')}`);
        this.engine = engine;
        this.running = new Map();
    }

    // What the browsers run in: a private X server for those that show a window, and a
    // private session bus, in a folder of the test's own.
    async environment() {
        if (!this.settled) {
            this.folder = fs.mkdtempSync(path.join(os.tmpdir(), `fivegame-${this.engine}-run-`));
            const runtime = path.join(this.folder, 'runtime');
            fs.mkdirSync(runtime, {mode: 0o700});
            this.bus = await SessionBus.start(this.folder);
            this.settled = {DBUS_SESSION_BUS_ADDRESS: this.bus.address, XDG_RUNTIME_DIR: runtime,
                            NO_AT_BRIDGE: '1', GTK_USE_PORTAL: '0'};
        }
        return this.settled;
    }

    async page(options = {}) {
        const settings = {language: options.language || 'zh-CN', ratio: options.ratio || 1,
                          webgl: options.webgl !== false, touch: Boolean(options.touch)};
        const key = this.engine === 'chromium' ? `webgl=${settings.webgl}`
                  : this.engine === 'firefox'
                  ? `${settings.language} webgl=${settings.webgl} touch=${settings.touch}`
                  : `${settings.language} ${settings.ratio} webgl=${settings.webgl}`;
        let browser = this.running.get(key);
        if (browser && (browser.closed || this.engine === 'webkit')) {
            // WebDriver gives one window a session: a new page is a new browser.
            await browser.close();
            browser = null;
        }
        if (!browser) {
            browser = new Browser(this.engine, settings);
            await browser.start(await this.environment());
            this.running.set(key, browser);
        }
        // The page a failure is shown from.
        try {
            this.last = await browser.page({...options, ...settings});
        } catch (error) {
            // A browser that no longer opens a tab (Firefox's, now and then, under load) is
            // started again, once.
            console.log(`  ${this.engine} opened no tab (${error.message}); started again`);
            await browser.close();
            browser = new Browser(this.engine, settings);
            await browser.start(await this.environment());
            this.running.set(key, browser);
            this.last = await browser.page({...options, ...settings});
        }
        return this.last;
    }

    // An engine whose pixel ratio is set as a whole number only (WebKitGTK's GDK_SCALE).
    wholeRatiosOnly() {
        return this.engine === 'webkit';
    }

    // An engine that can give the page touches.
    hasTouch() {
        return this.engine !== 'webkit';
    }

    async close() {
        for (const browser of this.running.values())
            await browser.close();
        this.running.clear();
        if (this.bus)
            this.bus.stop();
        this.bus = this.settled = null;
        if (this.folder)
            fs.rmSync(this.folder, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    }
}

module.exports = {Browsers, Picture, ENGINES, sleep, bounded};
