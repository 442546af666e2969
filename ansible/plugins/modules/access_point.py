#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: access_point
short_description: Converge a wireless access point with apsetup apply
description:
  - Brings one access point to the device mode, address and wireless profile
    given, with C(apsetup apply) on the managed host. Parts the device already
    holds are not written; the device counts as changed only when, afterwards,
    it holds exactly what was asked.
  - The module writes a plan for this one device to a private temporary file
    (mode 0600) in its own temporary folder, runs C(apsetup --json apply) on it
    and removes the file. The administrator password, the passphrase and the WEP
    key never go into the file nor onto a command line; apsetup reads them from
    environment variables that only its own process sees.
  - Options left out leave that setting as the device holds it.
author:
  - Setup Wizard developers (@setup-wizard)
extends_documentation_fragment:
  - apsetup.wireless.apsetup
options:
  mac:
    description:
      - The device's MAC address, C(XX:XX:XX:XX:XX:XX) (dashes are taken too).
    type: str
    required: true
  password:
    description:
      - The device's administrator password, at most 16 characters. An empty
        password is the device's built-in key.
      - Left out, apsetup takes C(APSETUP_PASSWORD) from its environment, else
        the built-in key.
    type: str
  device_mode:
    description:
      - Whether the device works as an access point or as an AP client.
    type: str
    choices: [ap, client]
  ip:
    description:
      - The device's address.
    type: dict
    suboptions:
      mode:
        description:
          - C(dhcp) lets the device obtain its address, C(static) sets the
            address given.
        type: str
        required: true
        choices: [dhcp, static]
      address:
        description:
          - The static address; required with C(mode=static). A last
            octet of 255 becomes 254.
        type: str
      netmask:
        description:
          - The subnet mask; required with C(mode=static).
        type: str
      gateway:
        description:
          - The default gateway, if any.
        type: str
  wireless:
    description:
      - The wireless profile. In AP-client mode it names the network the device
        joins.
    type: dict
    suboptions:
      ssid:
        description:
          - The network name, 1 to 32 bytes.
        type: str
        required: true
      wireless_mode:
        description:
          - C(9) b/g/n mixed, C(0) b/g mixed, C(6) n only.
        type: int
        choices: [9, 0, 6]
      security:
        description:
          - The network's security.
        type: str
        choices: [none, wep, wpa-psk]
      wep_key_len:
        description:
          - The WEP key length in bits.
        type: int
        choices: [64, 128]
      wep_key:
        description:
          - The WEP key, 5 or 13 characters or 10 or 26 hexadecimal digits.
        type: str
      auth:
        description:
          - The WEP authentication; C(auto) in access-point mode only.
        type: str
        choices: [open, shared, auto]
      wpa_mode:
        description:
          - C(wpa) (cipher TKIP), C(wpa2) (AES) or C(auto) (both).
        type: str
        choices: [wpa, wpa2, auto]
      passphrase:
        description:
          - The WPA passphrase, 8 to 63 characters or 64 hexadecimal digits.
        type: str
  retries:
    description:
      - How often a step that still fails after its own fresh login is tried
        again, with a growing pause.
    type: int
    default: 0
attributes:
  check_mode:
    support: full
    description: Runs C(apply --dry-run), which logs in and reads but writes nothing.
  diff_mode:
    support: full
    description: Reads the configuration before the run as well.
notes:
  - Values the device never reports (the wireless mode, the passphrase and the
    WEP key) cannot be compared; a plan that differs only in them reports no
    change.
  - The diff shows secrets as C(********).
seealso:
  - module: apsetup.wireless.access_point_info
'''

EXAMPLES = r'''
- name: A WPA2 access point with a static address
  apsetup.wireless.access_point:
    mac: 02:1A:2B:3C:4D:01
    interface: [eth1]
    password: "{{ vault_ap_password }}"
    device_mode: ap
    ip:
      mode: static
      address: 192.168.1.21
      netmask: 255.255.255.0
      gateway: 192.168.1.1
    wireless:
      ssid: Branch-Office
      security: wpa-psk
      wpa_mode: wpa2
      passphrase: "{{ vault_wifi_passphrase }}"
    retries: 2

