#!/usr/bin/env python3
"""Strangers who know a room's code cannot keep its players out, with real processes on loopback.

A gateway starts a room; a host and a guest join it through the gateway and start the test level.
The guest drops its connection once; at that moment 200 sockets that never log in open through
the gateway (from twenty loopback addresses) and 200 more straight at the room's port. The guest
must come back into its slot with its token while those strangers still wait, that is before the
room's login time-out could have cleared them.

Then the gateway's code throttle: one source that tries codes of no room is held back after a few,
for the right code as well, while another source still joins.

usage: online_seats_e2e.py --gateway=PATH --game=PATH [--room-program=PATH]
"""

import argparse
import json
import os
import re
import selectors
import signal
import socket
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from online_e2e import Process, fail, run_stopping_children  # noqa: E402

STRANGERS_EACH_WAY = 200
STRANGER_ADDRESSES = 20
# Every socket this run opens; each is closed as the run ends, however it ends.
SOCKETS = []


def upgrade_request(port, query):
    return (f'GET /ws?{query} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n'
            'Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n'
            'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n').encode()


def open_upgrade(port, query, source):
    """A socket from `source` that has sent an upgrade request for /ws?`query` to `port`."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    SOCKETS.append(sock)
    sock.settimeout(5)
    sock.bind((source, 0))
    sock.connect(('127.0.0.1', port))
    sock.sendall(upgrade_request(port, query))
    return sock


def status_of(sock, seconds=5.0):
    """The HTTP status of the answer on `sock`, or 0 when none came."""
    sock.settimeout(seconds)
    head = b''
    try:
        while b'\r\n' not in head:
            chunk = sock.recv(4096)
            if not chunk:
                break
            head += chunk
    except OSError:
        pass
    found = re.match(rb'HTTP/1\.1 (\d+)', head)
    return int(found.group(1)) if found else 0


def answer_of(port, query, source):
    """Status and body of the gateway's answer to one upgrade request; the socket is closed."""
    sock = open_upgrade(port, query, source)
    data = b''
    try:
        while b'\r\n\r\n' not in data or not data.startswith(b'HTTP/1.1 101'):
            chunk = sock.recv(4096)
            if not chunk:
                break
            data += chunk
    except OSError:
        pass
    sock.close()
    found = re.match(rb'HTTP/1\.1 (\d+)', data)
    body = data.split(b'\r\n\r\n', 1)[1] if b'\r\n\r\n' in data else b''
    return (int(found.group(1)) if found else 0), body.decode(errors='replace')


def upgraded(socks, seconds):
    """The sockets whose upgrade was answered with 101 within `seconds` (others are closed)."""
    selector = selectors.DefaultSelector()
    heads = {}
    for sock in socks:
        sock.setblocking(False)
        selector.register(sock, selectors.EVENT_READ)
        heads[sock] = b''
    done = []
    deadline = time.monotonic() + seconds
    while heads and time.monotonic() < deadline:
        for key, _ in selector.select(timeout=0.05):
            sock = key.fileobj
            try:
                chunk = sock.recv(4096)
            except BlockingIOError:
                continue
            except OSError:
                chunk = b''
            heads[sock] += chunk
            if not chunk or b'\r\n\r\n' in heads[sock]:
                selector.unregister(sock)
                if heads[sock].startswith(b'HTTP/1.1 101'):
                    done.append(sock)
                else:
                    sock.close()
                del heads[sock]
    selector.close()
    return done


PENDING_BYTES = {}


