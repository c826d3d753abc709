#!/usr/bin/env python3
"""The browser test: serves build/web on loopback through the game's own gateway
(tarvik-gateway --web-root, when it is built; Python's HTTP server otherwise or with
--server=python), opens it in Debian's headless chromium and
drives it through the DevTools protocol (the standard library only). It checks that the title
screen appears (from the game's own interface dump, --ui-dump, on the console), that keys reach
the main menu, and that an option changed there is still set after the page is reloaded
(the user folder lives on IndexedDB); then, on an emulated phone with touch, that the title
asks for a tap, a tap opens the main menu, and the canvas follows the viewport at the device's
pixel ratio in both orientations. Prints one line per step and the times it took.

    scripts/web_test.py [--site build/web] [--server auto|gateway|python] [--gateway PATH]
                        [--chromium chromium] [--keep-profile DIR]
"""
import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

STEP_TIMEOUT = 60.0


# --- a static server for the page ------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.data': 'application/octet-stream'}

    def log_message(self, *args):
        pass


class PythonSite:
    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}'
        self.name = "Python's HTTP server"

    def close(self):
        self.server.shutdown()


class GatewaySite:
    """tarvik-gateway on a port of the system's choosing, serving the site at /."""

    def __init__(self, gateway, site):
        self.process = subprocess.Popen(
            [gateway, '--listen=127.0.0.1:0', f'--web-root={site}'],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        deadline = time.time() + STEP_TIMEOUT
        while time.time() < deadline:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError('the gateway ended: ' + ''.join(self.lines)[-2000:])
            self.lines.append(line)
            match = re.search(r'gateway listening on (http://[0-9.]+:[0-9]+)', line)
            if match:
                self.url = match.group(1)
                break
        else:
            raise RuntimeError('the gateway never said where it listens')
        # Someone has to read what it prints while it runs, or a full pipe would stall it.
        threading.Thread(target=self._drain, daemon=True).start()
        self.name = 'the gateway'

    def _drain(self):
        for line in self.process.stdout:
            self.lines.append(line)

    def check_types(self):
        """The types chromium relies on: application/wasm for the streaming compile."""
        wanted = {'/': 'text/html', '/tarvik.js': 'text/javascript',
                  '/tarvik.wasm': 'application/wasm', '/tarvik.data': 'application/octet-stream'}
        for path, kind in wanted.items():
            request = urllib.request.Request(self.url + path, method='HEAD')
            with urllib.request.urlopen(request) as answer:
                got = answer.headers.get('Content-Type', '')
            if not got.startswith(kind):
                raise RuntimeError(f'the gateway sends {path} as {got!r}, not {kind}')

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def serve(args):
    if args.server != 'python' and os.path.exists(args.gateway):
        site = GatewaySite(args.gateway, args.site)
        try:
            site.check_types()
        except Exception:
            site.close()
            raise
        return site
    if args.server == 'gateway':
        raise RuntimeError(f'no gateway at {args.gateway} (make web-test builds it)')
    return PythonSite(args.site)


# --- a minimal WebSocket client (RFC 6455, client side, text frames) ---------------------------

class WebSocket:
    def __init__(self, url):
        assert url.startswith('ws://')
        host_port, _, path = url[5:].partition('/')
        host, _, port = host_port.partition(':')
        self.sock = socket.create_connection((host, int(port)), timeout=STEP_TIMEOUT)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f'GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n'
                   f'Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n'
                   'Sec-WebSocket-Version: 13\r\n\r\n')
        self.sock.sendall(request.encode())
        response = b''
        while b'\r\n\r\n' not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError('DevTools closed the connection during the handshake')
            response += chunk
        head, _, self.buffer = response.partition(b'\r\n\r\n')
        if b' 101 ' not in head.split(b'\r\n')[0]:
            raise RuntimeError('DevTools refused the WebSocket: ' + head.decode(errors='replace'))

    def send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        header = bytearray([0x81])
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 65536:
            header.append(0x80 | 126)
            header += struct.pack('>H', n)
        else:
            header.append(0x80 | 127)
            header += struct.pack('>Q', n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError('DevTools closed the connection')
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def receive(self):
        message = b''
        while True:
            first, second = self._read(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack('>H', self._read(2))[0]
            elif n == 127:
                n = struct.unpack('>Q', self._read(8))[0]
            payload = self._read(n)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise RuntimeError('DevTools closed the connection')
            if opcode in (0x1, 0x2, 0x0):
                message += payload
                if first & 0x80:
                    return message.decode(errors='replace')


# --- the DevTools session -----------------------------------------------------------------------

class Browser:
    def __init__(self, chromium, profile, flags=()):
        # A file, not a pipe: nobody reads chromium's chatter while it runs, and a full pipe
        # would stall it.
        self.log = open(os.path.join(profile, 'chromium.log'), 'w+')
        self.process = subprocess.Popen(
            [chromium, '--headless', '--no-sandbox', '--use-gl=swiftshader',
             '--enable-unsafe-swiftshader', '--window-size=960,540', '--no-first-run',
             '--no-default-browser-check', '--autoplay-policy=no-user-gesture-required',
             f'--user-data-dir={profile}', '--remote-debugging-port=0', *flags, 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=self.log)
        port = self._devtools_port(profile)
        pages = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list'))
        page = next(p for p in pages if p.get('type') == 'page')
        self.ws = WebSocket(page['webSocketDebuggerUrl'])
        self.next_id = 0
        self.console = []
        self.call('Runtime.enable')
        self.call('Page.enable')

    def _devtools_port(self, profile):
        # Chromium writes the port it chose into the profile.
        path = os.path.join(profile, 'DevToolsActivePort')
        deadline = time.time() + STEP_TIMEOUT
        while time.time() < deadline:
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            if self.process.poll() is not None:
                self.log.seek(0)
                raise RuntimeError('chromium ended: ' + self.log.read()[-2000:])
            time.sleep(0.05)
        raise RuntimeError('chromium did not open its DevTools port')

    def _handle_event(self, message):
        if message.get('method') == 'Runtime.consoleAPICalled':
            params = message['params']
            text = ' '.join(str(a.get('value', a.get('description', '')))
                            for a in params.get('args', []))
            self.console.append((time.time(), text))
        elif message.get('method') == 'Runtime.exceptionThrown':
            details = message['params']['exceptionDetails']
            text = details.get('exception', {}).get('description') or details.get('text')
            self.console.append((time.time(), 'EXCEPTION: ' + str(text)))

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})
            self._handle_event(message)

    def pump(self, seconds):
        """Reads events for a while (the console lines arrive as events)."""
        self.ws.sock.settimeout(0.05)
        deadline = time.time() + seconds
        try:
            while time.time() < deadline:
                try:
                    self._handle_event(json.loads(self.ws.receive()))
                except (socket.timeout, TimeoutError):
                    pass
        finally:
            self.ws.sock.settimeout(STEP_TIMEOUT)

    def wait_for_console(self, predicate, since, what, timeout=STEP_TIMEOUT):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for at, text in self.console[since:]:
                if text.startswith('EXCEPTION') or 'Aborted' in text:
                    raise RuntimeError(f'the page failed while waiting for {what}: {text}')
                if predicate(text):
                    return at, text
            self.pump(0.1)
        tail = '\n  '.join(t for _, t in self.console[-15:])
        raise RuntimeError(f'timed out waiting for {what}; last console lines:\n  {tail}')

    def key(self, code, key, key_code):
        for kind in ('keyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', type=kind, code=code, key=key,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)
            self.pump(0.12)

    def tap(self, x, y):
        point = [{'x': x, 'y': y, 'id': 1}]
        self.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=point)
        self.pump(0.15)
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
        self.pump(0.15)

    def close(self):
        try:
            self.call('Browser.close')
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


