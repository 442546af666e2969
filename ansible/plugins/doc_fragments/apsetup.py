# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):
    # The options every module passes on to apsetup.
    DOCUMENTATION = r'''
options:
  interface:
    description:
      - The network interfaces of the managed host to look for devices on.
        Requests to a device leave only through the one it answered on.
      - Default is every interface that is up with an IPv4 address, except
        loopback.
    type: list
    elements: str
  timeout:
    description:
      - Replaces every wait of apsetup for the device and its pauses after a
        change, in milliseconds (apsetup C(--timeout)). Left out, apsetup
        waits as the setup wizard does (discovery 4000, login 5000, reading
        the configuration 15000, settings up to 32000).
    type: int
  executable:
    description:
      - The apsetup program on the managed host. Default is C(apsetup) from the
        search path.
    type: path
notes:
  - One C(apsetup) runs at a time on a managed host (each binds UDP port
    5433); tasks for several devices of one host wait for each other there.
  - The managed host needs the C(apsetup) program, no root privileges on
    Linux 5.7 and later, and a firewall that lets in UDP port 5433 from the
    devices.
'''
