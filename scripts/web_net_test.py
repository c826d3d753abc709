#!/usr/bin/env python3
"""The browser transport's test: opens the probe page (tests/web/web_net_probe.cpp, built by
`make web` into build/emscripten/tests/web) in headless chromium against a server of its own on
loopback that speaks HTTP and WebSocket, with one path per behaviour the probe checks (answers,
refusals, a slow answer, an oversized one, echoes, closes with reasons, floods, a stalled
upgrade). Prints the probe's lines; fails if any check failed.

    scripts/web_net_test.py [--probe build/emscripten/tests/web] [--chromium chromium]
"""
import argparse
import base64
import functools
import hashlib
import http.server
import os
import shutil
import socket
import struct
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_test import Browser  # noqa: E402

WS_GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11'
BIG_ANSWER_BYTES = 2 * 1048576
FLOOD_MESSAGE_BYTES = 300000


class ProbeServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    close_reasons = []


class ProbeHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    def _answer(self, status, body):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header('Content-Type', 'text/plain')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        size = int(self.headers.get('Content-Length', '0'))
        body = self.rfile.read(size).decode()
        if self.path == '/echo':
            self._answer(201, f'POST {self.headers.get("Content-Type")} {body}')
        else:
            self._answer(404, 'no such page\n')

    def do_GET(self):
        if self.headers.get('Upgrade', '').lower() == 'websocket':
            return self._websocket()
        if self.path == '/hello':
            return self._answer(200, 'hello\n')
        if self.path == '/slow':
            time.sleep(3)
            try:
                return self._answer(200, 'late\n')
            except ConnectionError:
                return  # the browser gave up first, as it should

        if self.path == '/big':
            return self._answer(200, b'x' * BIG_ANSWER_BYTES)
        if self.path.split('?')[0].startswith('/web_net_probe') or \
                self.path.startswith('/tarvik_web_net_probe'):
            return super().do_GET()
        return self._answer(404, 'no such page\n')

    # --- WebSocket, server side (RFC 6455) -------------------------------------------------

    def _websocket(self):
        if self.path == '/stall':
            time.sleep(3)
            return
        accept = base64.b64encode(hashlib.sha1(
            (self.headers['Sec-WebSocket-Key'] + WS_GUID).encode()).digest()).decode()
        self.send_response(101)
        self.send_header('Upgrade', 'websocket')
        self.send_header('Connection', 'Upgrade')
        self.send_header('Sec-WebSocket-Accept', accept)
        self.end_headers()
        self.wfile.flush()
        self.close_connection = True
        try:
            getattr(self, '_ws_' + self.path.strip('/'), self._ws_echo)()
        except (ConnectionError, OSError):
            pass

    def _frame(self, opcode, payload):
        header = bytearray([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header.append(n)
        elif n < 65536:
            header += bytes([126]) + struct.pack('>H', n)
        else:
            header += bytes([127]) + struct.pack('>Q', n)
        self.wfile.write(bytes(header) + payload)

    def _close(self, reason):
        self._frame(0x8, struct.pack('>H', 1000) + reason.encode())

    def _read_frame(self):
        """(opcode, payload); opcode None when the peer went away."""
        head = self.rfile.read(2)
        if len(head) < 2:
            return None, b''
        n = head[1] & 0x7F
        if n == 126:
            n = struct.unpack('>H', self.rfile.read(2))[0]
        elif n == 127:
            n = struct.unpack('>Q', self.rfile.read(8))[0]
        mask = self.rfile.read(4) if head[1] & 0x80 else b'\0\0\0\0'
        payload = bytes(b ^ mask[i % 4] for i, b in enumerate(self.rfile.read(n)))
        return head[0] & 0x0F, payload

    def _until_close(self, on_message=None):
        while True:
            opcode, payload = self._read_frame()
            if opcode is None:
                return None
            if opcode == 0x8:
                return payload[2:].decode(errors='replace')
            if on_message and opcode in (0x1, 0x2):
                on_message(opcode, payload)

    def _ws_echo(self):
        self._until_close(lambda opcode, payload: self._frame(opcode, payload))
        self._close('')

    def _ws_bye(self):
        self._close('bye for now')
        self._until_close()

    def _ws_reason(self):
        reason = self._until_close()
        self.server.close_reasons.append(reason)
        self._close('server reply')

    def _ws_flood(self):
        self._frame(0x2, b'f' * FLOOD_MESSAGE_BYTES)
        self._until_close()

    def _ws_many(self):
        for _ in range(20):
            self._frame(0x2, b'm' * 1000)
        self._until_close()

    def _ws_sink(self):
        self._until_close()

    def _ws_mute(self):
        self._until_close()

    def _ws_chatter(self):
        # Three times the probe's silence limit, a message every 0.1 s.
        for _ in range(15):
            self._frame(0x2, b'c')
            self.wfile.flush()
            time.sleep(0.1)
        self._close('chatter over')
        self._until_close()


def closed_port():
    probe = socket.socket()
    probe.bind(('127.0.0.1', 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def run(args):
    handler = functools.partial(ProbeHandler, directory=args.probe)
    server = ProbeServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = f'127.0.0.1:{server.server_address[1]}'
    url = f'http://{address}/web_net_probe.html?arg={address}&arg={closed_port()}'
    profile = tempfile.mkdtemp(prefix='tarvik-web-net-')
    browser = Browser(args.chromium, profile)
    try:
        start = time.time()
        browser.call('Page.navigate', url=url)
        browser.wait_for_console(lambda t: t.startswith('probe: done'), 0, 'the probe', 120)
        lines = [t for _, t in browser.console if t.startswith('probe: ')]
        for line in lines:
            print('web-net-test: ' + line[len('probe: '):])
        failed = [line for line in lines if line.startswith('probe: FAILED')]
        if server.close_reasons != ['done here']:
            failed.append(f'the server got the close reasons {server.close_reasons}')
            print(f'web-net-test: FAILED: {failed[-1]}')
        if failed or not lines[-1].startswith('probe: done, 0 failed'):
            return 1
        print(f'web-net-test: passed ({time.time() - start:.2f} s)')
        return 0
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--probe', default=os.path.join(here, '..', 'build', 'emscripten',
                                                        'tests', 'web'))
    parser.add_argument('--chromium', default='chromium')
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.probe, 'tarvik_web_net_probe.wasm')):
        print(f'web-net-test: no probe in {args.probe} (make web)', file=sys.stderr)
        return 1
    try:
        return run(args)
    except RuntimeError as error:
        print(f'web-net-test: FAILED: {error}', file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main())