KEYS = {'down': ('ArrowDown', 'ArrowDown', 40), 'up': ('ArrowUp', 'ArrowUp', 38),
        'right': ('ArrowRight', 'ArrowRight', 39), 'left': ('ArrowLeft', 'ArrowLeft', 37),
        'enter': ('Enter', 'Enter', 13), 'escape': ('Escape', 'Escape', 27),
        'space': ('Space', ' ', 32)}


def ui_dumps(browser, since):
    return [t[len('UiDump: '):] for _, t in browser.console[since:] if t.startswith('UiDump: ')]


def last_dump(browser):
    dumps = ui_dumps(browser, 0)
    return dumps[-1] if dumps else ''


def focused(dump):
    """The entry that carries the focus mark, e.g. 'Button "Options"'."""
    for entry in dump.split('; '):
        if entry.endswith('*'):
            return entry[:-1]
    return ''


def press_until(browser, key, target, what, limit=12):
    """Presses `key` until the focused entry contains `target`."""
    for _ in range(limit):
        browser.pump(0.2)
        if target in focused(last_dump(browser)):
            return
        browser.key(*KEYS[key])
    browser.pump(0.3)
    if target not in focused(last_dump(browser)):
        raise RuntimeError(f'the focus never reached {what}; the screen shows: {last_dump(browser)}')


