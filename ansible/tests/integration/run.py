"""The collection's integration run against simulated devices.

Runs inside `scripts/netns.sh run --topology two-adapters`: the example
playbook converges three apsim devices on two sites from localhost, again
without a change, in check mode without a write, and with one wrong password
that fails that device only; an unprivileged user discovers them all.

    python3 run.py --apsetup PATH --apsim PATH --collections DIR
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, '..', '..', 'examples')
INVENTORY = os.path.join(HERE, 'inventory')

NORTH = [
    'name=North-Lobby,mac=02:1A:2B:3C:4D:01,ip=192.168.1.21,mask=255.255.255.0,'
    'password=north-admin,ssid=Old-Lobby',
    'name=North-Office,mac=02:1A:2B:3C:4D:02,ip=192.168.1.22,mask=255.255.255.0,'
    'password=north-admin,mode=client',
]
SOUTH = [
    'name=South-Hall,mac=02:1A:2B:3C:4D:11,ip=172.16.5.21,mask=255.255.255.0,'
    'password=south-admin,ssid=Old-Hall',
]
HOSTS = {'north-ap-lobby': 'North-Lobby', 'north-ap-office': 'North-Office',
         'south-ap-hall': 'South-Hall'}
ADDRESSES = {'North-Lobby': '192.168.1.31', 'North-Office': '192.168.1.32',
             'South-Hall': '10.0.1.31'}
PASSPHRASES = ('branch-secret-2024', 'check-secret-2025')
WRITES = ('set-ip', 'set-wireless', 'set-station', 'set-mode')

RECAP = re.compile(r'^(\S+)\s*:\s*ok=(\d+)\s+changed=(\d+)\s+unreachable=(\d+)\s+failed=(\d+)',
                   re.M)


class Failure(Exception):
    pass


class Sim:
    """One apsim process in a device namespace, with its state and request log."""

    def __init__(self, apsim, namespace, interface, devices, work):
        self.state = os.path.join(work, interface + '.state.json')
        self.log = os.path.join(work, interface + '.requests.jsonl')
        cmd = ['ip', 'netns', 'exec', namespace, apsim, '--interface', interface,
               '--assign-addresses', '--state-file', self.state, '--request-log', self.log]
        for device in devices:
            cmd += ['--device', device]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)
        for line in self.proc.stdout:
            if line.strip() == 'ready':
                return
        raise Failure('apsim on %s did not start' % interface)

    def devices(self):
        with open(self.state, encoding='utf-8') as f:
            return dict((d['name'], d) for d in json.load(f)['devices'])

    def requests(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding='utf-8') as f:
            return [json.loads(line) for line in f if line.strip()]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.communicate('quit\n', timeout=10)


class Run:
    def __init__(self, args, sims, work):
        self.args = args
        self.sims = sims
        # The modules find the recorder as apsetup on the search path.
        recorder = os.path.join(work, 'bin')
        os.makedirs(recorder)
        shutil.copy(os.path.join(HERE, 'apsetup-recorder.sh'), os.path.join(recorder, 'apsetup'))
        self.plans = os.path.join(work, 'plans.txt')
        self.env = dict(os.environ, ANSIBLE_COLLECTIONS_PATH=args.collections,
                        ANSIBLE_NOCOLOR='1', ANSIBLE_RETRY_FILES_ENABLED='0',
                        ANSIBLE_LOCAL_TEMP=os.path.join(work, 'tmp'),
                        APSETUP_REAL=args.apsetup, PLAN_RECORD=self.plans,
                        PATH=recorder + os.pathsep + os.environ['PATH'])
        self.outputs = []
        self.checks = 0

    def play(self, *extra, playbook='site.yml', user=None, env=None):
        cmd = ['ansible-playbook', '-i', INVENTORY, os.path.join(EXAMPLES, playbook)]
        cmd += list(extra)
        if user:
            cmd = ['setpriv', '--reuid', user, '--regid', 'nogroup', '--clear-groups',
                   '--inh-caps=-all', '--bounding-set=-all'] + cmd
        p = subprocess.run(cmd, env=dict(self.env, **(env or {})), text=True,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        self.outputs.append(p.stdout)
        recap = dict((m.group(1), dict(ok=int(m.group(2)), changed=int(m.group(3)),
                                       failed=int(m.group(5))))
                     for m in RECAP.finditer(p.stdout))
        return p.returncode, p.stdout, recap

    def writes(self):
        return [r for sim in self.sims for r in sim.requests() if r.get('name') in WRITES]

    def devices(self):
        found = {}
        for sim in self.sims:
            found.update(sim.devices())
        return found

    def check(self, what, ok, output=''):
        if not ok:
            raise Failure('%s\n%s' % (what, output))
        self.checks += 1
        print('ok - ' + what, flush=True)


def expect_recap(run, what, rc, out, recap, changed, failed=()):
    run.check(what + ': every device ran', sorted(recap) == sorted(HOSTS), out)
    for host in HOSTS:
        want_changed = 1 if host in changed else 0
        want_failed = 1 if host in failed else 0
        run.check('%s: %s changed=%d failed=%d' % (what, host, want_changed, want_failed),
                  recap[host]['changed'] == want_changed and recap[host]['failed'] == want_failed,
                  out)
    run.check(what + ': exit status', (rc != 0) == bool(failed), out)


def scenario(run):
    rc, out, recap = run.play()
    expect_recap(run, 'first run', rc, out, recap, changed=HOSTS)
    devices = run.devices()
    for name, address in ADDRESSES.items():
        d = devices[name]
        run.check('first run: %s holds the plan' % name,
                  d['device_mode'] == 1 and d['ip']['address'] == address
                  and d['wireless']['ssid'] == 'Branch-WLAN' and d['wireless']['security'] == 2
                  and d['wireless']['passphrase'] == PASSPHRASES[0], json.dumps(d))

    written = len(run.writes())
    rc, out, recap = run.play()
    expect_recap(run, 'second run', rc, out, recap, changed=())
    run.check('second run: nothing written', len(run.writes()) == written)

    before = run.devices()
    rc, out, recap = run.play('--check', '--diff', '-e', '@' + os.path.join(HERE, 'check-profile.yml'))
    expect_recap(run, 'check mode', rc, out, recap, changed=HOSTS)
    run.check('check mode: nothing written', len(run.writes()) == written)
    run.check('check mode: the devices hold what they held',
              all(run.devices()[n]['wireless'] == before[n]['wireless'] for n in before))
    run.check('check mode: the diff shows the new SSID, the passphrase masked',
              out.count('Check-WLAN') >= len(HOSTS) and '********' in out, out)

    rc, out, recap = run.play('-i', os.path.join(HERE, 'wrong-password.yml'))
    expect_recap(run, 'wrong password', rc, out, recap, changed=(), failed=('north-ap-office',))
    run.check('wrong password: the failure names its code', 'login-refused' in out, out)

    secrets = PASSPHRASES + ('north-admin', 'south-admin', 'not-the-password')
    run.check('no output shows a passphrase or password',
              not any(s in o for o in run.outputs for s in secrets))
    with open(run.plans, encoding='utf-8') as f:
        plans = [line.split(' ', 2) for line in f]
    run.check('every plan was a private file, named its secrets by variable and is gone',
              len(plans) == 12 and all(
                  mode == '600' and not os.path.exists(path) and 'password_env' in text
                  and 'passphrase_env' in text and not any(s in text for s in secrets)
                  for mode, path, text in plans), json.dumps(plans))


def unprivileged(run, work):
    """The discovery example as an ordinary user without capabilities."""
    home = os.path.join(work, 'nobody')
    os.makedirs(home)
    shutil.chown(home, 'nobody')
    rc, out, dummy = run.play(playbook='discover.yml', user='nobody',
                              env=dict(HOME=home, ANSIBLE_LOCAL_TEMP=os.path.join(home, 'tmp'),
                                       ANSIBLE_REMOTE_TEMP=os.path.join(home, 'remote')))
    run.check('an unprivileged user finds all three devices',
              rc == 0 and all(name in out for name in ADDRESSES), out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--apsetup', required=True)
    parser.add_argument('--apsim', required=True)
    parser.add_argument('--collections', required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix='ansible-it-')
    os.chmod(work, 0o755)
    sims = []
    try:
        sims.append(Sim(args.apsim, os.environ['NETNS_SEG0_NS'], 'b0', NORTH, work))
        sims.append(Sim(args.apsim, os.environ['NETNS_SEG1_NS'], 'b1', SOUTH, work))
        run = Run(args, sims, work)
        scenario(run)
        unprivileged(run, work)
        print('%d passed, 0 failed' % run.checks)
        return 0
    except Failure as e:
        print('FAILED - %s' % e, file=sys.stderr)
        return 1
    finally:
        for sim in sims:
            sim.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
