#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: access_point_info
short_description: Find wireless access points and read a configuration with apsetup
description:
  - Lists the access points that answer C(apsetup discover) on the managed
    host's network interfaces.
  - With a I(password), also logs in to a device and returns its configuration
    (C(apsetup config)), of the device given by I(mac), else of the only one
    that answered.
  - Reads only; nothing is written to a device.
author:
  - Setup Wizard developers (@setup-wizard)
extends_documentation_fragment:
  - apsetup.wireless.apsetup
options:
  mac:
    description:
      - The device whose configuration to read, C(XX:XX:XX:XX:XX:XX). Needed
        with I(password) when more than one device answers.
    type: str
  password:
    description:
      - The device's administrator password; an empty password is the
        device's built-in key. Given, the device's configuration is read as
        well.
    type: str
attributes:
  check_mode:
    support: full
    description: Reads only, the same in check mode.
  diff_mode:
    support: none
    description: Changes nothing.
seealso:
  - module: apsetup.wireless.access_point
'''

EXAMPLES = r'''
- name: The access points on the site's LAN
  apsetup.wireless.access_point_info:
    interface: [eth1]
  register: found

- name: The configuration of one of them
  apsetup.wireless.access_point_info:
    mac: 02:1A:2B:3C:4D:01
    interface: [eth1]
    password: "{{ vault_ap_password }}"
  register: ap

- name: Its SSID
  ansible.builtin.debug:
    msg: "{{ ap.config.wireless.ssid }}"
'''

RETURN = r'''
devices:
  description: Every device that answered the discovery.
  returned: always
  type: list
  elements: dict
  contains:
    name:
      description: The device's name.
      type: str
    mac:
      description: Its MAC address.
      type: str
    device_ip:
      description: Its address.
      type: str
    local_ip:
      description: The address of the managed host's interface it answered on.
      type: str
    local_mask:
      description: That interface's subnet mask.
      type: str
  sample:
    - {name: Office-AP, mac: "02:1A:2B:3C:4D:01", device_ip: 192.168.1.21,
       local_ip: 192.168.1.10, local_mask: 255.255.255.0}
config:
  description: The device's configuration as C(apsetup --json config) prints it.
  returned: when I(password) is given
  type: dict
  sample:
    device_mode: 1
    ip: {mode: static, address: 192.168.1.21, netmask: 255.255.255.0, gateway: 0.0.0.0}
    wireless: {ssid: Branch-Office, channel: 6, channels: [1, 6, 11], security: 2,
               auth: 0, wep_key_len: 0, wpa_mode: 1, wpa_cipher: 2, wps_pin: 12345670}
error:
  description: Why it failed, C(code) and C(message) as apsetup gives them.
  returned: failure
  type: dict
  sample: {code: login-refused, message: Unable to login the deivce.}
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.apsetup.wireless.plugins.module_utils.apsetup import (
    Apsetup, common_argument_spec, normalize_mac)


def main():
    spec = common_argument_spec()
    spec.update(mac=dict(type='str'))
    module = AnsibleModule(argument_spec=spec, supports_check_mode=True)
    mac = module.params['mac'] and normalize_mac(module, module.params['mac'])
    tool = Apsetup(module)

    result = dict(changed=False, devices=tool.discover())
    if module.params['password'] is not None:
        result['config'] = tool.config(mac)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
