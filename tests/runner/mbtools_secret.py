# Passwords of the mining-base tools: on a terminal the clear tool prompts
# and reads without echo; a password given on the command line is no
# longer in the process's command line once the tool talks to a server (a
# listener of this script that never answers stands for it).
# Usage: mbtools_secret.py BIN
import os
import pty
import socket
import subprocess
import sys

BIN = sys.argv[1]
failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label} {detail}")


def terminal_prompt():
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(f"{BIN}/zyrmbclear", ["zyrmbclear", "", "someone"])
    seen = b""
    while b"Password:" not in seen:
        chunk = os.read(fd, 1024)
        if not chunk:
            break
        seen += chunk
    check("prompt", b"Password:" in seen, repr(seen))
    os.write(fd, b"topsecret\n")
    rest = b""
    while True:
        try:
            chunk = os.read(fd, 1024)
        except OSError:
            break
        if not chunk:
            break
        rest += chunk
    _, status = os.waitpid(pid, 0)
    check("no echo", b"topsecret" not in seen + rest, repr(seen + rest))
    check("prompted clear exit", os.waitstatus_to_exitcode(status) == 0, repr(rest))


def hidden_argument(command):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(120)
    env = dict(os.environ, ZYR_SERVER_PORT=str(listener.getsockname()[1]), ZYR_CS_TIMEOUT="120")
    secret = "Pw-4711-secret"
    tool = subprocess.Popen([f"{BIN}/{command}", "127.0.0.1", "someone", secret], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    # The tool connects only after it took the password off its arguments.
    connection, _ = listener.accept()
    with open(f"/proc/{tool.pid}/cmdline", "rb") as f:
        cmdline = f.read()
    connection.close()
    listener.close()
    output, _ = tool.communicate()
    check(f"{command} cmdline", secret.encode() not in cmdline, repr(cmdline))
    check(f"{command} overwritten", b"x" * len(secret) in cmdline, repr(cmdline))
    check(f"{command} exit", tool.returncode == 1, str(tool.returncode))
    check(f"{command} output", secret.encode() not in output, repr(output))


terminal_prompt()
for tool in ("zyrmbload", "zyrmbclear"):
    hidden_argument(tool)
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
