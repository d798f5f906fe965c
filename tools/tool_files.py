"""The files a tool writes, handled so that nothing is lost: an output
may not name an input or another output, nor replace an existing file
unless asked to (--force), and it is written in full to a draft beside it
that then takes its name, so that an output is whole or absent, whatever
ends the tool.
"""

import os

from model_text import Refusal


def refuse_clashes(outputs, inputs, force):
    """Refuses, before anything is written, an output that names an input
    or another output, that is a folder, or that exists (unless force)."""
    taken = []
    for path in inputs:
        taken.append((os.path.realpath(path), "is the input %s" % path))
    for path in outputs:
        real = os.path.realpath(path)
        for other, why in taken:
            if real == other or (os.path.exists(path) and os.path.exists(other) and os.path.samefile(path, other)):
                raise Refusal(path, None, "cannot be written: it %s" % why)
        if os.path.isdir(path):
            raise Refusal(path, None, "is a folder, not a file to write")
        if os.path.lexists(path) and not force:
            raise Refusal(path, None, "exists: give --force to replace it")
        taken.append((real, "is also written as %s" % path))


def _draft_of(path):
    folder, name = os.path.split(path)
    base, extension = os.path.splitext(name)
    # The extension stays, for the writers that choose a format by it.
    return os.path.join(folder, ".%s.draft-%d%s" % (base, os.getpid(), extension))


def write_files(writers):
    """Writes each (path, write) pair, write(draft path) making the file,
    and renames the drafts only once all are whole and on disk."""
    drafts = []
    try:
        for path, write in writers:
            draft = _draft_of(path)
            drafts.append((draft, path))
            try:
                write(draft)
                with open(draft, "rb") as f:
                    os.fsync(f.fileno())
            except OSError as e:
                raise Refusal(path, None, "cannot write: %s" % (e.strerror or e))
        for draft, path in drafts:
            try:
                os.replace(draft, path)
            except OSError as e:
                raise Refusal(path, None, "cannot write: %s" % (e.strerror or e))
    finally:
        for draft, _ in drafts:
            if os.path.lexists(draft):
                os.unlink(draft)


def text_writer(text):
    def write(path):
        with open(path, "w", newline="\n") as f:
            f.write(text)
    return write
