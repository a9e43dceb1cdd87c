// A local https server for the updater's tests and benchmark: a test CA and
// a certificate for 127.0.0.1 made with openssl, files served from a folder,
// and a few misbehaving routes.
//
//   /files/<name>       the file, with its length announced
//   /nolength/<name>    the file, sent in chunks without a length
//   /truncated/<name>   half the file, then the connection cut (full length announced)
//   /redirect?to=<url>  a 302 to <url>
//
// As a program it prints one JSON line {port, ca, untrustedCa} and serves
// until its standard input closes: `node scripts/update-server.mjs <root> <certs folder>`.

import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:https';
import { join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';

function openssl(args) {
  execFileSync('openssl', args, { stdio: ['ignore', 'ignore', 'pipe'] });
}

/** A CA (ca.pem) and a certificate for 127.0.0.1 signed by it (server.pem, server.key) in `dir`. */
export function makeCertificates(dir, name = 'ca') {
  mkdirSync(dir, { recursive: true });
  const p = (f) => join(dir, f);
  if (existsSync(p(`${name}.pem`))) return { ca: p(`${name}.pem`), cert: p(`${name}-server.pem`), key: p(`${name}-server.key`) };
  openssl(['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-days', '2',
    '-subj', `/CN=Quillora test ${name}`, '-keyout', p(`${name}.key`), '-out', p(`${name}.pem`),
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign']);
  openssl(['req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-subj', '/CN=127.0.0.1',
    '-keyout', p(`${name}-server.key`), '-out', p(`${name}-server.csr`)]);
  const ext = p(`${name}-server.ext`);
  execFileSync('sh', ['-c', `printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > '${ext}'`]);
  openssl(['x509', '-req', '-in', p(`${name}-server.csr`), '-CA', p(`${name}.pem`), '-CAkey', p(`${name}.key`),
    '-CAcreateserial', '-days', '2', '-extfile', ext, '-out', p(`${name}-server.pem`)]);
  return { ca: p(`${name}.pem`), cert: p(`${name}-server.pem`), key: p(`${name}-server.key`) };
}

/**
 * Serves `root` over https on 127.0.0.1 at a free port with a certificate of
 * the CA named `caName` in `certs`. Resolves with {port, url(path), close()}.
 */
export function startUpdateServer({ root, certs, caName = 'ca' }) {
  const { cert, key } = makeCertificates(certs, caName);
  const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, (req, res) => {
    const url = new URL(req.url ?? '/', 'https://127.0.0.1');
    const [, route, ...rest] = url.pathname.split('/');
    if (route === 'redirect') {
      res.writeHead(302, { Location: url.searchParams.get('to') ?? '/' });
      res.end();
      return;
    }
    const name = normalize(decodeURIComponent(rest.join('/')));
    const file = join(root, name);
    if (name.startsWith('..') || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    const size = statSync(file).size;
    if (route === 'files') {
      res.writeHead(200, { 'Content-Length': size, 'Content-Type': 'application/octet-stream' });
      createReadStream(file).pipe(res);
    } else if (route === 'nolength') {
      res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
      createReadStream(file).pipe(res);
    } else if (route === 'truncated') {
      res.writeHead(200, { 'Content-Length': size });
      const half = readFileSync(file).subarray(0, Math.floor(size / 2));
      res.write(half, () => res.destroy());
    } else {
      res.writeHead(404);
      res.end('not found');
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        port,
        url: (path) => `https://127.0.0.1:${port}${path}`,
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [root, certs] = process.argv.slice(2);
  const trusted = makeCertificates(certs, 'ca');
  const other = makeCertificates(certs, 'untrusted');
  const served = await startUpdateServer({ root, certs });
  const foreign = await startUpdateServer({ root, certs, caName: 'untrusted' });
  process.stdout.write(JSON.stringify({ port: served.port, untrustedPort: foreign.port, ca: trusted.ca, untrustedCa: other.ca }) + '\n');
  process.stdin.resume();
  process.stdin.on('end', () => process.exit(0));
}
