# -*- coding: utf-8 -*-
# Runs apsetup on the managed host for the modules of this collection.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import fcntl
import json
import os
import re
import tempfile

# The secrets never reach a command line or a file: apsetup reads them from
# these variables, which only the apsetup process sees.
PASSWORD_ENV = 'APSETUP_PASSWORD'
PASSPHRASE_ENV = 'APSETUP_PASSPHRASE'
WEP_KEY_ENV = 'APSETUP_WEP_KEY'

MASK = '********'

_MAC = re.compile(r'^[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5}$')


def common_argument_spec():
    return dict(
        interface=dict(type='list', elements='str'),
        password=dict(type='str', no_log=True),
        timeout=dict(type='int'),
        executable=dict(type='path'),
    )


def normalize_mac(module, mac):
    if not _MAC.match(mac):
        module.fail_json(msg='mac: %s is not a MAC address (XX:XX:XX:XX:XX:XX)' % mac,
                         error=dict(code='invalid', message='malformed MAC address'))
    return mac.replace('-', ':').upper()


def json_lines(text):
    """The JSON values among the lines of text; other lines are skipped."""
    values = []
    for line in text.splitlines():
        line = line.strip()
        if not line:
            continue
        try:
            values.append(json.loads(line))
        except ValueError:
            continue
    return values


def error_of(values):
    """The {"code", "message"} of an {"error": ...} line, else None."""
    for value in values:
        if isinstance(value, dict) and isinstance(value.get('error'), dict):
            return value['error']
    return None


class Apsetup(object):
    """One managed host's apsetup, with the module's global options."""

    def __init__(self, module):
        self.module = module
        params = module.params
        self.path = params['executable'] or module.get_bin_path('apsetup', required=True)
        self.base = [self.path, '--json']
        for name in params['interface'] or []:
            self.base += ['--interface', name]
        if params['timeout'] is not None:
            self.base += ['--timeout', str(params['timeout'])]
        self.env = {}
        if params['password'] is not None:
            self.env[PASSWORD_ENV] = params['password']

    def run(self, args, env=None):
        """(rc, stdout, stderr) of apsetup ARGS, one run at a time on this host."""
        update = dict(self.env)
        update.update(env or {})
        # Every run binds UDP 5433 on its adapters, so two runs on one host
        # cannot overlap; the program file is a lock any user can open.
        with open(self.path, 'rb') as lock:
            fcntl.flock(lock.fileno(), fcntl.LOCK_EX)
            return self.module.run_command(self.base + args, environ_update=update)

    def fail(self, rc, out, err, mac=None, **extra):
        error = error_of(json_lines(out))
        if error is None:
            error = dict(code='usage' if rc == 2 else 'failed',
                         message=err.strip() or 'apsetup ended with status %d' % rc)
        msg = error.get('message') or error.get('code')
        if mac:
            msg = '%s: %s' % (mac, msg)
        self.module.fail_json(msg=msg, error=error, rc=rc, stderr=err, **extra)

    def discover(self):
        rc, out, err = self.run(['discover'])
        values = json_lines(out)
        if rc != 0 or not values or not isinstance(values[0], list):
            self.fail(rc, out, err)
        return values[0]

    def config(self, mac=None):
        """The device's configuration as `apsetup --json config` prints it."""
        args = ['--device', mac] if mac else []
        rc, out, err = self.run(args + ['config'])
        values = [v for v in json_lines(out) if isinstance(v, dict) and 'error' not in v]
        if rc != 0 or not values:
            self.fail(rc, out, err, mac)
        return values[0]


def plan_file(module, plan):
    """The path of a new private file (mode 0600) holding PLAN, in the
    module's own temporary folder; the caller removes it."""
    fd, path = tempfile.mkstemp(prefix='plan-', suffix='.json', dir=module.tmpdir)
    with os.fdopen(fd, 'w') as f:
        json.dump(plan, f)
    return path
