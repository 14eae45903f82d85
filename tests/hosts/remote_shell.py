#!/usr/bin/env python3
"""A remote shell for the test hosts, in the place of ssh and sshd.

  remote_shell.py serve PORT        the daemon of one host: each connection
                                    names a command, which runs as
                                    `sh -c COMMAND` in a session of its own,
                                    a child of the daemon (as sshd runs it),
                                    its output sent back, then its status.
  remote_shell.py [-opts] HOST CMD  the client, as the MPI launcher calls its
                                    agent: runs CMD on HOST's daemon (port
                                    REMOTE_SHELL_PORT, default 22) and exits
                                    with its status.

Like sshd without keepalive settings, the daemon does not notice a client
whose link is cut: what it started ends only by itself; a client that closes
its connection hangs the session up. The frames from the
daemon: one byte (1 out, 2 err, 3 status), four bytes of length, the data.
"""
import os
import select
import signal
import socket
import struct
import subprocess
import sys


def frames_to(conn, kind, data):
    conn.sendall(struct.pack("!BI", kind, len(data)) + data)


def serve_one(conn):
    header = b""
    while len(header) < 4:
        more = conn.recv(4 - len(header))
        if not more:
            return
        header += more
    (length,) = struct.unpack("!I", header)
    command = b""
    while len(command) < length:
        more = conn.recv(length - len(command))
        if not more:
            return
        command += more
    child = subprocess.Popen(["sh", "-c", command.decode()], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             start_new_session=True)
    streams = {child.stdout.fileno(): 1, child.stderr.fileno(): 2}
    alive = True
    while streams:
        ready, _, _ = select.select(list(streams) + ([conn] if alive else []), [], [])
        for fd in ready:
            if fd is conn:
                # The client has closed its side (or reset it): as sshd
                # does, the session gets a hangup.
                try:
                    gone = not conn.recv(4096)
                except OSError:
                    gone = True
                if gone:
                    alive = False
                    try:
                        os.killpg(child.pid, signal.SIGHUP)
                    except OSError:
                        pass
                continue
            data = os.read(fd, 65536)
            if not data:
                del streams[fd]
                continue
            if streams[fd] == 2:
                sys.stderr.buffer.write(data)
                sys.stderr.flush()
            if alive:
                try:
                    frames_to(conn, streams[fd], data)
                except OSError:
                    alive = False
    status = child.wait()
    sys.stderr.write("remote_shell: [%s] exit %d%s\n" % (command.decode()[-60:], status,
                                                         "" if alive else " (client gone)"))
    sys.stderr.flush()
    if alive:
        try:
            frames_to(conn, 3, struct.pack("!i", status if status >= 0 else 128 - status))
        except OSError:
            pass


def serve(port):
    signal.signal(signal.SIGCHLD, signal.SIG_DFL)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("0.0.0.0", port))
    listener.listen(16)
    print("listening", flush=True)
    while True:
        conn, _ = listener.accept()
        pid = os.fork()
        if pid == 0:
            listener.close()
            try:
                serve_one(conn)
            finally:
                os._exit(0)
        conn.close()
        # Reap the handlers that have ended.
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass


def run(argv):
    # The launcher may put options of ssh before the host.
    while argv and argv[0].startswith("-"):
        argv = argv[1:]
    if len(argv) < 2:
        sys.stderr.write("remote_shell: a host and a command are needed\n")
        return 255
    host, command = argv[0], " ".join(argv[1:])
    port = int(os.environ.get("REMOTE_SHELL_PORT", "22"))
    try:
        conn = socket.create_connection((host, port))
    except OSError as e:
        sys.stderr.write("remote_shell: %s: %s\n" % (host, e))
        return 255
    data = command.encode()
    conn.sendall(struct.pack("!I", len(data)) + data)
    buffer = b""
    while True:
        more = conn.recv(65536)
        if not more:
            return 255
        buffer += more
        while len(buffer) >= 5:
            kind, length = struct.unpack("!BI", buffer[:5])
            if len(buffer) < 5 + length:
                break
            body, buffer = buffer[5:5 + length], buffer[5 + length:]
            if kind == 3:
                return struct.unpack("!i", body)[0]
            out = sys.stdout if kind == 1 else sys.stderr
            out.buffer.write(body)
            out.flush()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "serve":
        serve(int(sys.argv[2]))
    else:
        sys.exit(run(sys.argv[1:]))
