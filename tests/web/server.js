'use strict';
// The build served on 127.0.0.1 by the server of scripts/play-web, with the browser tests' own
// pages beside it (pages/); or a site served by Python's plain static server, as any host
// would serve the package: no types beyond its own, no compression, no headers of ours. On any
// free port or on the one given; stop() resolves once the server has ended.

const childProcess = require('child_process');
const path = require('path');

// A server started with these arguments, ready once it prints its port; what it says of each
// request (Python's own) goes nowhere.
function start(args, told, errors = 'inherit') {
    const server = childProcess.spawn('/usr/bin/python3', args,
                                      {stdio: ['ignore', 'pipe', errors]});
    process.on('exit', () => server.kill());
    const ended = new Promise(done => server.on('exit', done));
    const stop = () => {
        server.kill();
        return ended;
    };
    return new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', data => {
            said += data;
            const m = told.exec(said);
            if (m)
                resolve({address: `http://127.0.0.1:${m[1]}/`, port: Number(m[1]), stop});
        });
        server.on('exit', code => reject(new Error(`the web server ended (${code})`)));
    });
}

function serve(build, port = 0) {
    return start([path.join(__dirname, '..', '..', 'scripts', 'lib', 'web_server.py'), build,
                  String(port), '--also', path.join(__dirname, 'pages')],
                 /Open http:\/\/127\.0\.0\.1:(\d+)\//);
}

function servePlain(site, port = 0) {
    return start(['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1',
                  '--directory', site], /port (\d+)/, 'ignore');
}

module.exports = {serve, servePlain};
