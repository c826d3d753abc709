#!/usr/bin/env python3
"""A room server and two test clients as real processes: the host connects straight to the room,
the guest through tarvik-netproxy, whose link then fails in one of two ways while the level runs.

--mode=blackout  the guest's link goes dark for --hold-ms without closing (every byte held).
                 The room must drop the guest within its silence limit, feed its slot the
                 neutral frame from then on (input_starved stops growing), keep the slot, and
                 take the guest back into it once the link returns; the guest must notice the
                 dark link too and show itself reconnecting.
--mode=stall     the proxy stops reading what the room sends the guest for --hold-ms, as a
                 client that stops reading. The room must skip the guest's snapshots within a
                 second; with a short stall it must say the guest reads again (its next snapshot
                 a keyframe), with a long one drop it within the silence bound.

In both the host's 20 snapshots a second never stop: no snapshot of slot 0 is skipped and every
heartbeat of the room's statistics counts its full share. The figures are printed.

usage: online_liveness.py --server=PATH --game=PATH --proxy=PATH --mode=blackout|stall
                          --hold-ms=MS
"""

import argparse
import json
import os
import re
import socket
import time

from online_e2e import Process, fail, run_stopping_children

# The transport's figures (WebSocketLimits): a ping a second, dropped after 6 s unanswered.
SILENCE_LIMIT = 6.0
PING_INTERVAL = 1.0
# A check may come a period late, and the far end's own lines take a moment.
NOTICE_BOUND = SILENCE_LIMIT + 2 * PING_INTERVAL
# Seconds after the proxy starts at which its link fails: the level is running by then.
FAIL_AT = 12.0
# The room skips once about half a second of the client's stream waits unsent, plus what the
# proxy's smallest buffer takes first. The margin is for a loaded
# machine; the figure is printed.
FIRST_SKIP_BOUND = 1.5
# Snapshots every third tick at 60 ticks a second, over the room's 5-second heartbeat.
SNAPSHOTS_PER_HEARTBEAT = 100


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def line_time(process, pattern, after=0.0):
    """When the first line matching `pattern` seen after `after` came, or None."""
    regex = re.compile(pattern)
    for when, line in process.timed_lines:
        if when >= after and regex.search(line):
            return when
    return None


def room_stats(room):
    """Every net_stats line of the room, in order, with the time it came."""
    found = []
    for when, line in room.timed_lines:
        match = re.search(r'net_stats (\{.*\})', line)
        if match:
            found.append((when, json.loads(match.group(1))))
    return found


