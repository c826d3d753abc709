#!/usr/bin/env python3
"""The gateway's web root under real use, with the real gateway program on loopback.

  files        HEAD gives the real length; ETag and Last-Modified come with each file and a
               request that names them gets 304; a browser that takes gzip gets the gzip copy.
  memory       200 clients ask for the large page file and never read: the gateway's memory
               stays bounded, and it still answers a normal request meanwhile.
  descriptors  with 64 file descriptors and 100 clients that connect and send nothing, the
               gateway does not spin a core, answers a fresh request at once (a "busy" answer
               is an answer) and serves again once the clients are gone.

With --sanitized (a gateway built with the sanitizers) the memory bound is doubled, for their
own bookkeeping, and the descriptors case is not run: the undefined-behaviour checker probes
memory through a pipe, which cannot be made with every descriptor taken, and then reports a
virtual call on a valid object as one on an invalid one.

usage: gateway_web_root.py --gateway=PATH --room-program=PATH [--case=NAME]... [--sanitized]
"""

import argparse
import gzip
import http.client
import os
import random
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

# Every child and socket this run opens; each is ended as the run ends, however it ends.
STARTED = []
SOCKETS = []

PAGE_FILE_BYTES = 6_300_000
# The gateway counts connections per address (16 each): the clients spread over loopback's.
CLIENT_ADDRESSES = [f'127.0.0.{n}' for n in range(2, 30)]


class Gateway:
    def __init__(self, program, room_program, web_root, descriptors=None):
        def limit():
            if descriptors:
                resource.setrlimit(resource.RLIMIT_NOFILE, (descriptors, descriptors))
        self.lines = []
        self.proc = subprocess.Popen(
            [program, '--listen=127.0.0.1:0', '--web-root=' + web_root,
             '--room-program=' + room_program],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, preexec_fn=limit)
        STARTED.append(self)
        first = self.proc.stdout.readline()
        self.lines.append(first)
        found = re.search(r'listening on http://127\.0\.0\.1:(\d+)', first)
        if not found:
            raise SystemExit(f'gateway_web_root: the gateway did not start: {first!r}')
        self.port = int(found.group(1))
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line)

    def status(self, field):
        with open(f'/proc/{self.proc.pid}/status') as status:
            for line in status:
                if line.startswith(field + ':'):
                    return int(line.split()[1]) * 1024
        return 0

    def cpu_seconds(self):
        with open(f'/proc/{self.proc.pid}/stat') as stat:
            fields = stat.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def request(port, method, path, headers=None, timeout=10):
    """(status, headers as a dict with lower-case names, body)."""
    connection = http.client.HTTPConnection('127.0.0.1', port, timeout=timeout)
    try:
        connection.request(method, path, headers=headers or {})
        answer = connection.getresponse()
        body = answer.read()
        return answer.status, {k.lower(): v for k, v in answer.getheaders()}, body
    finally:
        connection.close()


