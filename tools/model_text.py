"""Text files as model tools meet them: decoding whatever a 3D program or an
editor wrote, and refusing a file with one line that names it, the line and
the problem.

Every tool's main() runs through run_tool(), so that a bad input never ends
in a Python traceback.
"""

import codecs
import os
import stat
import sys
import time


class Refusal(Exception):
    """A file that cannot be used: where and why, for one line of output."""

    def __init__(self, path, line, problem):
        super().__init__(problem)
        self.path = path
        self.line = line
        self.problem = problem

    def __str__(self):
        if self.path is None:
            return self.problem
        where = self.path if self.line is None else "%s:%d" % (self.path, self.line)
        return "%s: %s" % (where, self.problem)


def decode(path, data):
    """Text from bytes: UTF-8 (with or without a byte-order mark) or UTF-16
    (with a mark, or recognised by its zero bytes). Bytes that are not UTF-8
    are taken as Latin-1, so that a comment in an old code page still reads."""
    for mark, codec in ((codecs.BOM_UTF8, "utf-8"), (codecs.BOM_UTF16_LE, "utf-16-le"),
                        (codecs.BOM_UTF16_BE, "utf-16-be")):
        if data.startswith(mark):
            return _decode(path, data[len(mark):], codec)
    head = data[:200]
    if len(head) >= 2 and head[1::2].count(0) > len(head) // 4 and head[0::2].count(0) == 0:
        return _decode(path, data, "utf-16-le")
    if len(head) >= 2 and head[0::2].count(0) > len(head) // 4 and head[1::2].count(0) == 0:
        return _decode(path, data, "utf-16-be")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def _decode(path, data, codec):
    try:
        return data.decode(codec)
    except UnicodeDecodeError as e:
        line = data[:e.start].decode(codec, errors="replace").count("\n") + 1
        raise Refusal(path, line, "not valid %s text" % codec.upper())


MAX_INPUT_BYTES = 256 * 1024 * 1024  # far beyond any model or flight log a tool can use


def read_bytes(path, limit=MAX_INPUT_BYTES):
    """The bytes of a regular file of at most limit bytes: a device or a
    pipe could feed a tool for ever."""
    try:
        # Without waiting: opening a pipe would wait for a writer.
        with os.fdopen(os.open(path, os.O_RDONLY | os.O_NONBLOCK), "rb") as f:
            status = os.fstat(f.fileno())
            if not stat.S_ISREG(status.st_mode):
                raise Refusal(path, None, "not a regular file")
            if status.st_size > limit:
                raise Refusal(path, None, "%d bytes, more than the %d a tool reads" % (status.st_size, limit))
            data = f.read(limit + 1)
    except OSError as e:
        raise Refusal(path, None, "cannot read: %s" % (e.strerror or e))
    if len(data) > limit:
        raise Refusal(path, None, "grew past %d bytes while it was read" % limit)
    return data


def read_text(path, limit=MAX_INPUT_BYTES):
    """The whole file as text; a file that cannot be read is refused."""
    return decode(path, read_bytes(path, limit))


def lines(text):
    """(line number, text) for each line, whatever the line ends (LF, CR LF
    or a lone CR), the last line with or without one."""
    return list(enumerate(text.replace("\r\n", "\n").replace("\r", "\n").split("\n"), start=1))


class Progress:
    """A line on standard error, at most once a second, for work that has
    been going on for longer than a second."""

    def __init__(self, path, what, total):
        self.path, self.what, self.total = path, what, total
        self.next = time.monotonic() + 1.0

    def show(self, done):
        if done & 255 or time.monotonic() < self.next:
            return
        self.next = time.monotonic() + 1.0
        print("%s: %s: %s, %d of %d" % (os.path.basename(sys.argv[0]), self.path, self.what, done, self.total),
              file=sys.stderr, flush=True)


# The Debian package of each module a tool may need beyond Python's own.
DEBIAN_PACKAGES = {"numpy": "python3-numpy", "PIL": "python3-pil", "matplotlib": "python3-matplotlib"}


def run_tool(main):
    """Runs main(argv) and turns whatever stops it (a refusal, a file that
    cannot be read or written, a missing module, anything unforeseen) into
    one line on standard error and status 1."""
    tool = os.path.basename(sys.argv[0])
    try:
        status = main(sys.argv[1:])
    except Refusal as refusal:
        print("%s: %s" % (tool, refusal), file=sys.stderr)
        status = 1
    except OSError as e:
        where = "%s: " % e.filename if e.filename else ""
        print("%s: %s%s" % (tool, where, e.strerror or e), file=sys.stderr)
        status = 1
    except ImportError as e:
        module = (e.name or "").split(".")[0]
        package = DEBIAN_PACKAGES.get(module)
        print("%s: needs the Python module %s%s" % (tool, module or e, ": apt-get install %s" % package
                                                     if package else ""), file=sys.stderr)
        status = 1
    except MemoryError:
        print("%s: out of memory" % tool, file=sys.stderr)
        status = 1
    except KeyboardInterrupt:
        status = 130
    except Exception as e:  # a fault of the tool itself: still one line, naming it
        print("%s: unexpected %s: %s (in %s)" % (tool, type(e).__name__, e, " ".join(sys.argv[1:])),
              file=sys.stderr)
        status = 1
    sys.exit(status)
