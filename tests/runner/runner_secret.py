# Passwords of the runner: "-p-" on a terminal prompts and reads without
# echo; the passwords of "-p" and "-dbp" are no longer in the process's
# command line once the runner talks to a server (a listener of this script
# that never answers stands for it), and no output shows them.
# Usage: runner_secret.py BIN
import os
import pty
import socket
import subprocess
import sys
import tempfile

BIN = sys.argv[1]
failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label} {detail}")


def read_all(fd):
    seen = b""
    while True:
        try:
            chunk = os.read(fd, 1024)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
    return seen


def terminal_prompt(home):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(ZYR_MNB_DIR=home, ZYR_RES_DIR=home, ZYR_BIN_DIR=BIN)
        os.execv(f"{BIN}/zyrrunner", ["zyrrunner", "-p-", "NOSUCH", "x"])
    seen = b""
    while b"Password:" not in seen:
        chunk = os.read(fd, 1024)
        if not chunk:
            break
        seen += chunk
    check("prompt", b"Password:" in seen, repr(seen))
    os.write(fd, b"topsecret\n")
    rest = read_all(fd)
    _, status = os.waitpid(pid, 0)
    check("no echo", b"topsecret" not in seen + rest, repr(seen + rest))
    # Local mode goes on to the mining base, which is not there.
    check("prompted exit", os.waitstatus_to_exitcode(status) == 2, repr(rest))
    check("went on", b"Load Mining Base : " in rest, repr(rest))


def hidden_arguments():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(120)
    env = dict(os.environ, ZYR_SERVER_PORT=str(listener.getsockname()[1]), ZYR_CS_TIMEOUT="120")
    secret, dbsecret = "Pw-4711-secret", "Db-0815-secret"
    runner = subprocess.Popen(
        [f"{BIN}/zyrrunner", "-v", "-trace", "-s", "127.0.0.1", "-u", "someone", "-p", secret,
         "-dbp", dbsecret, "SHOP", "x"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    # The runner connects only after it took the passwords off its arguments.
    connection, _ = listener.accept()
    with open(f"/proc/{runner.pid}/cmdline", "rb") as f:
        cmdline = f.read()
    connection.close()
    listener.close()
    output, _ = runner.communicate()
    for word in (secret, dbsecret):
        check("cmdline", word.encode() not in cmdline, repr(cmdline))
        check("overwritten", b"x" * len(word) in cmdline, repr(cmdline))
        check("output", word.encode() not in output, repr(output))
    check("exit", runner.returncode == 2, f"{runner.returncode} {output!r}")
    check("host error", b"setHostName : " in output, repr(output))


with tempfile.TemporaryDirectory() as home:
    terminal_prompt(home)
hidden_arguments()
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