def still_open(sock):
    """The room has neither closed `sock` nor begun to. Its pings (the room checks that every
    peer still answers) are read and passed over; the end of the stream or a close frame means
    the stranger was let go."""
    pending = PENDING_BYTES.setdefault(sock, bytearray())
    while True:
        try:
            chunk = sock.recv(4096, socket.MSG_DONTWAIT)
        except BlockingIOError:
            break
        except OSError:
            return False
        if not chunk:
            return False
        pending.extend(chunk)
    # Frames from a server are unmasked: opcode, length, then the payload.
    while len(pending) >= 2:
        opcode = pending[0] & 0x0F
        length = pending[1] & 0x7F
        head = 2
        if length == 126:
            head = 4
            if len(pending) < head:
                break
            length = int.from_bytes(pending[2:4], 'big')
        elif length == 127:
            head = 10
            if len(pending) < head:
                break
            length = int.from_bytes(pending[2:10], 'big')
        if opcode == 0x8:
            return False
        if len(pending) < head + length:
            break
        del pending[:head + length]
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--gateway', required=True)
    parser.add_argument('--game', required=True)
    parser.add_argument('--room-program', default='')
    args = parser.parse_args()

    env = dict(os.environ)
    env.setdefault('TARVIK_USER_DIR', '/tmp/tarvik_online_seats_user')
    gateway_args = [args.gateway, '--listen=127.0.0.1:0']
    if args.room_program:
        gateway_args.append('--room-program=' + args.room_program)
    gateway = Process('gateway', gateway_args, env)
    processes = [gateway]
    ready = gateway.wait_line(r'gateway listening on http://127\.0\.0\.1:(\d+)', 10)
    if ready is None:
        fail('the gateway did not start', processes)
    gateway_port = int(re.search(r'127\.0\.0\.1:(\d+)', ready).group(1))
    base = f'http://127.0.0.1:{gateway_port}'

    request = urllib.request.Request(base + '/api/rooms', data=b'{}', method='POST',
                                     headers={'Content-Type': 'application/json'})
    with urllib.request.urlopen(request, timeout=15) as answer:
        code = json.loads(answer.read())['code']
    listening = gateway.wait_line(rf'\[{code}\] room {code} listening on (\d+)', 15)
    if listening is None:
        fail('the room did not listen', processes)
    room_port = int(re.search(r'listening on (\d+)', listening).group(1))
    url = f'ws://127.0.0.1:{gateway_port}/ws?code={code}&v=2'

    def player_env(name):
        own = dict(env)
        own['TARVIK_USER_DIR'] = os.path.join(env['TARVIK_USER_DIR'], name)
        return own

    common = [args.game, '--connect=' + url, '--room=' + code, '--autopilot', '--headless']
    host = Process('host', common + ['--start=test'], player_env('host'))
    processes.append(host)
    if host.wait_line(r'^lobby .*"phase":\s*"room"', 15) is None:
        fail('the host did not reach the room', processes)
    guest = Process('guest', common + ['--drop-at=6'], player_env('guest'))
    processes.append(guest)
    if gateway.wait_line(rf'\[{code}\] level started', 30) is None:
        fail('the room did not start the level', processes)
    if guest.wait_line(r'dropping the connection \(test\)', 20) is None:
        fail('the guest did not drop its connection', processes)
    dropped = time.monotonic()

    # The guest tries again in two seconds: the strangers are in place before it does.
    through_gateway = [open_upgrade(gateway_port, f'code={code}&v=2',
                                    f'127.0.0.{10 + i % STRANGER_ADDRESSES}')
                       for i in range(STRANGERS_EACH_WAY)]
    direct = [open_upgrade(room_port, f'code={code}&v=2', '127.0.0.1')
              for _ in range(STRANGERS_EACH_WAY)]
    strangers = upgraded(through_gateway, 1.0) + upgraded(direct, 1.0)
    print(f'online_seats_e2e: {len(strangers)} of {2 * STRANGERS_EACH_WAY} strangers upgraded')

    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        joins = [line for line in gateway.lines
                 if re.search(rf'\[{code}\] peer \d+ joined slot 1', line)]
        if len(joins) >= 2:
            break
        time.sleep(0.05)
    else:
        fail('the guest did not come back into slot 1', processes)
    back_after = time.monotonic() - dropped
    waiting = sum(1 for sock in strangers if still_open(sock))
    print(f'online_seats_e2e: the guest was back {back_after:.1f} s after its drop, '
          f'{waiting} strangers still waiting')
    if waiting == 0:
        fail('the guest came back only once the strangers had timed out', processes)
    for sock in strangers:
        sock.close()

    # The code throttle, from sources of their own.
    unknown = 'ZZZZ' if code != 'ZZZZ' else 'YYYY'
    misses = 0
    while misses < 100:
        status, body = answer_of(gateway_port, f'code={unknown}&v=2', '127.0.0.50')
        if status != 404:
            break
        misses += 1
    if status != 429 or not 2 <= misses <= 10:
        fail(f'after {misses} codes of no room the gateway answered {status} {body!r}', processes)
    held, held_body = answer_of(gateway_port, f'code={code}&v=2', '127.0.0.50')
    if held != 429 or held_body.split(' in ')[0] != body.split(' in ')[0]:
        fail(f'a held-back source was answered {held} {held_body!r} for a room', processes)
    other, _ = answer_of(gateway_port, f'code={code}&v=2', '127.0.0.51')
    if other != 101:
        fail(f'another source was answered {other} for the room', processes)
    print(f'online_seats_e2e: {misses} codes of no room tried before the gateway held back')

    for who in (host, guest):
        who.proc.send_signal(signal.SIGTERM)
    for who in (host, guest):
        if who.stop() != 0:
            fail(f'{who.name} did not end cleanly', processes)
    stats = guest.net_stats()
    if stats is None or stats.get('slot') != 1:
        fail(f'the guest ended in slot {stats and stats.get("slot")}, not 1', processes)
    if gateway.stop(15) != 0:
        fail('the gateway did not end cleanly', processes)
    print('online_seats_e2e: passed')


def close_sockets():
    for sock in SOCKETS:
        sock.close()


if __name__ == '__main__':
    run_stopping_children(main, close_sockets)
