'use strict';
// The build served on 127.0.0.1 by the server of scripts/play-web, with the browser tests' own
// pages beside it (pages/), on any free port or on the one given; stop() resolves once the
// server has ended.

const childProcess = require('child_process');
const path = require('path');

function serve(build, port = 0) {
    const server = childProcess.spawn(
        '/usr/bin/python3', [path.join(__dirname, '..', '..', 'scripts', 'lib', 'web_server.py'),
                             build, String(port), '--also', path.join(__dirname, 'pages')],
        {stdio: ['ignore', 'pipe', 'inherit']});
    process.on('exit', () => server.kill());
    const ended = new Promise(done => server.on('exit', done));
    const stop = () => {
        server.kill();
        return ended;
    };
    return new Promise((resolve, reject) => {
        let told = '';
        server.stdout.on('data', data => {
            told += data;
            const m = /Open (http:\/\/\S+?\/)/.exec(told);
            if (m)
                resolve({address: m[1], port: Number(new URL(m[1]).port), stop});
        });
        server.on('exit', code => reject(new Error(`the web server ended (${code})`)));
    });
}

module.exports = {serve};