class TimedProcess(Process):
    """A Process that also keeps when each line came."""

    def __init__(self, name, args, env):
        self.timed_lines = []
        super().__init__(name, args, env)

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip('\n')
            self.timed_lines.append((time.monotonic(), line))
            self.lines.append(line)
            self.events.put(line)
        self.events.put(None)


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--server', required=True)
    parser.add_argument('--game', required=True)
    parser.add_argument('--proxy', required=True)
    parser.add_argument('--mode', choices=('blackout', 'stall'), required=True)
    parser.add_argument('--hold-ms', type=int, required=True)
    parser.add_argument('--level', default='test')
    args = parser.parse_args()
    hold = args.hold_ms / 1000.0

    env = dict(os.environ)
    env.setdefault('TARVIK_USER_DIR', '/tmp/tarvik_online_liveness_user')
    port = free_port()
    code = 'DARK'
    room = TimedProcess('room', [args.server, f'--room={code}', f'--port={port}',
                                 '--max-players=2', '--level=' + args.level, '--stats'], env)
    processes = [room]
    if room.wait_line(rf'room {code} listening on {port}', 15) is None:
        fail('the room did not start', processes)

    def player_env(name):
        own = dict(env)
        own['TARVIK_USER_DIR'] = os.path.join(env['TARVIK_USER_DIR'], name)
        return own

    def player(name, target_port):
        url = f'ws://127.0.0.1:{target_port}/ws?code={code}&v=2'
        return TimedProcess(name, [args.game, '--connect=' + url, '--room=' + code,
                                   '--autopilot', '--headless'], player_env(name))

    host = player('host', port)
    processes.append(host)
    if host.wait_line(r'^lobby .*"phase":\s*"room"', 20) is None:
        fail('the host did not reach the room', processes)

    mode_args = ([f'--blackout-at={FAIL_AT}', f'--blackout-ms={args.hold_ms}']
                 if args.mode == 'blackout' else
                 [f'--stall-at={FAIL_AT}', f'--stall-ms={args.hold_ms}'])
    proxy = TimedProcess('proxy', [args.proxy, '--listen=127.0.0.1:0',
                                   f'--target=127.0.0.1:{port}', '--delay-ms=0', '--jitter-ms=0',
                                   '--loss=0'] + mode_args, env)
    processes.append(proxy)
    proxy_ready = proxy.wait_line(r'netproxy listening on (\d+)', 10)
    if proxy_ready is None:
        fail('the proxy did not start', processes)
    guest = player('guest', int(re.search(r'on (\d+)', proxy_ready).group(1)))
    processes.append(guest)
    if room.wait_line(r'level started', 30) is None:
        fail('the room did not start the level', processes)
    if guest.wait_line(r'^lobby .*"phase":\s*"loading"', 30) is None:
        fail('the guest did not reach the level', processes)

    begins = 'netproxy: blackout for' if args.mode == 'blackout' else 'netproxy: not reading'
    if proxy.wait_line(begins, FAIL_AT + 5) is None:
        fail('the link never failed', processes)
    failed_at = line_time(proxy, begins)
    if line_time(room, r'level started') > failed_at:
        fail(f'the level started after the link failed: raise FAIL_AT ({FAIL_AT} s)', processes)
    ends = 'netproxy: blackout over' if args.mode == 'blackout' else 'netproxy: reading the target'
    if proxy.wait_line(ends, hold + 5) is None:
        fail('the link never came back', processes)
    back_at = line_time(proxy, ends)
    figures = {}

    left = r'peer \d+ left slot 1'
    if args.mode == 'stall':
        skipped_at = line_time(room, r'slot 1 is backed up', failed_at)
        if skipped_at is None:
            fail('the room never skipped the stalled guest', processes)
        figures['first_skip_s'] = round(skipped_at - failed_at, 3)
        if skipped_at - failed_at > FIRST_SKIP_BOUND:
            fail(f'the first skip came {skipped_at - failed_at:.2f} s after the stall', processes)
        if hold < SILENCE_LIMIT:
            if not wait_until(lambda: line_time(room, r'slot 1 reads again', skipped_at), 5):
                fail('the room never saw the guest read again', processes)
            if line_time(room, left, failed_at) is not None:
                fail('a short stall dropped the guest', processes)

    if args.mode == 'blackout' or hold > NOTICE_BOUND:
        left_at = line_time(room, left, failed_at)
        if left_at is None:
            fail('the room kept the unreachable guest in its slot', processes)
        figures['room_noticed_s'] = round(left_at - failed_at, 3)
        if left_at - failed_at > NOTICE_BOUND:
            fail(f'the room took {left_at - failed_at:.2f} s to drop the guest', processes)
        reason = room.wait_line(r'NetServer: peer \d+ closed \((.*)\)', 1)
        figures['room_reason'] = re.search(r'closed \((.*)\)', reason).group(1) if reason else ''
        # The guest notices too, and shows itself reconnecting.
        closed_at = line_time(guest, r'NetConnection: connection closed', failed_at)
        if closed_at is None:
            fail('the guest never noticed the lost link', processes)
        figures['guest_noticed_s'] = round(closed_at - failed_at, 3)
        if closed_at - failed_at > NOTICE_BOUND + 1:
            fail(f'the guest took {closed_at - failed_at:.2f} s to notice', processes)
        if line_time(guest, r'^lobby .*"phase":\s*"connecting"', failed_at) is None:
            fail('the guest never showed itself reconnecting', processes)
        # Into the same slot once the link is back.
        if not wait_until(lambda: line_time(room, r'peer \d+ joined slot 1', left_at), 20):
            fail('the guest did not come back into slot 1', processes)
        figures['rejoined_after_link_back_s'] = round(
            line_time(room, r'peer \d+ joined slot 1', left_at) - back_at, 3)
        if args.mode == 'blackout':
            # From a second after the drop until the link came back the slot is fed the
            # neutral frame, which no one counts as starved input.
            stats = [(when, s) for when, s in room_stats(room) if left_at + 1 < when < back_at]
            if len(stats) >= 2:
                starved = [s['slots'][1]['input_starved'] for _, s in stats]
                figures['input_starved_while_dark'] = starved[-1] - starved[0]
                if starved[-1] != starved[0]:
                    fail(f'slot 1 went on starving for input after its drop: {starved}',
                         processes)
            else:
                fail('too few statistics lines while the link was dark', processes)

    # Two more heartbeats, then the good client's share over the whole run.
    count = len(room_stats(room))
    if not wait_until(lambda: len(room_stats(room)) >= count + 2, 15):
        fail('the room stopped printing its statistics', processes)
    host_counts = [s['slots'][0]['snapshots'] for when, s in room_stats(room)
                   if when > line_time(room, r'level started')]
    gaps = [b - a for a, b in zip(host_counts, host_counts[1:])]
    figures['host_snapshots_per_heartbeat_min'] = min(gaps) if gaps else None
    last = room_stats(room)[-1][1]
    if last['slots'][0]['skipped'] != 0:
        fail(f'the host had {last["slots"][0]["skipped"]} snapshots skipped', processes)
    if not gaps or min(gaps) < SNAPSHOTS_PER_HEARTBEAT - 5:
        fail(f'the host did not get its snapshots throughout: {gaps}', processes)
    figures['guest_skipped'] = last['slots'][1]['skipped']

    for who in (guest, host, proxy):
        if who.stop() != 0:
            fail(f'{who.name} did not end cleanly', processes)
    if room.stop() != 0:
        fail('the room did not end cleanly', processes)
    print(f'online_liveness: {args.mode} {args.hold_ms} ms figures {figures}')
    print('online_liveness: passed')


if __name__ == '__main__':
    run_stopping_children(main)
