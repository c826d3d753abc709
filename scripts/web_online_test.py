#!/usr/bin/env python3
"""The browser's online test: a browser client and a native test client join one room through
the gateway and both play its level. The gateway (the debug tree's, with the room server next
to it) serves build/web on loopback; a room is made with POST /api/rooms; the native client
takes slot 0 as the host and starts the test level once the room is full; the page, opened in
headless chromium as a test client of its own (`?arg=--connect=...&arg=--room=CODE`), takes
slot 1. Both must see the lobby reach "loading", the room must say "level started", and both
clients must have received snapshots: the native one says so in its net_stats line at SIGTERM,
the page in the net_stats line its program prints when its --frames run out. Prints one line
per step and the times it took. With --tls the gateway serves the page over https:// and the
room over wss:// with a certificate made for the run by the openssl program, which the native
client trusts with --net-ca and the browser is told to accept.

    scripts/web_online_test.py [--site build/web] [--gateway PATH] [--game PATH]
                               [--chromium chromium] [--frames N] [--tls]
"""
import argparse
import json
import os
import re
import shutil
import ssl
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'app'))
from online_e2e import Process, self_signed_certificate  # noqa: E402
from web_test import Browser  # noqa: E402

STEP_TIMEOUT = 60.0


def post_room(base, context=None):
    request = urllib.request.Request(base + '/api/rooms', data=b'{}', method='POST',
                                     headers={'Content-Type': 'application/json'})
    with urllib.request.urlopen(request, timeout=15, context=context) as answer:
        if answer.status != 201:
            raise RuntimeError(f'room creation answered {answer.status}')
        return json.loads(answer.read())['code']


def console_net_stats(browser):
    for _, text in reversed(browser.console):
        found = re.search(r'net_stats (\{.*\})', text)
        if found:
            return json.loads(found.group(1))
    return None


def check_stats(who, stats, slot):
    if stats is None:
        raise RuntimeError(f'{who} printed no net_stats')
    if stats.get('slot') != slot:
        raise RuntimeError(f'{who} ended in slot {stats.get("slot")}, not {slot}')
    if stats.get('snapshots', 0) <= 0:
        raise RuntimeError(f'{who} received no snapshots')
    if stats.get('level_mismatch'):
        raise RuntimeError(f'{who} reports a level mismatch')
    print(f'web-online-test: {who}: {stats.get("snapshots")} snapshots, '
          f'rtt {stats.get("rtt_ms")} ms, slot {slot}')


