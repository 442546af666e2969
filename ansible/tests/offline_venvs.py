"""Prepares ansible-test's sanity virtual environments without a package index.

ansible-test fills one virtual environment per sanity test with pinned
packages from PyPI. Where PyPI cannot be reached, this creates each of them
instead as an environment that sees the system's packages (Debian's
ansible-core, pylint, pycodestyle, yamllint, voluptuous) and marks it ready,
at the path ansible-test computes for it, so ansible-test uses it as it is.

Run from the collection's root (ansible_collections/NS/NAME):
    python3 offline_venvs.py PYTHON TEST...
"""

import json
import os
import pathlib
import subprocess
import sys

from ansible_test._internal.commands.sanity import hash_pip_commands
from ansible_test._internal.host_configs import NativePythonConfig
from ansible_test._internal.python_requirements import collect_requirements


def venv_path(python, name, minimize=False):
    """The path of ansible-test's environment for sanity test NAME (as
    create_sanity_virtualenv names it)."""
    commands = collect_requirements(python=python, controller=True, ansible=False,
                                    cryptography=False, coverage=False, virtualenv=False,
                                    minimize=minimize, command=None, sanity=name)
    label = 'sanity.' + name if commands else 'sanity'
    return os.path.join(os.path.expanduser('~/.ansible/test/venv'), label, python.version,
                        hash_pip_commands(commands)), commands


def seed(python, name, minimize=False):
    path, commands = venv_path(python, name, minimize)
    if os.path.exists(os.path.join(path, 'marker.txt')):
        return
    subprocess.run([python.path, '-m', 'venv', '--system-site-packages', '--without-pip', path],
                   check=True)
    with open(os.path.join(path, 'meta.install.json'), 'w', encoding='utf-8') as f:
        json.dump([c.serialize() for c in commands], f, indent=4)
    with open(os.path.join(path, 'meta.yaml.json'), 'w', encoding='utf-8') as f:
        json.dump(True, f)  # Debian's PyYAML is built with libyaml
    pathlib.Path(path, 'marker.txt').touch()


def main():
    interpreter, tests = sys.argv[1], sys.argv[2:]
    version = '%d.%d' % sys.version_info[:2]
    python = NativePythonConfig(version=version, path=interpreter)
    for name in tests:
        seed(python, name)
        if name == 'import':
            # the import test checks modules and plugins in environments of their own
            for kind in ('module', 'plugin'):
                seed(python, 'import.' + kind, minimize=True)


if __name__ == '__main__':
    main()
