'use strict';
// The build served on 127.0.0.1 by the server of scripts/play-web, with the browser tests' own
// pages beside it (pages/).

const childProcess = require('child_process');
const path = require('path');

function serve(build) {
    const server = childProcess.spawn(
        '/usr/bin/python3', [path.join(__dirname, '..', '..', 'scripts', 'lib', 'web_server.py'),
                             build, '0', '--also', path.join(__dirname, 'pages')],
        {stdio: ['ignore', 'pipe', 'inherit']});
    process.on('exit', () => server.kill());
    return new Promise((resolve, reject) => {
        let told = '';
        server.stdout.on('data', data => {
            told += data;
            const m = /Open (http:\/\/\S+?\/)/.exec(told);
            if (m)
                resolve({address: m[1], stop: () => server.kill()});
        });
        server.on('exit', code => reject(new Error(`the web server ended (${code})`)));
    });
}

module.exports = {serve};
