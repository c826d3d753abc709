#!/usr/bin/env python3
"""Online co-op end to end, with real processes on loopback: a gateway creates a room over HTTP
and starts its room server; two test clients join it through the gateway with the autopilot, the
first starts the test level as host, the second drops its connection once and comes back. Both
must reach the level, receive snapshots, agree with the room on the level, and the room must
print its statistics when the gateway ends it.

With --proxy the players reach the gateway through our delaying proxy (80 ms +- 20 ms each way,
2 % of the chunks held back as a lost packet would be), and the clients' prediction figures are
printed and checked: the own soldier is corrected by more than half a pixel on few acks only.

With --tls the gateway serves https:// and wss:// with a certificate made for the run by the
openssl program, the players trust it with --net-ca, and a third client that does not trust it
must refuse the connection with a clear line.

With --windowed the two players have windows (SDL's offscreen driver), play --level for
--seconds in real time and each writes a screenshot of the same last moment into --shots.

usage: online_e2e.py --gateway=PATH --game=PATH [--room-program=PATH] [--seconds=N]
                     [--proxy=PATH] [--level=ID] [--windowed --shots=DIR] [--tls]
"""

import argparse
import json
import os
import queue
import re
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request


# Every child this run starts; each is stopped as the run ends, however it ends.
STARTED = []
# Folders made for the run (its certificate), removed as it ends.
FOLDERS = []