def run(args, processes):
    env = dict(os.environ)
    user_dir = tempfile.mkdtemp(prefix='tarvik-web-online-')
    env['TARVIK_USER_DIR'] = user_dir
    timings = {}
    start = time.time()
    gateway_args = [args.gateway, '--listen=127.0.0.1:0', f'--web-root={args.site}']
    trust, context = [], None
    if args.tls:
        cert, key = self_signed_certificate(user_dir)
        gateway_args += ['--tls-cert=' + cert, '--tls-key=' + key]
        trust = ['--net-ca=' + cert]
        context = ssl.create_default_context(cafile=cert)
    gateway = Process('gateway', gateway_args, env)
    processes.append(gateway)
    ready = gateway.wait_line(r'gateway listening on https?://127\.0\.0\.1:\d+', 10)
    if ready is None:
        raise RuntimeError('the gateway did not start')
    base = re.search(r'https?://127\.0\.0\.1:\d+', ready).group(0)
    if args.tls != base.startswith('https://'):
        raise RuntimeError(f'the gateway serves {base}')
    code = post_room(base, context)
    url = re.sub(r'^http', 'ws', base) + f'/ws?code={code}&v=2'
    print(f'web-online-test: room {code} at {url}')

    host = Process('host', [args.game, '--headless', '--connect=' + url, '--room=' + code,
                            '--start=test', '--autopilot'] + trust, env)
    processes.append(host)
    if host.wait_line(r'^lobby .*"phase":\s*"room"', 15) is None:
        raise RuntimeError('the host did not reach the room')
    timings['host in the room'] = time.time() - start

    profile = tempfile.mkdtemp(prefix='tarvik-web-online-chromium-')
    # The run's certificate is signed by no CA the browser knows.
    browser = Browser(args.chromium, profile,
                      ['--ignore-certificate-errors'] if args.tls else [])
    try:
        page_args = [f'--connect={url}', f'--room={code}', '--autopilot',
                     f'--frames={args.frames}', '--realtime']
        page = base + '/?' + '&'.join('arg=' + urllib.parse.quote(a, safe='') for a in page_args)
        opened = time.time()
        browser.call('Page.navigate', url=page)
        browser.wait_for_console(lambda t: re.match(r'lobby .*"phase":\s*"loading"', t) is not None,
                                 0, 'the page\'s lobby in "loading"', timeout=STEP_TIMEOUT)
        timings['page in the level'] = time.time() - opened
        if host.wait_line(r'^lobby .*"phase":\s*"loading"', 30) is None:
            raise RuntimeError('the host did not reach the level')
        if gateway.wait_line(rf'\[{code}\] level started', 30) is None:
            raise RuntimeError('the room did not start the level')
        if not gateway.has(rf'\[{code}\] peer \d+ joined slot 1'):
            raise RuntimeError('the page did not take slot 1')
        timings['level started'] = time.time() - start
        print(f'web-online-test: both clients are in the level')
        # The page plays on until its frames run out; its program's end prints its figures.
        browser.wait_for_console(lambda t: t.startswith('net_stats '), 0,
                                 'the page\'s net_stats', timeout=args.frames / 20 + STEP_TIMEOUT)
        timings['page ended'] = time.time() - opened
        page_stats = console_net_stats(browser)
        console = list(browser.console)
        if os.environ.get('WEB_ONLINE_CONSOLE'):
            for at, text in browser.console:
                print(f'console {at - opened:7.2f} {text[:300]}')
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)

    if host.stop() != 0:
        raise RuntimeError('the host did not end cleanly')
    gateway_exit = gateway.stop(15)
    if gateway_exit != 0:
        raise RuntimeError(f'the gateway exited with {gateway_exit}')
    check_stats('native host', host.net_stats(), 0)
    check_stats('browser', page_stats, 1)
    # A payload the page could not read is dropped with a warning; none may be.
    unread = [t for _, t in console if 'unreadable' in t or 'payload dropped' in t]
    if unread:
        raise RuntimeError(f'the page dropped {len(unread)} payloads: {unread[0]}')
    shutil.rmtree(user_dir, ignore_errors=True)
    print('web-online-test: passed (' + ', '.join(f'{k} {v:.2f} s' for k, v in timings.items()) +
          ')')
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    debug_app = os.path.join(here, '..', 'build', 'debug', 'src', 'app')
    parser.add_argument('--site', default=os.path.join(here, '..', 'build', 'web'))
    parser.add_argument('--gateway', default=os.path.join(debug_app, 'tarvik-gateway'))
    parser.add_argument('--game', default=os.path.join(debug_app, 'tarvik'))
    parser.add_argument('--chromium', default='chromium')
    # Ten seconds of the level or so at the page's 60 frames a second, after it has joined.
    parser.add_argument('--frames', type=int, default=1500)
    parser.add_argument('--tls', action='store_true')
    args = parser.parse_args()
    for path in (os.path.join(args.site, 'tarvik.wasm'), args.gateway, args.game):
        if not os.path.exists(path):
            print(f'web-online-test: {path} is not built (make web-test builds it)',
                  file=sys.stderr)
            return 1
    processes = []
    try:
        return run(args, processes)
    except RuntimeError as error:
        for process in processes:
            process.stop(3)
            process.dump()
        print(f'web-online-test: FAILED: {error}', file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main())
