#!/usr/bin/env python3
"""Serves the built page (`make web`) on the loopback interface as a deploy
should serve it, for `make serve-web`:

  scripts/serve-web.py [--port N] DIR

- each file compressed as the browser accepts it, from the copies the build
  wrote beside it (FILE.br, FILE.gz), with Vary: Accept-Encoding;
- a file asked for by the current build's name (?build=..., as the page asks
  for its script, style and WebAssembly) cached for a year as immutable,
  everything else (the page, its service worker, manifest and icons)
  revalidated at each use (no-cache, with an ETag);
- the page's Content-Security-Policy as a header too, with frame-ancestors
  (which the page's meta tag cannot carry), and nosniff.

docs/page.md lists the same headers for a real server. Standard library
only; GET and HEAD.
"""
import argparse
import hashlib
import http.server
import os
import re
import sys
import urllib.parse

kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
}
# Best first: the copies the build writes, and the Content-Encoding of each.
kEncodings = [('br', '.br'), ('gzip', '.gz')]
kPolicy = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' blob:; "
           "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'")
kImmutable = 'public, max-age=31536000, immutable'
kRevalidated = 'no-cache'


def CurrentBuild(site):
    """The build's name, as the built service worker carries it."""
    try:
        with open(os.path.join(site, 'service-worker.js'), encoding='utf-8') as worker:
            found = re.search(r"const kBuild = '([0-9a-f]+)';", worker.read())
    except OSError:
        return None
    return found.group(1) if found else None


def AcceptedEncodings(header):
    """The content codings an Accept-Encoding header accepts (q > 0)."""
    accepted = set()
    for item in header.split(','):
        name, _, parameters = item.strip().partition(';')
        quality = re.search(r'q=([0-9.]+)', parameters)
        if name and not (quality and float(quality.group(1)) == 0):
            accepted.add(name.strip().lower())
    return accepted


class PageHandler(http.server.BaseHTTPRequestHandler):
    site = ''
    protocol_version = 'HTTP/1.1'

    def version_string(self):
        return 'slopewright-serve-web'

    def do_GET(self):
        self.Answer(with_body=True)

    def do_HEAD(self):
        self.Answer(with_body=False)

    def Answer(self, with_body):
        address = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(address.path).lstrip('/') or 'index.html'
        file = os.path.realpath(os.path.join(self.site, name))
        kind = kTypes.get(os.path.splitext(file)[1])
        if not file.startswith(self.site + os.sep) or not os.path.isfile(file) or kind is None:
            self.send_error(404)
            return
        accepted = AcceptedEncodings(self.headers.get('Accept-Encoding', ''))
        encoding = None
        for coding, suffix in kEncodings:
            if coding in accepted and os.path.isfile(file + suffix):
                encoding, file = coding, file + suffix
                break
        with open(file, 'rb') as opened:
            body = opened.read()
        tag = '"%s"' % hashlib.sha256(body).hexdigest()[:32]
        build = urllib.parse.parse_qs(address.query).get('build', [None])[0]
        current = build is not None and build == CurrentBuild(self.site)

        status = 304 if self.headers.get('If-None-Match') == tag else 200
        self.send_response(status)
        self.send_header('Content-Type', kind)
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', kImmutable if current else kRevalidated)
        self.send_header('ETag', tag)
        self.send_header('Content-Security-Policy', kPolicy)
        self.send_header('X-Content-Type-Options', 'nosniff')
        if status == 200:
            self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if with_body and status == 200:
            self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description='Serves the built page at http://127.0.0.1:PORT/.')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('site', help='the built page (build-web)')
    arguments = parser.parse_args()
    PageHandler.site = os.path.realpath(arguments.site)
    if not os.path.isfile(os.path.join(PageHandler.site, 'index.html')):
        sys.exit(f'serve-web: no index.html in {arguments.site} (run make web)')
    server = http.server.ThreadingHTTPServer(('127.0.0.1', arguments.port), PageHandler)
    print(f'Slopewright at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