class Process:
    """A child whose output lines are collected by a thread, so nothing blocks on a full pipe."""

    def __init__(self, name, args, env):
        STARTED.append(self)
        self.name = name
        self.lines = []
        self.events = queue.Queue()
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, env=env, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip('\n')
            self.lines.append(line)
            self.events.put(line)
        self.events.put(None)

    def wait_line(self, pattern, seconds):
        """The first line (already seen or coming) that matches, or None after the time-out."""
        regex = re.compile(pattern)
        for line in list(self.lines):
            if regex.search(line):
                return line
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                line = self.events.get(timeout=0.1)
            except queue.Empty:
                continue
            if line is None:
                return None
            if regex.search(line):
                return line
        return None

    def has(self, pattern):
        regex = re.compile(pattern)
        return any(regex.search(line) for line in self.lines)

    def stop(self, seconds=10):
        """SIGTERM, then the exit code (None when it had to be killed)."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None

    def net_stats(self):
        for line in reversed(self.lines):
            found = re.search(r'net_stats (\{.*\})', line)
            if found:
                return json.loads(found.group(1))
        return None

    def dump(self):
        print(f'--- {self.name} ---')
        for line in self.lines[-60:]:
            print(line)


def fail(message, processes):
    """Stops and shows every process, then ends the running script with its name and `message`."""
    for process in processes:
        process.stop(3)
        process.dump()
    print(f'{os.path.splitext(os.path.basename(sys.argv[0]))[0]}: {message}')
    sys.exit(1)


def self_signed_certificate(folder):
    """A certificate for localhost and 127.0.0.1 and its key, written into `folder`: (cert, key)."""
    cert, key = os.path.join(folder, 'cert.pem'), os.path.join(folder, 'key.pem')
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout',
                    key, '-out', cert, '-days', '2', '-subj', '/CN=localhost', '-addext',
                    'subjectAltName=DNS:localhost,IP:127.0.0.1'],
                   check=True, capture_output=True, timeout=60)
    return cert, key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--gateway', required=True)
    parser.add_argument('--game', required=True)
    parser.add_argument('--room-program', default='')
    parser.add_argument('--seconds', type=float, default=14.0)
    parser.add_argument('--proxy', default='')
    parser.add_argument('--level', default='test')
    parser.add_argument('--windowed', action='store_true')
    parser.add_argument('--shots', default='')
    parser.add_argument('--tls', action='store_true')
    args = parser.parse_args()

    env = dict(os.environ)
    env.setdefault('TARVIK_USER_DIR', '/tmp/tarvik_online_e2e_user')
    gateway_args = [args.gateway, '--listen=127.0.0.1:0']
    if args.room_program:
        gateway_args.append('--room-program=' + args.room_program)
    trust = []
    tls_context = None
    if args.tls:
        folder = tempfile.mkdtemp(prefix='tarvik_online_tls_')
        FOLDERS.append(folder)
        cert, key = self_signed_certificate(folder)
        gateway_args += ['--tls-cert=' + cert, '--tls-key=' + key]
        trust = ['--net-ca=' + cert]
        tls_context = ssl.create_default_context(cafile=cert)
    gateway = Process('gateway', gateway_args, env)
    processes = [gateway]
    ready = gateway.wait_line(r'gateway listening on https?://127\.0\.0\.1:(\d+)', 10)
    if ready is None:
        fail('the gateway did not start', processes)
    base = re.search(r'https?://127\.0\.0\.1:\d+', ready).group(0)
    if args.tls and not base.startswith('https://'):
        fail('the gateway does not serve https', processes)

    request = urllib.request.Request(base + '/api/rooms', data=b'{}', method='POST',
                                     headers={'Content-Type': 'application/json'})
    with urllib.request.urlopen(request, timeout=15, context=tls_context) as answer:
        if answer.status != 201:
            fail(f'room creation answered {answer.status}', processes)
        code = json.loads(answer.read())['code']
    player_base = base
    if args.proxy:
        port = base.rsplit(':', 1)[1]
        proxy = Process('proxy', [args.proxy, '--listen=127.0.0.1:0', f'--target=127.0.0.1:{port}',
                                  '--delay-ms=80', '--jitter-ms=20', '--loss=0.02', '--seed=7'],
                        env)
        processes.append(proxy)
        proxy_ready = proxy.wait_line(r'netproxy listening on (\d+)', 10)
        if proxy_ready is None:
            fail('the proxy did not start', processes)
        player_base = base.rsplit(':', 1)[0] + ':' + re.search(r'on (\d+)',
                                                               proxy_ready).group(1)
    url = re.sub(r'^http', 'ws', player_base) + f'/ws?code={code}&v=2'

    if args.tls:
        # Without the gateway's CA the client must not go on.
        stranger = Process('stranger', [args.game, '--connect=' + url, '--room=' + code,
                                        '--headless'], env)
        processes.append(stranger)
        refused = stranger.wait_line(r"certificate is not trusted", 15)
        if refused is None:
            fail('a client that does not trust the certificate did not say so', processes)
        print(f'online_e2e: refused as it should be: {refused}')
        stranger.stop()
        processes.remove(stranger)

    common = [args.game, '--connect=' + url, '--room=' + code, '--autopilot'] + trust
    if not args.windowed:
        common.append('--headless')

    def player_args(name):
        if not args.windowed:
            return common
        # Frames in real time until the end of the run, then the last frame's picture.
        shot = os.path.join(args.shots, f'{name}.png')
        return common + ['--frames=100000000', '--realtime', '--screenshot=' + shot]

    def player_env(name):
        own = dict(env)
        own['TARVIK_USER_DIR'] = os.path.join(env['TARVIK_USER_DIR'], name)
        if args.windowed:
            own['SDL_VIDEODRIVER'] = 'offscreen'
        return own

    if args.windowed:
        os.makedirs(args.shots, exist_ok=True)
    host = Process('host', player_args('host') + ['--start=' + args.level], player_env('host'))
    processes.append(host)
    # The host takes slot 0 first, so the level starts once the second player is in.
    if host.wait_line(r'^lobby .*"phase":\s*"room"', 15) is None:
        fail('the host did not reach the room', processes)
    guest = Process('guest', player_args('guest') + ['--drop-at=5'], player_env('guest'))
    processes.append(guest)

    for who in (host, guest):
        if who.wait_line(r'^lobby .*"phase":\s*"loading"', 30) is None:
            fail(f'{who.name} did not reach the level', processes)
    if gateway.wait_line(rf'\[{code}\] level started', 30) is None:
        fail('the room did not start the level', processes)
    if guest.wait_line(r'dropping the connection \(test\)', 15) is None:
        fail('the guest did not drop its connection', processes)
    # The first join of slot 1 came before the drop: wait for a second one.
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        joins = [line for line in gateway.lines if re.search(rf'\[{code}\] peer \d+ joined slot 1',
                                                            line)]
        if len(joins) >= 2:
            break
        time.sleep(0.1)
    else:
        fail('the guest did not come back into slot 1', processes)
    time.sleep(args.seconds)
    # Both at once, so their last pictures show the same moment.
    for who in (host, guest):
        who.proc.send_signal(signal.SIGTERM)
    for who in (host, guest):
        if who.stop() != 0:
            fail(f'{who.name} did not end cleanly', processes)
        if args.windowed and not who.has(r'wrote .*\.png'):
            fail(f'{who.name} wrote no screenshot', processes)
    gateway_exit = gateway.stop(15)
    if gateway_exit != 0:
        fail(f'the gateway exited with {gateway_exit}', processes)

    for who, slot in ((host, 0), (guest, 1)):
        stats = who.net_stats()
        if stats is None:
            fail(f'{who.name} printed no net_stats', processes)
        if stats.get('slot') != slot:
            fail(f'{who.name} ended in slot {stats.get("slot")}, not {slot}', processes)
        if stats.get('snapshots', 0) <= 0:
            fail(f'{who.name} received no snapshots', processes)
        if stats.get('level_mismatch'):
            fail(f'{who.name} reports a level mismatch', processes)
    if not gateway.has(rf'\[{code}\] net_stats \{{'):
        fail('the room printed no net_stats when it ended', processes)
    for who in (host, guest):
        stats = who.net_stats()
        figures = {key: stats.get(key) for key in (
            'rtt_ms', 'interp_delay_ms', 'jitter_ms', 'starvations', 'acks', 'corrections',
            'corrections_over_half_px', 'max_correction_px', 'server_overrides', 'down_bps')}
        print(f'online_e2e: {who.name} {json.dumps(figures)}')
        if args.proxy and stats.get('acks', 0) > 0:
            share = stats.get('corrections_over_half_px', 0) / stats['acks']
            if share > 0.2:
                fail(f'{who.name} was corrected by more than half a pixel on {share:.0%} of '
                     'its acks', processes)
    for who in processes:
        who.dump()
    print('online_e2e: passed')


def stop_on_sigterm(_signum, _frame):
    sys.exit(1)


def run_stopping_children(main, cleanup=None):
    """Runs `main`; however it ends (a failure, an exception, SIGTERM from ctest's time-out),
    `cleanup` runs and then every child process started is stopped."""
    signal.signal(signal.SIGTERM, stop_on_sigterm)
    try:
        main()
    finally:
        if cleanup is not None:
            cleanup()
        for child in STARTED:
            child.stop(3)


def remove_folders():
    for folder in FOLDERS:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    run_stopping_children(main, remove_folders)