def open_client(port, index, payload):
    """A socket from one of loopback's addresses that sends `payload` and then never reads."""
    client = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    SOCKETS.append(client)
    # A small receive window, so the gateway's sends stall at once.
    client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    client.bind((CLIENT_ADDRESSES[index // 16], 0))
    client.connect(('127.0.0.1', port))
    if payload:
        client.sendall(payload)
    return client


def close_clients():
    while SOCKETS:
        SOCKETS.pop().close()


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def case_files(args, root):
    data = os.path.join(root, 'tarvik.data')
    gateway = Gateway(args.gateway, args.room_program, root)
    port = gateway.port
    with open(data, 'rb') as f:
        raw = f.read()

    status, headers, body = request(port, 'HEAD', '/tarvik.data')
    check(status == 200 and body == b'', f'HEAD answered {status} with {len(body)} bytes')
    check(headers.get('content-length') == str(len(raw)),
          f'HEAD gave Content-Length {headers.get("content-length")}, not {len(raw)}')
    status, headers, body = request(port, 'GET', '/tarvik.data')
    check(status == 200 and body == raw, f'GET answered {status} with {len(body)} bytes')
    etag, modified = headers.get('etag'), headers.get('last-modified')
    check(etag and modified, f'no validator: {headers}')
    check(headers.get('cache-control') != 'no-store', 'the file may not be kept')

    for name, value in (('If-None-Match', etag), ('If-None-Match', f'"other", W/{etag}'),
                        ('If-Modified-Since', modified)):
        status, _, body = request(port, 'GET', '/tarvik.data', {name: value})
        check(status == 304 and body == b'', f'{name}: {value} answered {status}')
    status, _, _ = request(port, 'GET', '/tarvik.data', {'If-None-Match': '"other"'})
    check(status == 200, f'a validator of another version answered {status}')

    # The gzip copy is made once, off the network thread: the first asks may get the file as
    # it is.
    zipped = None
    for _ in range(100):
        status, headers, body = request(port, 'GET', '/tarvik.data',
                                        {'Accept-Encoding': 'br, gzip;q=0.8'})
        check(status == 200, f'gzip GET answered {status}')
        if headers.get('content-encoding') == 'gzip':
            zipped = (headers, body)
            break
        check(body == raw, 'an unencoded answer differs from the file')
        time.sleep(0.05)
    check(zipped, 'the gzip copy never came')
    headers, body = zipped
    check(gzip.decompress(body) == raw, 'the gzip copy does not inflate to the file')
    check(len(body) < len(raw) * 0.8, f'the gzip copy is {len(body)} of {len(raw)} bytes')
    check('accept-encoding' in headers.get('vary', '').lower(), 'no Vary: Accept-Encoding')
    check(headers.get('etag') != etag, 'the gzip copy has the plain file\'s validator')
    status, _, _ = request(port, 'GET', '/tarvik.data',
                           {'Accept-Encoding': 'gzip', 'If-None-Match': headers['etag']})
    check(status == 304, f'the gzip copy\'s validator answered {status}')
    status, head, _ = request(port, 'HEAD', '/tarvik.data', {'Accept-Encoding': 'gzip'})
    check(head.get('content-length') == str(len(body)), 'HEAD of the gzip copy: wrong length')
    status, headers, _ = request(port, 'GET', '/tarvik.data', {'Accept-Encoding': 'gzip;q=0'})
    check('content-encoding' not in headers, 'gzip sent to a client that refused it')

    # A changed file is a new version: the old validator no longer matches.
    with open(data, 'ab') as f:
        f.write(b'more')
    status, headers, body = request(port, 'GET', '/tarvik.data', {'If-None-Match': etag})
    check(status == 200 and body == raw + b'more', f'a changed file answered {status}')
    check(headers.get('etag') != etag, 'a changed file kept its validator')
    gateway.stop()


def case_memory(args, root):
    gateway = Gateway(args.gateway, args.room_program, root)
    port = gateway.port
    before = gateway.status('VmRSS')
    get = b'GET /tarvik.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'
    zipped = b'GET /tarvik.data HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\n\r\n'
    for index in range(200):
        open_client(port, index, zipped if index % 2 else get)
    time.sleep(3)
    status, _, body = request(port, 'GET', '/index.html', timeout=5)
    check(status == 200 and body.startswith(b'<!doctype html>'), f'index.html answered {status}')
    peak = gateway.status('VmHWM')
    print(f'gateway_web_root: memory {before / 1e6:.1f} MB before, peak {peak / 1e6:.1f} MB with '
          '200 clients that do not read')
    bound = 96_000_000 * (2 if args.sanitized else 1)
    check(peak - before < bound, f'the gateway grew to {peak / 1e6:.0f} MB')
    close_clients()
    gateway.stop()


def case_descriptors(args, root):
    gateway = Gateway(args.gateway, args.room_program, root, descriptors=64)
    port = gateway.port
    for index in range(100):
        try:
            open_client(port, index, b'')
        except OSError:
            break
    time.sleep(0.5)
    cpu = gateway.cpu_seconds()
    time.sleep(2)
    spent = gateway.cpu_seconds() - cpu
    print(f'gateway_web_root: {spent:.2f} s of CPU in 2 s with its descriptors used up')
    check(spent < 0.25, f'the gateway spun: {spent:.2f} s of CPU in 2 s')
    started = time.monotonic()
    try:
        status, _, _ = request(port, 'GET', '/index.html', timeout=5)
    except OSError as error:
        raise AssertionError(f'no answer with the descriptors used up: {error}')
    print(f'gateway_web_root: answered {status} in {time.monotonic() - started:.2f} s')
    check(status in (200, 503), f'answered {status}')
    close_clients()
    for _ in range(50):
        status, _, _ = request(port, 'GET', '/index.html', timeout=5)
        if status == 200:
            break
        time.sleep(0.1)
    check(status == 200, f'still {status} once the clients were gone')
    gateway.stop()


CASES = {'files': case_files, 'memory': case_memory, 'descriptors': case_descriptors}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--gateway', required=True)
    parser.add_argument('--room-program', required=True)
    parser.add_argument('--case', action='append', choices=sorted(CASES))
    parser.add_argument('--sanitized', action='store_true')
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix='tarvik_gateway_web_root_')
    try:
        with open(os.path.join(root, 'index.html'), 'w') as f:
            f.write('<!doctype html>\n<title>tarvik</title>\n' + '<p>page</p>\n' * 200)
        # Like the page's data: compressible runs among noise.
        rng = random.Random(7)
        with open(os.path.join(root, 'tarvik.data'), 'wb') as f:
            chunks, size = [], 0
            while size < PAGE_FILE_BYTES:
                chunks.append(bytes([rng.randrange(8)]) * rng.randrange(1, 64))
                chunks.append(rng.randbytes(rng.randrange(1, 16)))
                size += len(chunks[-1]) + len(chunks[-2])
            f.write(b''.join(chunks)[:PAGE_FILE_BYTES])
        for name in args.case or sorted(CASES):
            if name == 'descriptors' and args.sanitized:
                print('gateway_web_root: descriptors skipped under the sanitizers')
                continue
            print(f'gateway_web_root: {name}')
            try:
                CASES[name](args, root)
            finally:
                close_clients()
                for child in STARTED:
                    child.stop()
                    sys.stdout.write(''.join(child.lines[-20:]))
                STARTED.clear()
        print('gateway_web_root: passed')
    finally:
        shutil.rmtree(root, ignore_errors=True)


def stop_on_sigterm(_signum, _frame):
    sys.exit(1)


if __name__ == '__main__':
    signal.signal(signal.SIGTERM, stop_on_sigterm)
    try:
        main()
    finally:
        close_clients()
        for started in STARTED:
            started.stop()