def run(args):
    server = serve(args)
    try:
        return run_on(args, server)
    finally:
        server.close()


def run_on(args, server):
    print(f'web-test: {server.name} serves the page at {server.url}/')
    url = f'{server.url}/?arg=--ui-dump'
    profile = args.keep_profile or tempfile.mkdtemp(prefix='tarvik-web-test-')
    browser = Browser(args.chromium, profile)
    timings = {}
    try:
        start = time.time()
        browser.call('Page.navigate', url=url)
        # The title screen: its first dump holds the press-any-key prompt.
        at, dump = browser.wait_for_console(lambda t: t.startswith('UiDump: '), 0, 'the first frame')
        timings['first frame'] = at - start
        print(f'web-test: first frame after {at - start:.2f} s: {dump[:160]}')
        title_dump = last_dump(browser)

        # Any key leads to the main menu, whose buttons take the focus.
        since = len(browser.console)
        browser.pump(0.5)
        browser.key(*KEYS['enter'])
        browser.wait_for_console(lambda t: t.startswith('UiDump: ') and '*' in t, since,
                                 'the main menu')
        browser.pump(0.5)
        menu = last_dump(browser)
        if menu == title_dump:
            raise RuntimeError('the key did not change the screen')
        print(f'web-test: keys reach the main menu: {menu[:160]}')
        if '"Quit"' in menu:
            raise RuntimeError('the main menu shows a Quit button in the browser')

        # Options: the language is the first setting; choosing French changes every text.
        press_until(browser, 'down', '"Options"', 'the Options button')
        browser.key(*KEYS['enter'])
        browser.pump(0.6)
        before = last_dump(browser)
        print(f'web-test: options page: {before[:200]}')
        since_change = len(browser.console)
        change_language(browser)
        browser.wait_for_console(lambda t: 'user folder stored' in t, since_change,
                                 'the user folder being stored')
        changed = last_dump(browser)
        print(f'web-test: option changed: {focused(changed)}')

        # Reload: the page starts anew and reads the user folder back from IndexedDB.
        mark = len(browser.console)
        browser.call('Page.reload', ignoreCache=True)
        browser.wait_for_console(lambda t: t.startswith('UiDump: '), mark, 'the first frame after reload')
        browser.pump(0.5)
        browser.key(*KEYS['enter'])
        browser.wait_for_console(lambda t: t.startswith('UiDump: ') and '*' in t, mark,
                                 'the main menu after reload')
        browser.pump(0.5)
        reloaded = last_dump(browser)
        print(f'web-test: after reload: {reloaded[:160]}')
        if reloaded == menu:
            raise RuntimeError('the changed option was lost on reload: the menu reads as before')
        if '"Play"' in reloaded or '"Jouer"' not in reloaded:
            raise RuntimeError('the menu is not in French after reload')
        untranslated = [d for d in ui_dumps(browser, 0) if re.search(r'"UI_[A-Z0-9_]+"', d)]
        if untranslated:
            raise RuntimeError(f'a text shows its translation key: {untranslated[0][:200]}')
        timings['keyboard and reload'] = time.time() - start
    finally:
        browser.close()
        if not args.keep_profile:
            shutil.rmtree(profile, ignore_errors=True)
    touch_start = time.time()
    run_touch(args, server)
    timings['touch'] = time.time() - touch_start
    print('web-test: passed (' + ', '.join(f'{k} {v:.2f} s' for k, v in timings.items()) + ')')
    return 0


