// A local server for build-web/: the page, its script and its module, each
// sent gzipped when web.sh made a .gz beside it and the browser accepts it
// (the module shrinks to about a third).
//
//   node web/serve.mjs DIR [PORT]     (run by ./web.sh serve; the browser test imports serve)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png' };

// Resolves to the listening server; port 0 takes a free one.
export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(req.url.split('?')[0]);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let sent = file;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz') &&
        fs.statSync(file + '.gz').mtimeMs >= fs.statSync(file).mtimeMs) {
      sent = file + '.gz';
      headers['Content-Encoding'] = 'gzip';
      // The page's loading bar counts the module's bytes as they come.
      headers['X-Yorie-Size'] = String(fs.statSync(file).size);
    }
    headers['Content-Length'] = String(fs.statSync(sent).size);
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(sent).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port] = process.argv.slice(2);
  const server = await serve(dir, Number(port || 8080));
  console.log(`web.sh: serving ${dir} on http://127.0.0.1:${server.address().port}/ (Ctrl-C ends it)`);
}