- name: Each access point of the inventory, from the site's Linux host
  apsetup.wireless.access_point:
    mac: "{{ ap_mac }}"
    password: "{{ ap_password }}"
    ip: "{{ ap_ip }}"
    wireless: "{{ site_wireless }}"
  delegate_to: "{{ apsetup_host }}"
'''

RETURN = r'''
status:
  description: The device's status from apply, C(changed), C(unchanged) or
    C(would-change) (check mode); C(failed) or C(not-found) on failure.
  returned: always
  type: str
  sample: changed
changes:
  description: The settings apply changed or would change, as apsetup names them.
  returned: always
  type: list
  elements: str
  sample: [wireless.ssid, ip.address]
device:
  description: The device as it answered, its C(mac) and C(name).
  returned: success
  type: dict
  sample: {mac: "02:1A:2B:3C:4D:01", name: Office-AP}
config:
  description:
    - The device's configuration after the run, as C(apsetup --json config)
      prints it. In check mode the configuration it holds.
  returned: success
  type: dict
  sample:
    device_mode: 1
    ip: {mode: static, address: 192.168.1.21, netmask: 255.255.255.0, gateway: 192.168.1.1}
    wireless: {ssid: Branch-Office, channel: 6, security: 2, auth: 0, wpa_mode: 1}
error:
  description: Why the device failed; C(code) is one of C(login-refused),
    C(no-answer), C(refused), C(mismatch), C(not-found), C(invalid) (a bad
    option), C(usage) or C(failed) (apsetup named no code).
  returned: failure
  type: dict
  sample: {code: login-refused, message: Unable to login the deivce.}
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.apsetup.wireless.plugins.module_utils.apsetup import (
    MASK, PASSPHRASE_ENV, PASSWORD_ENV, WEP_KEY_ENV, Apsetup, common_argument_spec,
    error_of, json_lines, normalize_mac, plan_file)

# The numbers the device and `apsetup config` use for the names above.
DEVICE_MODES = {'ap': 1, 'client': 2}
SECURITY = {'none': 0, 'wep': 1, 'wpa-psk': 2}
AUTH = {'open': 0, 'shared': 1, 'auto': 2}
WPA_MODES = {'wpa': 0, 'wpa2': 1, 'auto': 2}
WEP_KEY_LENGTHS = {64: 0, 128: 1}
NUMBERED = dict(security=SECURITY, auth=AUTH, wpa_mode=WPA_MODES, wep_key_len=WEP_KEY_LENGTHS)

SECRETS = dict(passphrase=PASSPHRASE_ENV, wep_key=WEP_KEY_ENV)


def argument_spec():
    spec = common_argument_spec()
    spec.update(
        mac=dict(type='str', required=True),
        device_mode=dict(type='str', choices=list(DEVICE_MODES)),
        ip=dict(type='dict', options=dict(
            mode=dict(type='str', required=True, choices=['dhcp', 'static']),
            address=dict(type='str'),
            netmask=dict(type='str'),
            gateway=dict(type='str'),
        ), required_if=[('mode', 'static', ('address', 'netmask'))]),
        wireless=dict(type='dict', options=dict(
            ssid=dict(type='str', required=True),
            wireless_mode=dict(type='int', choices=[9, 0, 6]),
            security=dict(type='str', choices=list(SECURITY)),
            wep_key_len=dict(type='int', choices=list(WEP_KEY_LENGTHS)),
            wep_key=dict(type='str', no_log=True),
            auth=dict(type='str', choices=list(AUTH)),
            wpa_mode=dict(type='str', choices=list(WPA_MODES)),
            passphrase=dict(type='str', no_log=True),
        )),
        retries=dict(type='int', default=0),
    )
    return spec