def canvas_size(browser, since):
    """The canvas's last size in its own pixels, from the backend's console line."""
    sizes = [t for _, t in browser.console[since:] if t.startswith('WebBackend: canvas ')]
    if not sizes:
        return None
    width, height = sizes[-1].split()[2].split('x')
    return int(width), int(height)


def run_touch(args, server):
    """A phone: touch emulation, a tall viewport at three device pixels per CSS pixel, then
    turned on its side. The title asks for a tap, a tap opens the main menu, and the canvas
    follows the viewport at the device's pixel ratio in both orientations."""
    url = f'{server.url}/?arg=--ui-dump'
    profile = tempfile.mkdtemp(prefix='tarvik-web-touch-')
    browser = Browser(args.chromium, profile)
    try:
        browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        browser.call('Emulation.setDeviceMetricsOverride', width=390, height=844,
                     deviceScaleFactor=3, mobile=True)
        browser.call('Page.navigate', url=url)
        browser.wait_for_console(lambda t: t.startswith('UiDump: '), 0, 'the first frame on touch')
        browser.pump(1.0)
        title = ' '.join(ui_dumps(browser, 0))
        if 'Press start' in title:
            raise RuntimeError(f'the title asks for a key on a touch screen: {title[:200]}')
        if canvas_size(browser, 0) != (1170, 2532):
            raise RuntimeError(f'the portrait canvas is {canvas_size(browser, 0)}, not 1170x2532')
        since = len(browser.console)
        browser.tap(195, 422)
        browser.wait_for_console(lambda t: t.startswith('UiDump: ') and '"Play"' in t, since,
                                 'the main menu after a tap')
        print(f'web-test: touch: a tap reaches the main menu: {last_dump(browser)[:120]}')
        since = len(browser.console)
        browser.call('Emulation.setDeviceMetricsOverride', width=844, height=390,
                     deviceScaleFactor=3, mobile=True)
        browser.wait_for_console(lambda t: t.startswith('WebBackend: canvas '), since,
                                 'the canvas turned to landscape')
        if canvas_size(browser, since) != (2532, 1170):
            raise RuntimeError(f'the landscape canvas is {canvas_size(browser, since)}')
        print('web-test: touch: the canvas follows the phone in both orientations')
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def change_language(browser):
    """From the first tab, into the page to the language list, and French chosen in it."""
    for _ in range(4):
        if 'OptionList' in focused(last_dump(browser)):
            break
        browser.key(*KEYS['right'])
        browser.pump(0.3)
    if 'OptionList' not in focused(last_dump(browser)):
        raise RuntimeError(f'no language list took the focus: {last_dump(browser)}')
    # Each round opens the list, moves one entry down and takes it.
    for _ in range(6):
        for key in ('enter', 'down', 'enter'):
            browser.key(*KEYS[key])
            browser.pump(0.25)
        if 'Fran' in focused(last_dump(browser)):
            return
    raise RuntimeError(f'French was never chosen: {last_dump(browser)}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--site', default=os.path.join(here, '..', 'build', 'web'))
    parser.add_argument('--server', choices=('auto', 'gateway', 'python'), default='auto',
                        help='who serves the page (auto: the gateway when it is built)')
    parser.add_argument('--gateway', default=os.path.join(here, '..', 'build', 'debug', 'src',
                                                          'app', 'tarvik-gateway'))
    parser.add_argument('--chromium', default='chromium')
    parser.add_argument('--keep-profile', default='')
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, 'tarvik.wasm')):
        print(f'web-test: no build in {args.site} (make web)', file=sys.stderr)
        return 1
    try:
        return run(args)
    except RuntimeError as error:
        print(f'web-test: FAILED: {error}', file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main())