def desired_settings(params):
    """The settings asked for, in the shape and numbers of `config --json`,
    without the secrets."""
    wanted = {}
    if params['device_mode']:
        wanted['device_mode'] = DEVICE_MODES[params['device_mode']]
    if params['ip']:
        ip = dict((k, v) for k, v in params['ip'].items() if v is not None)
        if ip['mode'] == 'dhcp':
            ip = dict(mode='dhcp')
        wanted['ip'] = ip
    wireless = {}
    for key, value in (params['wireless'] or {}).items():
        if value is None or key in SECRETS:
            continue
        wireless[key] = NUMBERED[key][value] if key in NUMBERED else value
    if wireless:
        wanted['wireless'] = wireless
    return wanted


def plan_and_secrets(mac, params, wanted):
    """The one-device plan and the environment that carries its secrets."""
    device = dict(wanted, mac=mac)
    env = {}
    if params['password'] is not None:
        device['password_env'] = PASSWORD_ENV
    for key, name in SECRETS.items():
        value = (params['wireless'] or {}).get(key)
        if value is not None:
            device.setdefault('wireless', {})[key + '_env'] = name
            env[name] = value
    return {'devices': [device]}, env


def flatten(settings, prefix=''):
    flat = {}
    for key, value in settings.items():
        if isinstance(value, dict):
            flat.update(flatten(value, prefix + key + '.'))
        else:
            flat[prefix + key] = value
    return flat


def nest(flat):
    tree = {}
    for key, value in flat.items():
        node = tree
        parts = key.split('.')
        for part in parts[:-1]:
            node = node.setdefault(part, {})
        node[parts[-1]] = value
    return tree


def make_diff(params, wanted, before, after, changes):
    """before/after of the settings that differ; secrets masked."""
    want, had, has = flatten(wanted), flatten(before), flatten(after)
    keys = set(k for k in want if k in had and had[k] != want[k])
    keys.update(k for k in changes if k in had)
    secret = [k for k in SECRETS if (params['wireless'] or {}).get(k) is not None]
    new = dict((k, has.get(k, want.get(k))) for k in keys)
    if secret and (not keys or any(k.startswith('wireless.') for k in keys)):
        new.update(('wireless.' + k, MASK) for k in secret)
    return dict(before=nest(dict((k, had[k]) for k in keys)), after=nest(new))


def device_result(mac, out):
    """apply's line for MAC."""
    for value in json_lines(out):
        if isinstance(value, dict) and str(value.get('mac', '')).upper() == mac:
            return value
    return None


def apply(module, tool, mac, wanted):
    plan, env = plan_and_secrets(mac, module.params, wanted)
    path = plan_file(module, plan)
    try:
        args = ['apply', path]
        if module.check_mode:
            args.append('--dry-run')
        if module.params['retries']:
            args += ['--retries', str(module.params['retries'])]
        rc, out, err = tool.run(args, env)
    finally:
        os.remove(path)
    line = device_result(mac, out)
    if line is None:
        tool.fail(rc, out, err, mac)
    if line.get('status') not in ('changed', 'unchanged', 'would-change'):
        error = line.get('error') or error_of(json_lines(out)) or {}
        error.setdefault('code', line.get('status'))
        error.setdefault('message', err.strip() or 'apsetup reported ' + str(line.get('status')))
        module.fail_json(msg='%s: %s' % (mac, error['message']), error=error,
                         status=line.get('status'), changes=line.get('changes') or [], rc=rc)
    return line


def main():
    module = AnsibleModule(argument_spec=argument_spec(), supports_check_mode=True)
    mac = normalize_mac(module, module.params['mac'])
    tool = Apsetup(module)
    wanted = desired_settings(module.params)

    before = tool.config(mac) if module._diff else None
    line = apply(module, tool, mac, wanted)
    status = line['status']
    changes = line.get('changes') or []
    if isinstance(line.get('config'), dict):
        after = line['config']
    elif before is not None and status != 'changed':
        after = before
    else:
        after = tool.config(mac)

    result = dict(changed=status != 'unchanged', status=status, changes=changes,
                  device=dict(mac=mac, name=line.get('name')), config=after)
    if before is not None and status != 'unchanged':
        shown = after
        if status == 'would-change':
            shown = flatten(before)
            shown.update(flatten(wanted))
            shown = nest(shown)
        result['diff'] = make_diff(module.params, wanted, before, shown, changes)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
